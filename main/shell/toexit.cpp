// The exit command and the unload of the main window.
#include "areacommands.h"
#include "common/speech.h"
#include "dictionaries.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_base_tags.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_sound.h"
#include "lexorglobals.h"
#include "mainform.h"
#include "shellforms.h"
#include "startprogram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWindow>

namespace lexmain {

void MainForm::ToExit() {
  LexorGlobals& g = globals();
  corvex::vcSetCurNoteBook("note12");
  // Counted as a notebook, so a missing tag file is never made from a book.
  corvex::vcSetReviewNoteBookFlag(-1);
  int n = corvex::vcOpenBookTagAndReturnNum("note12");
  corvex::vcCloseBookIdx();
  corvex::vcCloseBookTag();
  corvex::vcSetReviewNoteBookFlag(g.ReviewNoteBookFlag);
  g.BookWordCount = n < 0 ? 0 : n;
  if (g.BookWordCount > 0) {
    g.ReviewingWrongWords = 0;
    runAreaCommand(QStringLiteral("IfReviewWrongForm"));
    if (g.ReviewingWrongWords == -1) {
      g.ReviewNoteBookFlag = -1;
      corvex::vcSetReviewNoteBookFlag(-1);
      g.CurBookFile = QStringLiteral("note12");
      corvex::vcSetCurNoteBook("note12");
      g.PrevUserDir.clear();
      for (int i = 0; i < 6; ++i) g.DegreeColors[static_cast<std::size_t>(i)] = std::array{0, 2, 4, 9, 5, 12}[i];
      corvex::vcSetUpperCaseFlag(0);
      g.StudyMode = 2;
      g.FormLoadOk = 0;
      // The review area loads its window behind the backdrop, captions its
      // return button "退  出", hides this window and runs it modally.
      runAreaCommand(QStringLiteral("ReviewWrongWords"));
      QApplication::restoreOverrideCursor();
      corvex::vcSetCurNoteBook("note12");
    }
  }
  corvex::vcDeleteNoteBook();
  UnloadMainForm();
}

void UnloadMainForm() {
  ShellForms& f = forms();
  corvex::vcClosePron();
  CloseDictionaries();
  ktcomm::vcCloseTts();
  unloadForm(f.blank);
  removeProgramFonts();
  if (f.main && f.main->windowHandle()) corvex::vcNoClose(f.main->windowHandle(), 0);
  ResetNotebookInUse();
  for (int n = 0; n <= 11; ++n) corvex::vcRestoreNoteBook(n);
  if (globals().NotesUnavailable == -1) runAreaCommand(QStringLiteral("ErrorForm"));
  unloadForm(f.main);
  QCoreApplication::quit();
}

}  // namespace lexmain
