/*
 * Reads and writes the flasher's integer settings as text through the settings service, under one
 * application section, and clamps values that would break the layout or index past a table.
 * LoadSettings fills a FlasherSettings field by field with defaults and range checks, and
 * SaveSettings writes them back, except StartupMode, which SaveStartupMode writes. The start word
 * number is stored under a key prefixed with the book name, so each book keeps its own. The
 * tips-at-startup flag lives in a separate "Settings" section.
 */
#include "settings.h"

#include "flasher/cmdline.h"
#include "flasher/texts.h"
#include "platform/services.h"

#include <QRegularExpression>
#include <algorithm>

namespace tidelex {
namespace {

// A missing key gives the default, passed as its text, and a value that parses as a whole integer
// after trimming is returned as it is; for example, " 12 " gives 12.
int readInt(const QString& key, int def) {
  const QString v = lexor::settings().get(texts::kApp, texts::kSection, key, QString::number(def)).trimmed();
  bool ok = false;
  const int n = v.toInt(&ok);
  if (ok) return n;
  // A hand-edited value: its leading number, else the default.
  static const QRegularExpression digits(QStringLiteral(R"(^\s*[+-]?\.?\d)"));
  // Text such as "3x" or "-.5" starts with an optional sign, an optional dot and a digit, so its
  // leading number is used; text such as "abc" fails the pattern and gives def.
  return digits.match(v).hasMatch() ? leadingNumber(v) : def;
}

void writeInt(const QString& key, int v) {
  lexor::settings().set(texts::kApp, texts::kSection, key, QString::number(v));
}

}  // namespace

FlasherSettings LoadSettings(const QString& book, QSize screen) {
  FlasherSettings s;
  s.DispProgress = readInt(QStringLiteral("DispProgress"), 0);
  s.Topmost = readInt(QStringLiteral("Topmost"), -1);
  s.Position = readInt(QStringLiteral("Position"), 2);
  // Position indexes the three position choices 0 to 2, and any other value falls back to 2.
  if (s.Position < 0 || s.Position > 2) s.Position = 2;
  s.DelayMean = readInt(QStringLiteral("DelayMean"), 0);
  s.Uppercase = readInt(QStringLiteral("Uppercase"), 0);
  // StayTime is clamped, so a stored 500 reads as 1000 and 20000 reads as 10000.
  s.StayTime = std::clamp(readInt(QStringLiteral("StayTime"), 2000), 1000, 10000);
  s.FontName = lexor::settings().get(texts::kApp, texts::kSection, QStringLiteral("FontName"), s.FontName);
  s.FontSize = readInt(QStringLiteral("FontSize"), 14);
  // Sizes outside 1 to 400 revert to 14 rather than being clamped, so 0 gives 14, not 1.
  if (s.FontSize < 1 || s.FontSize > 400) s.FontSize = 14;
  s.FontBold = readInt(QStringLiteral("FontBold"), 1);
  s.FontItalic = readInt(QStringLiteral("FontItalic"), 0);
  s.Frame = readInt(QStringLiteral("Frame"), -1);
  // The key is the book name followed by "StartWordNo", so each book resumes at its own word; a
  // negative value becomes 0.
  s.StartWordNo = std::max(0, readInt(book + QStringLiteral("StartWordNo"), 0));
  s.DegreeLoop = readInt(QStringLiteral("DegreeLoop"), 0);
  s.LoopInTurn = readInt(QStringLiteral("LoopInTurn"), -1);
  // The screen size in pixels is converted to twips so that it can be compared with the stored
  // window positions.
  const int widthTwips = screen.width() * kTwipsPerPixel, heightTwips = screen.height() * kTwipsPerPixel;
  s.DefaultFormx = readInt(QStringLiteral("DefaultFormx"), 0);
  // A stored x more than W - 600 twips on a screen W twips wide, or a negative x, resets to 0 so
  // the window starts on screen; y is handled the same way against the height.
  if (s.DefaultFormx > widthTwips - 600) s.DefaultFormx = 0;
  if (s.DefaultFormx < 0) s.DefaultFormx = 0;
  s.DefaultFormy = readInt(QStringLiteral("DefaultFormy"), 0);
  if (s.DefaultFormy > heightTwips - 600) s.DefaultFormy = 0;
  if (s.DefaultFormy < 0) s.DefaultFormy = 0;
  // The colour schemes are a table of 23; anything else would read past it.
  s.ColorPair = std::clamp(readInt(QStringLiteral("ColorPair"), 20), 0, kColorPairCount - 1);
  s.Pronbefore = readInt(QStringLiteral("Pronbefore"), 0);
  s.TwoLines = readInt(QStringLiteral("TwoLines"), -1);
  s.DispDegree = readInt(QStringLiteral("DispDegree"), 1);
  s.StartupMode = readInt(QStringLiteral("StartupMode"), 0);
  s.Sound = readInt(QStringLiteral("Sound"), -1);
  s.AutoRun = readInt(QStringLiteral("AutoRun"), 0);
  return s;
}

// Writes every field under the same keys LoadSettings reads, including the per-book StartWordNo
// key, storing the values as given, without the load-time range checks.
void SaveSettings(const FlasherSettings& s, const QString& book) {
  writeInt(QStringLiteral("DispProgress"), s.DispProgress);
  writeInt(QStringLiteral("Topmost"), s.Topmost);
  writeInt(QStringLiteral("Position"), s.Position);
  writeInt(QStringLiteral("DelayMean"), s.DelayMean);
  writeInt(QStringLiteral("Uppercase"), s.Uppercase);
  writeInt(QStringLiteral("StayTime"), s.StayTime);
  lexor::settings().set(texts::kApp, texts::kSection, QStringLiteral("FontName"), s.FontName);
  writeInt(QStringLiteral("FontSize"), s.FontSize);
  writeInt(QStringLiteral("FontBold"), s.FontBold);
  writeInt(QStringLiteral("FontItalic"), s.FontItalic);
  writeInt(book + QStringLiteral("StartWordNo"), s.StartWordNo);
  writeInt(QStringLiteral("DegreeLoop"), s.DegreeLoop);
  writeInt(QStringLiteral("LoopInTurn"), s.LoopInTurn);
  writeInt(QStringLiteral("Frame"), s.Frame);
  writeInt(QStringLiteral("DefaultFormx"), s.DefaultFormx);
  writeInt(QStringLiteral("DefaultFormy"), s.DefaultFormy);
  writeInt(QStringLiteral("ColorPair"), s.ColorPair);
  writeInt(QStringLiteral("Pronbefore"), s.Pronbefore);
  writeInt(QStringLiteral("TwoLines"), s.TwoLines);
  writeInt(QStringLiteral("DispDegree"), s.DispDegree);
  writeInt(QStringLiteral("Sound"), s.Sound);
  writeInt(QStringLiteral("AutoRun"), s.AutoRun);
}

// SaveSettings leaves StartupMode out, so among these functions this is its only writer.
void SaveStartupMode(int mode) { writeInt(QStringLiteral("StartupMode"), mode); }

// A missing key reads as "1", and both a value that does not parse as an integer and any nonzero
// integer count as on, so only a stored 0 turns the tips off.
bool ShowTipsAtStartup() {
  const QString v = lexor::settings().get(texts::kApp, QStringLiteral("Settings"),
                                          QStringLiteral("Show Tips at Startup"), QStringLiteral("1"));
  bool ok = false;
  const int n = v.trimmed().toInt(&ok);
  return ok ? n != 0 : true;
}

// Stores the flag as "1" or "0", which ShowTipsAtStartup parses back.
void SetShowTipsAtStartup(bool on) {
  lexor::settings().set(texts::kApp, QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                        on ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace tidelex
