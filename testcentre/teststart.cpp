#include "testcentre/teststart.h"

#include "common/system.h"
#include "engine/vcapi/vc_base_frame.h"
#include "platform/services.h"
#include "suitekit/rangepanel.h"
#include "selector/rangesources.h"
#include "suitekit/sidekit.h"
#include "suitekit/singleinstance.h"
#include "suitekit/userfolderuse.h"
#include "testcentre/selftestform.h"
#include "testcentre/testmainform.h"

#include <QApplication>
#include <QDir>

namespace lextest {

namespace {
// A self test: its words, or the plain reason there are none, then its window.
int runSelfTest(QApplication& app, SelfTestKind kind, const QString& bookId) {
  std::vector<LevelResult> levels;
  std::vector<SelfTestItem> items = kind == SelfTestKind::Recall ? recallItems(bookId) : estimateItems(levels);
  if (items.empty()) {
    lexor::messages().show(QString::fromUtf8(kind == SelfTestKind::Recall ? kMsgRecallNoWords : kMsgNoFrequencyBooks));
    return 0;
  }
  SelfTestForm form(kind, std::move(items), std::move(levels));
  lexkit::CenterForm(form);
  return lexkit::runUntilFinished(app, form);
}
}  // namespace

int LexorTestMain(QApplication& app, RunTest runTest, const QString& folderProblem, SelfTestKind kind) {
  if (lexkit::sayProgramFolderProblem(folderProblem)) return 0;
  ktcomm::vcLoadKtcommon();
  corvex::vcSetReviewNoteBookFlag(0);
  if (lexkit::startSingleInstance(lexkit::testCentreInstanceRule()) != lexkit::InstanceStart::First) return 0;
  corvex::vcLoadCorvex2001();

  // The dictionaries and the user folders are those of the program folder,
  // whichever folder the program was started from.
  lexkit::SideState& side = lexkit::sideState();
  struct Dictionaries {
    ~Dictionaries() { lexkit::CloseDictionaries(); }
  } closeAtEnd;
  const bool inProgramFolder = lexkit::enterProgramFolder();
  // Without its books the test centre has nothing to ask and no book dialog
  // that can be left: say so as the other side programs do, and end.
  if (inProgramFolder && !lexkit::hasBookFolder(side.AppPath)) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNotBesideMain));
    return 0;
  }
  if (!inProgramFolder || lexkit::OpenDictionaries() == -1) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgBadDictionaries));
    return 0;
  }

  int wordsPerGroup = 0;
  if (!lexkit::enterLoggedInUser(wordsPerGroup)) return 0;
  // It writes the wrong-word notebook and cards there: no upgrade meanwhile.
  if (!lexkit::markUserFolderInUse(QDir(side.AppPath).filePath(side.UserDir))) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgUserFolderUpgrading).arg(side.UserName),
                           lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return 0;
  }
  struct Unmark {
    ~Unmark() { lexkit::markUserFolderInUse(QString()); }
  } unmarkAtEnd;

  lexsel::SelectorRangeSources sources;
  lexkit::RangePanelModel model(sources, wordsPerGroup);
  model.TakeSavedBook();
  if (kind != SelfTestKind::Choice) return runSelfTest(app, kind, model.CurBookFile);

  MainForm form(model, side.UserName, std::move(runTest));
  lexkit::CenterForm(form);
  if (!form.CountDefaultForBook()) return 0;
  return lexkit::runUntilFinished(app, form);
}

}  // namespace lextest
