// A notebook appended to an existing user book, ended by SIGKILL at each
// rename and sync of the save helper (and, by hand, at random moments): the
// book's index and library in the book folder and its tags and pages in the
// user folder are one set, so a program that then reads the user folder finds
// the whole old book or the whole new one, and no temporary is left.
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/notebooks/userbooklogic.h"
#include "notebookfixture.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"

#include <QDir>
#include <cstdio>

namespace lexmain::test {
namespace {

class UserBookKilled : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    LexorGlobals& g = globals();
    g.ReviewNoteBookFlag = -1;
    corvex::vcSetReviewNoteBookFlag(-1);
    makeNotebook(2, {{"kiwi", gbk("猕猴桃")}, {"lime", gbk("酸橙")}, {"plum", gbk("李子")}}, {1, 4, 2});
    ASSERT_EQ(convert(false), QString());
  }
  void TearDown() override {
    lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
    lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
    NotebookTest::TearDown();
  }
  // Notebook 2 into the user book zjfruit, as the notebook-to-book dialog
  // does once the words are chosen.
  QString convert(bool append) {
    const LoadFailure f = loadBookIntoMemory(QStringLiteral("note2"));
    if (!f.text.isEmpty()) return f.text;
    const QString failure = writeUserBook(QStringLiteral("fruit"), QStringLiteral("../tester.ile/note2.lib"),
                                          static_cast<int>(globals().BookIndex.size()), append);
    emptyBookArrays();
    corvex::vcCloseBookLib();
    return failure;
  }
  lexor::test::KillSaveCase appendCase(int words) {
    makeNumbered(2, words, "n");
    std::vector<corvex::PageTag> pages(2);
    pages[0].learnDay = 77;
    EXPECT_TRUE(prog.writePages("zjfruit", pages));
    const lexor::test::FolderState before = lexor::test::filesUnder(prog.root());
    return {[this, before] {
              lexor::test::emptyFolder(prog.root());
              lexor::test::putFiles(prog.root(), before);
              QDir::setCurrent(prog.userFolder());  // made anew
            },
            [this] {
              if (!convert(true).isEmpty()) std::fprintf(stderr, "the append failed\n");
            },
            [this] { return lexor::test::filesUnder(prog.root()); },
            // A program reads the user folder first; the book folder's half
            // of the set is finished with it.
            [this] { lexor::readFile(prog.path(QStringLiteral("tester.ile/any.tag"))); }};
  }
};

TEST_F(UserBookKilled, AppendingANotebookLeavesTheWholeOldBookOrTheWholeNewOne) {
  const lexor::test::KillReport r = lexor::test::killAtEveryPoint(appendCase(10));
  EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(r.points, 6);
}

// Random-moment kills (scripts/random-kills.sh runs it): prints its row.
TEST_F(UserBookKilled, DISABLED_RandomMomentKills) {
  const int trials =
      qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") > 0 ? qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") : 300;
  const auto n = lexor::test::killAtRandomMoments(appendCase(2000), trials, 2003);
  std::printf("%-36s %7s %7s %5s %5s %6s %5s %10s\n", "save", "trials", "killed", "old", "new", "mixed", "torn",
              "leftovers");
  std::printf("%-36s %7d %7d %5d %5d %6d %5d %10d\n", "user-book append", n.trials, n.killedMidway, n.oldSet,
              n.newSet, n.mixed, n.torn, n.leftovers);
  EXPECT_EQ(n.mixed + n.torn + n.leftovers, 0);
}

}  // namespace
}  // namespace lexmain::test
