#pragma once
// The flasher's module state: what the start procedure sets and the whole run
// keeps (one per process).
#include "flasher/settings.h"
#include "flasher/wordlists.h"

#include <QString>

namespace tidelex {

struct FlasherState {
  QString AppPath;   // program folder, no trailing separator
  QString UserName;  // as stored; empty when none
  int AudioReady = 0;
  int SoundFilesReady = 0;  // -1 recorded sounds found and their index open
  QString SoundCdMarker = QStringLiteral("lexor2003.usr");
  int TipFromMenu = 0;
  int Exiting = 0;
  FlasherSettings set;
  // The lists hold the rest of the run state: CurBookFile, CurBookTitle,
  // UserDir, HandOverCount, NotebookMode, WordsPerGroup.
  WordLists lists;
  IRangeChooser* chooser = nullptr;

  bool handOverRun() const { return lists.HandOverCount > 0; }
};

FlasherState& flasher();
// Back to the state of a program's start (tests).
void resetFlasher();

}  // namespace tidelex
