// The toolbar commands and the detail panel inside the real page-learning window.
#include "common/dictwriter.h"
#include "main/learning/searchform.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "pageformfixture.h"
#include "platform/codepage.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <sqlite3.h>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

// Adds real dictionary files and an empty notes database to a 14-word book, so the window's detail
// panel and toolbar read actual data rather than empty globals.
class WiredPageFormTest : public PageFormTest {
 protected:
  void SetUp() override {
    PageFormTest::SetUp();
    makeBook(14);
    const QString d = prog.path("dictlib");
    ktcomm::DictEntry w;
    w.headword = "word0000";
    // Section 0 and section 2 are filled and section 1 stays empty, which is why the panel later
    // lists the kinds {0, 2}.
    w.sections[0] = {corvex::fixtures::gbk("n.第零个词")};
    w.sections[2] = {"an example", corvex::fixtures::gbk("一个例句")};
    ktcomm::DictEntry p;
    p.headword = "by the way";
    p.sections[0] = {"x"};
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, {w}, d + "/mivoec.idx", d + "/mivoec.lib"));
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {p}, d + "/mivoexp.idx", d + "/mivoexp.lib"));
    auto& g = globals();
    // Both dictionaries are given GBK-encoded paths and must open with result 0 before any window
    // is created, since the panel reads them from the start.
    ktcomm::vcInitDictObject(g.WordDict, lexor::toGbk(d + "/mivoec.idx"), lexor::toGbk(d + "/mivoec.lib"));
    ktcomm::vcInitExpDictObject(g.PhraseDict, lexor::toGbk(d + "/mivoexp.idx"), lexor::toGbk(d + "/mivoexp.lib"));
    ASSERT_EQ(ktcomm::vcCmOpenDict(g.WordDict), 0);
    ASSERT_EQ(ktcomm::vcCmOpenExpDict(g.PhraseDict), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(prog.path("usernote.mdb")).constData(), &db), SQLITE_OK);
    // The English table keys notes by word; the test reads them back through userNotes() after the
    // current word moves.
    sqlite3_exec(db, "CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

TEST_F(WiredPageFormTest, DetailPanelFollowsTheCurrentWordAndKeepsItsNote) {
  PageForm& f = open();
  WordDetailPanel* panel = f.findChild<WordDetailPanel*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->curWordText(), "word0000");
  EXPECT_EQ(panel->detailKinds(), (std::vector<int>{0, 2}));  // tab 1 is empty: ascending order
  EXPECT_TRUE(panel->rtfMainDetail->toPlainText().contains("第零个词"));
  panel->teNote->setPlainText("my note");
  EXPECT_TRUE(panel->noteChanged());
  // Row 3 of page 0 is word0003; leaving word0000 with an edited note stores that note under
  // word0000 only.
  f.piWord_MouseDown(3, 1);
  EXPECT_EQ(panel->curWordText(), "word0003");
  EXPECT_EQ(userNotes().find("word0000").value_or(""), "my note");
  EXPECT_FALSE(userNotes().find("word0003"));
  // Coming back to row 0 reloads the stored note into the note box.
  f.piWord_MouseDown(0, 1);
  EXPECT_EQ(panel->teNote->toPlainText(), "my note");
}

TEST_F(WiredPageFormTest, ToolbarCommandsRunThroughTheWindow) {
  PageForm& f = open();
  for (const char* key : {"Browse", "Contrast", "Focus"}) EXPECT_FALSE(f.toolButton(key)->isEnabled()) << key;
  for (const char* key : {"Print", "Modify", "Search", "Report", "Uppercase", "Bookmark", "Record"})
    EXPECT_TRUE(f.toolButton(key)->isEnabled()) << key;
  f.Toolbar1_ButtonClick("Report");
  EXPECT_EQ(testServices().dialogs->execed, QStringList{"ReportForm"});
  // The page-number menu: page 2 of 2.
  testServices().dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& s = static_cast<SearchForm&>(d);
    s.teSearch->setText("2");
    s.btOk_Click();
    return d.result();
  });
  f.Toolbar1_ButtonClick("PageNo");
  EXPECT_EQ(globals().CurPage, 1);
  // The button is checked first so the click reads it as "set"; 5 is the same set-mark value the
  // toolbar bookmark test reads.
  f.toolButton("Bookmark")->setChecked(true);
  f.Toolbar1_ButtonClick("Bookmark");
  EXPECT_EQ(globals().PageTags[1][8], 5);
}

}  // namespace
}  // namespace lexmain::test
