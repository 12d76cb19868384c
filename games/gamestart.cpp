/*
 * Starts the games program in a fixed order: report any folder problem, enter the program folder,
 * check that the book folder is beside the program, load the engine libraries and check audio, log
 * the user in, take the saved book, then show the main window until it finishes. Any step that
 * fails returns 0 before the window is built.
 */
#include "games/gamestart.h"

#include "common/system.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_sound.h"
#include "games/gamesmainform.h"
#include "platform/services.h"
#include "suitekit/rangepanel.h"
#include "selector/rangesources.h"
#include "suitekit/sidekit.h"

#include <QApplication>
#include <QDir>

namespace lexgame {

int runGames(QApplication& app, const QString& folderProblem) {
  lexkit::SideState& side = lexkit::sideState();
  if (lexkit::sayProgramFolderProblem(folderProblem)) return 0;
  lexkit::enterProgramFolder();
  corvex::vcSetReviewNoteBookFlag(0);
  if (!lexkit::hasBookFolder(side.AppPath)) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNotBesideMain));
    return 0;
  }
  corvex::vcLoadCorvex2001();
  ktcomm::vcLoadKtcommon();
  corvex::vcIfAudioReady();
  int wordsPerGroup = 0;
  // Logging in fills wordsPerGroup, which the range model is built with.
  if (!lexkit::enterLoggedInUser(wordsPerGroup)) return 0;

  lexsel::SelectorRangeSources sources;
  lexkit::RangePanelModel model(sources, wordsPerGroup);
  model.TakeSavedBook();

  MainForm form(model, side.AppPath, side.UserName, side.UserDir);
  lexkit::CenterForm(form);
  // This runs after the form exists, because counting the default range also refreshes the form's
  // panel.
  if (!form.CountDefaultForBook()) return 0;
  return lexkit::runUntilFinished(app, form);
}

}  // namespace lexgame
