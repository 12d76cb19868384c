#include "games/gamestart.h"

#include "common/system.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_sound.h"
#include "games/gamesmainform.h"
#include "platform/services.h"
#include "selector/rangepanel.h"
#include "selector/rangesources.h"
#include "selector/sidekit.h"

#include <QApplication>
#include <QDir>

namespace lexgame {

int runGames(QApplication& app, const QString& folderProblem) {
  lexsel::SideState& side = lexsel::sideState();
  if (lexsel::sayProgramFolderProblem(folderProblem)) return 0;
  lexsel::enterProgramFolder();
  corvex::vcSetReviewNoteBookFlag(0);
  if (!lexsel::hasBookFolder(side.AppPath)) {
    lexor::messages().show(QString::fromUtf8(lexsel::kMsgNotBesideMain));
    return 0;
  }
  corvex::vcLoadCorvex2001();
  ktcomm::vcLoadKtcommon();
  corvex::vcIfAudioReady();
  int wordsPerGroup = 0;
  if (!lexsel::enterLoggedInUser(wordsPerGroup)) return 0;

  lexsel::SelectorRangeSources sources;
  lexsel::RangePanelModel model(sources, wordsPerGroup);
  model.TakeSavedBook();

  MainForm form(model, side.AppPath, side.UserName, side.UserDir);
  lexsel::CenterForm(form);
  if (!form.CountDefaultForBook()) return 0;
  return lexsel::runUntilFinished(app, form);
}

}  // namespace lexgame
