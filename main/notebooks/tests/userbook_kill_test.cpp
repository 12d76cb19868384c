// A notebook appended to an existing user book, or written over it, ended by
// SIGKILL at each rename and sync of the save helper (and, by hand, at random
// moments): the book's index and library in the book folder and its tags and
// pages in the user folder are one set, so a program that then reads the user
// folder finds the whole old book or the whole new one (a replaced book with
// its pages anew), and no temporary is left.
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/notebooks/userbooklogic.h"
#include "notebookfixture.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"

#include <QDir>
#include <QFile>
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
  lexor::test::KillSaveCase convertCase(int words, bool append) {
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
            [this, append] {
              if (!convert(append).isEmpty()) std::fprintf(stderr, "the conversion failed\n");
            },
            [this] { return lexor::test::filesUnder(prog.root()); },
            // A program reads the user folder first; the book folder's half
            // of the set is finished with it.
            [this] { lexor::readFile(prog.path(QStringLiteral("tester.ile/any.tag"))); }};
  }
};

struct ConvertRow {
  const char* what;
  bool append;
};
const ConvertRow kRows[] = {{"user-book append", true}, {"user-book replace", false}};

TEST_F(UserBookKilled, ANotebookIntoAUserBookLeavesTheWholeOldBookOrTheWholeNewOne) {
  for (const ConvertRow& row : kRows) {
    SCOPED_TRACE(row.what);
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint(convertCase(10, row.append));
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(r.points, 6);
  }
}

// The replaced book's page file is the one opening the book would make for
// it: as many new pages as its words need, the learned page of the old book gone.
TEST_F(UserBookKilled, AReplacedBookHasTheNewPageFileOfItsWords) {
  makeNumbered(2, 10, "n");
  std::vector<corvex::PageTag> pages(2);
  pages[0].learnDay = 77;
  ASSERT_TRUE(prog.writePages("zjfruit", pages));
  ASSERT_EQ(convert(false), QString());
  const auto written = lexor::readFile(prog.path(QStringLiteral("tester.ile/zjfruit.pag")));
  ASSERT_TRUE(written);
  ASSERT_TRUE(QFile::remove(prog.path(QStringLiteral("tester.ile/zjfruit.pag"))));
  corvex::vcSetReviewNoteBookFlag(0);
  ASSERT_EQ(corvex::vcGetBookPageNumAndOpenPageFile("zjfruit"), 2);
  corvex::vcClosePageTagFile();
  corvex::vcSetReviewNoteBookFlag(-1);
  const auto made = lexor::readFile(prog.path(QStringLiteral("tester.ile/zjfruit.pag")));
  EXPECT_EQ(written.data, made.data);
}

// Random-moment kills (scripts/random-kills.sh runs it): prints its row.
TEST_F(UserBookKilled, DISABLED_RandomMomentKills) {
  const int trials =
      qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") > 0 ? qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") : 300;
  std::printf("%-36s %7s %7s %5s %5s %6s %5s %10s\n", "save", "trials", "killed", "old", "new", "mixed", "torn",
              "leftovers");
  for (const ConvertRow& row : kRows) {
    const auto n = lexor::test::killAtRandomMoments(convertCase(2000, row.append), trials, 2003);
    std::printf("%-36s %7d %7d %5d %5d %6d %5d %10d\n", row.what, n.trials, n.killedMidway, n.oldSet, n.newSet,
                n.mixed, n.torn, n.leftovers);
    EXPECT_EQ(n.mixed + n.torn + n.leftovers, 0) << row.what;
  }
}

}  // namespace
}  // namespace lexmain::test
