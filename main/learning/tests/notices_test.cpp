/*
 * Checks two notices: the first-learning tips, shown unless the HintNew setting reads 0 after
 * trimming, and the note-database error dialog at exit, shown only once NotesUnavailable is -1.
 */
#include "main/learning/errorform.h"
#include "main/learning/whatnewform.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

namespace lexmain::test {
namespace {

using lexor::test::testServices;

TEST_F(LearnTest, FirstLearningTipsFollowTheUsersChoice) {
  struct Case {
    QString setting;  // empty: never set
    bool shown;
  };
  // " 0 " also hides the tips, so the setting is trimmed before it is compared.
  const Case cases[] = {{"", true}, {"1", true}, {"0", false}, {" 0 ", false}};
  for (const auto& c : cases) {
    if (!c.setting.isEmpty()) SaveUserSetting("HintNew", c.setting);
    testServices().dialogs->execed.clear();
    EXPECT_EQ(TimerHint_Timer(nullptr), c.shown) << c.setting.toStdString();
    EXPECT_EQ(testServices().dialogs->execed, c.shown ? QStringList{"HintForm"} : QStringList{});
  }
  // Showing the tips or not, HintKind ends as 1.
  EXPECT_EQ(globals().HintKind, 1);
}

TEST_F(LearnTest, NoteNoticeAtExitOnlyAfterTheDatabaseFailed) {
  EXPECT_FALSE(ShowNoteErrorAtExit());
  globals().NotesUnavailable = -1;
  EXPECT_TRUE(ShowNoteErrorAtExit());
  EXPECT_EQ(testServices().dialogs->execed, QStringList{"ErrorForm"});
}

}  // namespace
}  // namespace lexmain::test
