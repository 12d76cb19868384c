#include "testcentre/teststart.h"

#include "common/system.h"
#include "engine/vcapi/vc_base_frame.h"
#include "platform/services.h"
#include "selector/rangepanel.h"
#include "selector/rangesources.h"
#include "selector/sidekit.h"
#include "selector/singleinstance.h"
#include "testcentre/testmainform.h"

#include <QApplication>
#include <QDir>

namespace lextest {

int LexorTestMain(QApplication& app, RunTest runTest, const QString& folderProblem) {
  if (lexsel::sayProgramFolderProblem(folderProblem)) return 0;
  ktcomm::vcLoadKtcommon();
  corvex::vcSetReviewNoteBookFlag(0);
  if (lexsel::startSingleInstance(lexsel::testCentreInstanceRule()) != lexsel::InstanceStart::First) return 0;
  corvex::vcLoadCorvex2001();

  // The dictionaries and the user folders are those of the program folder,
  // whichever folder the program was started from.
  lexsel::SideState& side = lexsel::sideState();
  struct Dictionaries {
    ~Dictionaries() { lexsel::CloseDictionaries(); }
  } closeAtEnd;
  if (!lexsel::enterProgramFolder() || lexsel::OpenDictionaries() == -1) {
    lexor::messages().show(QString::fromUtf8(lexsel::kMsgBadDictionaries));
    return 0;
  }

  int wordsPerGroup = 0;
  if (!lexsel::enterLoggedInUser(wordsPerGroup)) return 0;

  lexsel::SelectorRangeSources sources;
  lexsel::RangePanelModel model(sources, wordsPerGroup);
  model.TakeSavedBook();

  MainForm form(model, side.UserName, std::move(runTest));
  lexsel::CenterForm(form);
  if (!form.CountDefaultForBook()) return 0;
  return lexsel::runUntilFinished(app, form);
}

}  // namespace lextest
