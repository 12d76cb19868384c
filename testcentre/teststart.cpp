#include "testcentre/teststart.h"

#include "common/system.h"
#include "engine/vcapi/vc_base_frame.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "selector/rangepanel.h"
#include "selector/rangesources.h"
#include "selector/sidekit.h"
#include "selector/singleinstance.h"
#include "testcentre/testmainform.h"

#include <QApplication>
#include <QDir>

namespace lextest {

int LexorTestMain(QApplication& app, RunTest runTest) {
  ktcomm::vcLoadKtcommon();
  corvex::vcSetReviewNoteBookFlag(0);
  if (lexsel::startSingleInstance(lexsel::testCentreInstanceRule()) != lexsel::InstanceStart::First) return 0;
  corvex::vcLoadCorvex2001();

  // The dictionaries and the user folders are those of the program folder,
  // whichever folder the program was started from.
  lexsel::SideState& side = lexsel::sideState();
  if (!lexsel::enterProgramFolder() || lexsel::OpenDictionaries() == -1) {
    lexor::messages().show(QString::fromUtf8(lexsel::kMsgBadDictionaries));
    return 0;
  }
  struct Dictionaries {
    ~Dictionaries() { lexsel::CloseDictionaries(); }
  } closeAtEnd;

  const lexsel::SideUser user = lexsel::findSideUser(side.AppPath);
  side.UserName = user.name;
  side.UserDir = user.dir;
  if (side.UserDir.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(lexsel::kMsgNoUser));
    return 0;
  }
  // Read once: a later change of content keeps the group size of the start.
  const int wordsPerGroup =
      lexsel::wordsPerGroupOf(lexsel::GetUserSetting(QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  QDir::setCurrent(QDir(side.AppPath).filePath(side.UserDir));

  lexsel::SelectorRangeSources sources;
  lexsel::RangePanelModel model(sources, wordsPerGroup);
  model.ReviewNoteBookFlag = 0;
  // The book the main program saved for this user, without the dialog.
  lexsel::SelectBook(-1, model.CurBookFile, model.CurBookTitle);

  MainForm form(model, side.UserName, std::move(runTest));
  lexsel::CenterForm(form);
  if (!form.CountDefaultForBook()) return 0;
  QObject::connect(&form, &MainForm::finished, &app, [&app] { app.quit(); });
  app.setQuitOnLastWindowClosed(false);
  form.show();
  return app.exec();
}

}  // namespace lextest
