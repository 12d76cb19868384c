/*
 * Reads the hand-over from the main program's review window into a CommandLine. Three separate
 * arguments are taken field by field; anything else is joined by blanks and split at its first and
 * last blank. The count is read from the start of its text, and text with no number gives 0.
 */
#include "cmdline.h"

#include <QRegularExpression>
#include <cmath>

namespace tidelex {

// Example: "a b c" with " " gives index 3, so 4; an empty find gives -1.
int FindLastSubstrInStr(const QString& text, const QString& find) {
  if (find.isEmpty()) return -1;
  const qsizetype p = text.lastIndexOf(find);
  return p < 0 ? -1 : int(p) + 1;
}

double leadingValue(const QString& text) {
  // Accepts leading blanks, a sign, digits with an optional fraction or a leading dot, and an
  // exponent: "12abc" gives 12, "abc" gives 0, and "1e999" overflows to infinity and also gives 0.
  static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return 0;
  const double v = m.captured(1).toDouble();
  return std::isfinite(v) ? v : 0;
}

int leadingNumber(const QString& text) {
  const double v = leadingValue(text);
  // Values outside int give 0; nearbyint rounds in the current mode, by default half to even, so
  // 2.5 gives 2.
  if (v > 2147483647.0 || v < -2147483648.0) return 0;
  return int(std::nearbyint(v));
}

CommandLine parseCommandLine(const QString& line) {
  CommandLine cl;
  if (line.trimmed().isEmpty()) return cl;
  cl.empty = false;
  const int c = int(line.indexOf(QLatin1Char(' '))) + 1;  // 1-based, 0 when none
  if (c == 0) {
    // Only a book id: an own run on it.
    cl.book = line;
    return cl;
  }
  cl.book = line.left(c - 1);
  // Example: "zjUnit3 20": c = 8, book "zjUnit3", title mid(2, 6) = "Unit3", count 20.
  if (line.startsWith(QLatin1String("zj"))) {
    cl.title = line.mid(2, c - 2);
    cl.count = leadingNumber(line.mid(c));
  } else {
    // The title runs from after the first blank up to the last blank; with "B01 15" both are the
    // same blank, so the title is empty and the count 15.
    const int l = FindLastSubstrInStr(line, QStringLiteral(" "));
    cl.title = line.mid(c, l - c);
    cl.count = leadingNumber(line.mid(l));
  }
  return cl;
}

CommandLine parseArguments(const QStringList& args) {
  // This form applies only with exactly three arguments and a non-blank first one without blanks;
  // anything else goes through the single string.
  if (args.size() == 3 && !args[0].trimmed().isEmpty() && !args[0].contains(QLatin1Char(' '))) {
    // The review window's form: each field its own argument, the title as it is.
    CommandLine cl;
    cl.empty = false;
    cl.book = args[0];
    cl.title = args[1];
    cl.count = leadingNumber(args[2]);
    return cl;
  }
  return parseCommandLine(args.join(QLatin1Char(' ')));
}

}  // namespace tidelex
