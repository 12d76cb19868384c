#pragma once
// The flasher's settings: application "tidelex2003", section "BdcSettings" of
// the settings store, read once at start and written back at exit.
#include <QSize>
#include <QString>

namespace tidelex {

inline constexpr int kColorPairCount = 23;
inline constexpr int kTwipsPerPixel = 15;

struct FlasherSettings {
  int DispProgress = 0;
  int Topmost = -1;
  int Position = 2;  // 0 top edge, 1 bottom edge, 2 floating
  int DelayMean = 0;
  int Uppercase = 0;
  int StayTime = 2000;
  QString FontName = QStringLiteral("宋体");
  int FontSize = 14;
  int FontBold = 1;
  int FontItalic = 0;
  int Frame = -1;
  int StartWordNo = 0;  // <book>StartWordNo
  int DegreeLoop = 0;
  int LoopInTurn = -1;
  int DefaultFormx = 0;  // twips
  int DefaultFormy = 0;
  int ColorPair = 20;
  int Pronbefore = 0;
  int TwoLines = -1;
  int DispDegree = 1;
  int StartupMode = 0;
  int Sound = -1;
  int AutoRun = 0;
};

// Reads every key (missing keys and texts that are not numbers give the
// default). The floating position is corrected to lie on a screen of this
// size in pixels; the colour pair is held within 0..22 and the stay time
// within 1000..10000 ms.
FlasherSettings LoadSettings(const QString& book, QSize screenPixels);
// Writes every key but "StartupMode".
void SaveSettings(const FlasherSettings& s, const QString& book);
// The start-up dialog's key, written at once.
void SaveStartupMode(int mode);
// "Show Tips at Startup" of section "Settings".
bool ShowTipsAtStartup();
void SetShowTipsAtStartup(bool on);

}  // namespace tidelex
