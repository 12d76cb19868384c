/*
 * Builds the phonetic print font by running a Python script with the source font, the output paths
 * and one mapping per print code. printGlyphTable derives the mappings from the phonetic code
 * table. makePhoneticFont checks its inputs, creates the folder, runs the script and turns any
 * failure into a message.
 */
#include "data/lib/phoneticfont.h"

#include "engine/phonetics.h"
#include "engine/textlib.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace databuild {

// Keeps only codes whose print conversion yields exactly one byte, and pairs that byte with the
// code's IPA symbol. A code that converts to several bytes or to none is dropped.
std::vector<PrintGlyph> printGlyphTable() {
  std::vector<PrintGlyph> out;
  for (const corvex::PhoneticCode& c : corvex::phoneticCodeTable()) {
    const std::string printed = corvex::ConvertPronForPrint(std::string(1, c.code));
    if (printed.size() == 1) out.push_back({printed[0], c.ipa});
  }
  return out;
}

QString phoneticFontScript() { return QStringLiteral(LEXOR_DATA_SOURCE "/font/make-phonetic-font.py"); }

bool makePhoneticFont(const QString& script, const QString& source, const QString& fontFolder, QString* error) {
  // Writes the reason only when the caller gave somewhere to put it.
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!QFileInfo(script).isFile()) return fail(QStringLiteral("font script %1 not found").arg(script));
  if (!QFileInfo(source).isFile()) return fail(QStringLiteral("font %1 not found").arg(source));
  if (!QDir().mkpath(fontFolder)) return fail(QStringLiteral("cannot make %1").arg(fontFolder));
  QStringList args{script,
                   QStringLiteral("--source"), source,
                   QStringLiteral("--out"), QDir(fontFolder).filePath(QStringLiteral("Qelktprn.ttf")),
                   QStringLiteral("--license-out"), QDir(fontFolder).filePath(QStringLiteral("OFL.txt"))};
  // Each mapping reads code:hex, with the symbol padded to four lowercase hex digits, so 0x259
  // gives "0259".
  for (const PrintGlyph& g : printGlyphTable())
    args << QStringLiteral("--map")
         << QStringLiteral("%1:%2").arg(QChar::fromLatin1(g.code)).arg(static_cast<uint>(g.ipa), 4, 16, QLatin1Char('0'));
  // Debian's own interpreter: fontTools comes from its python3-fonttools.
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
  QProcess p;
  p.start(python, args);
  // The script gets 30 seconds to start and five minutes to finish. A timeout, a crash or a
  // nonzero exit returns its trimmed standard error as the message.
  if (!p.waitForStarted(30000)) return fail(QStringLiteral("cannot start %1").arg(python));
  if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return fail(QStringLiteral("the phonetic font was not made: %1")
                    .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
  return true;
}

}  // namespace databuild
