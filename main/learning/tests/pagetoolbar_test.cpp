/*
 * Runs the toolbar commands as free functions against FakePageHost, which logs every request to
 * the window and answers the range dialog itself. Report, print and card dialogs are answered
 * through the test services' queued handlers and message answers, consumed in the order the
 * dialogs open. Page tags keep the page state in slot 9 and the bookmark in slot 8. A page state
 * of 3 means being learned and 2 means learned. A bookmark value of 5 means set and 6 means clear.
 */
#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/pagetoolbar.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/learning/reportform.h"
#include "main/shell/lexorglobals.h"
#include "pagetoolbarhost.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {

// The range always starts at the current page's first word. With 10 words and CurPage 1 that is
// PageFirstPos 7, leaving 3 words, so both rangePages 0 (all following) and rangePages 1 (min(3,
// 7)) give 3.
bool FakePageHost::askRange(const QString& caption, const QString&, const QString&) {
  calls << "askRange " + caption;
  auto& g = globals();
  if (cancelRange) {
    g.RangeCancelled = -1;
    return false;
  }
  g.PageFirstPos = g.CurPage * 7;
  const int left = g.BookWordCount - g.PageFirstPos;
  g.RangeWordCount = rangePages == 0 ? left : std::min(left, rangePages * 7);
  return true;
}

namespace {

using lexor::test::testServices;

class ToolbarTest : public LearnTest {
 protected:
  // Writes the state of page p into slot 9 from page 0 on; pages past the vector keep whatever the
  // book loaded.
  void setStates(const std::vector<int>& states) {
    for (std::size_t p = 0; p < states.size(); ++p) globals().PageTags[p][9] = std::uint16_t(states[p]);
  }
  FakePageHost host;
};

// No page has state 3, so Focus only shows the WhatNewForm explanation and asks nothing of the
// window.
TEST_F(ToolbarTest, FocusWithNoPageBeingLearnedExplainsAndStays) {
  loadNumberedBook(21);
  setStates({2, 1, 1});
  FocusReview(host);
  EXPECT_EQ(testServices().dialogs->execed, QStringList{"WhatNewForm"});
  EXPECT_TRUE(host.calls.isEmpty());
}

// Pages 1 and 3 carry state 3 and become the review list, then the window is saved and closed
// before the focus-review opener runs once.
TEST_F(ToolbarTest, FocusSavesAndReviewsThePagesBeingLearned) {
  loadNumberedBook(35);
  setStates({2, 3, 1, 3, 1});
  int opened = 0;
  setFocusReviewOpener([&] { ++opened; });
  EXPECT_TRUE(pageToolbarKeyAvailable("Focus"));
  Toolbar1_ButtonClick(host, "Focus");
  setFocusReviewOpener(nullptr);
  EXPECT_EQ(globals().ReviewPages, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(globals().ReviewPageCount, 2);
  EXPECT_EQ(host.calls, QStringList{"saveAndClose"});
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(pageToolbarKeyAvailable("Focus"));
}

// 100 words fill 14 full pages plus 2 words on page 14, so learned pages count 7 words each except
// the last: {0, 14} gives 7 + 2 = 9.
TEST_F(ToolbarTest, ReportCountsTheLastPageByItsWords) {
  loadNumberedBook(100);  // 15 pages, the last holding 2 words
  ASSERT_EQ(globals().BookPageCount, 15);
  struct Case {
    std::vector<int> learnedPages;
    int learnedWords;
  };
  const Case cases[] = {{{}, 0}, {{14}, 2}, {{0, 14}, 9}, {{3, 4}, 14}};
  for (const auto& c : cases) {
    for (auto& p : globals().PageTags) p[9] = 1;
    for (int p : c.learnedPages) globals().PageTags[p][9] = p % 2 ? 3 : 2;  // being learned counts too
    EXPECT_EQ(GetTotalLearnedWords(), c.learnedWords);
  }
  // Degrees k mod 6 over 100 words give 17 words each for degrees 0 to 3 and 16 for 4 and 5;
  // learned stays 14 from the last case, pages 3 and 4.
  for (int k = 0; k < 100; ++k) corvex::vcSetPriority(globals().WordTags[100 + k], k % 6);
  QStringList shown;
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& r = static_cast<ReportForm&>(d);
    shown << r.lbTotal->text() << r.lbLearned->text();
    for (auto* l : r.lbDegree) shown << l->text();
    return 1;
  });
  Toolbar1_ButtonClick(host, "Report");
  EXPECT_EQ(shown, (QStringList{"100", "14", "17", "17", "17", "17", "16", "16"}));
}

// The toggle writes to the page current at the time of the click, so moving CurPage afterwards
// does not move the mark; untouched page 4 reads the clear value 6.
TEST_F(ToolbarTest, BookmarkStaysWithItsPage) {
  loadNumberedBook(35);
  globals().CurPage = 3;
  Toolbar1_ButtonClick(host, "Bookmark", true);
  globals().CurPage = 4;
  EXPECT_EQ(globals().PageTags[4][8], 6);
  globals().CurPage = 3;
  EXPECT_EQ(globals().PageTags[3][8], 5);
  Toolbar1_ButtonClick(host, "Bookmark", false);
  EXPECT_EQ(globals().PageTags[3][8], 6);
}

// The engine flag is -1 when on and 0 when off, and each click asks the host to repaint the row
// words.
TEST_F(ToolbarTest, UppercaseSetsTheEngineFlagAndRedraws) {
  loadNumberedBook(7);
  Toolbar1_ButtonClick(host, "Uppercase", true);
  EXPECT_EQ(corvex::engine().base.m_upperCaseFlag, -1);
  Toolbar1_ButtonClick(host, "Uppercase", false);
  EXPECT_EQ(corvex::engine().base.m_upperCaseFlag, 0);
  EXPECT_EQ(host.calls.count("repaintRowWords"), 2);
}

// Browse and Contrast report unavailable, and clicking them reaches the host not at all; the other
// keys map in order to the logged host calls, BatCard with GroupLastPage 3 taking three of them.
TEST_F(ToolbarTest, UnbuiltWindowsAreDisabledAndOthersDispatch) {
  loadNumberedBook(7);
  for (const char* key : {"Browse", "Contrast"}) {
    EXPECT_FALSE(pageToolbarKeyAvailable(key));
    Toolbar1_ButtonClick(host, key);
  }
  EXPECT_TRUE(host.calls.isEmpty());
  Toolbar1_ButtonClick(host, "ThinkMean");
  Toolbar1_ButtonClick(host, "Spell");
  Toolbar1_ButtonClick(host, "Record");
  Toolbar1_ButtonClick(host, "Return");
  globals().GroupLastPage = 3;
  Toolbar1_ButtonClick(host, "BatCard");
  EXPECT_EQ(host.calls, (QStringList{"ToggleRecall", "ToggleSpelling", "popupRecordMenu", "saveAndClose",
                                     "askCardBox 将本分组所有单词制成卡片。", "MakeCardsOfPages",
                                     "refreshCardCounts"}));
}

TEST_F(ToolbarTest, DictionaryProgramStartsInTheProgramFolder) {
  const QString user = QDir::currentPath();
  struct Case {
    bool canStart;
    int messages;
  };
  // Each case runs the dictionary program once; its working folder must be the program root and
  // the test's current folder stays unchanged, and a failed start shows exactly one message.
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    auto& procs = *testServices().processes;
    procs.calls.clear();
    procs.canStart = c.canStart;
    testServices().messages->shown.clear();
    Toolbar1_ButtonClick(host, "mivo");
    ASSERT_EQ(procs.calls.size(), 1u);
    EXPECT_EQ(QDir(procs.calls[0].workDir).canonicalPath(), QDir(prog->root()).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), user);
    EXPECT_EQ(int(testServices().messages->shown.size()), c.messages);
  }
}

// Answers the two print dialogs: a word list named `file` in `layout`.
void answerPrintDialogs(const QString& file, int layout) {
  // Handlers are used in queue order: OK on the print-mode form, then the layout and file name on
  // the word form, then No to the question about viewing the file.
  auto& d = *testServices().dialogs;
  d.dialogHandlers.push_back([](QDialog& dlg) {
    static_cast<PrintModeForm&>(dlg).btOk->click();
    return dlg.result();
  });
  d.dialogHandlers.push_back([=](QDialog& dlg) {
    auto& f = static_cast<PrintWordForm&>(dlg);
    f.rbPrintArrange[layout]->setChecked(true);
    f.teFile->setText(file);
    f.btDone->click();
    return dlg.result();
  });
  testServices().messages->answers.push_back(lexor::MsgAnswer::No);
}

TEST_F(ToolbarTest, PrintOfTheLastPageWithAllFollowingHoldsExactlyItsWords) {
  // Page 1 with all following pages covers only words 7 to 9, which is why just those names may
  // appear in the file.
  loadNumberedBook(10);  // the last page holds word0007 to word0009
  struct Case {
    QString file;
    int layout;
  };
  for (const Case& c : {Case{"last.rtf", 0}, Case{"last.txt", 3}}) {
    globals().CurPage = 1;
    host.rangePages = 0;
    answerPrintDialogs(c.file, c.layout);
    Toolbar1_ButtonClick(host, "Print");
    const std::string text = lexor::test::readBytes(prog->userFolder() + "/" + c.file);
    for (int k = 0; k < 10; ++k) {
      const std::string w = "word000" + std::to_string(k);
      EXPECT_EQ(text.find(w) != std::string::npos, k >= 7) << c.file.toStdString() << " " << w;
    }
    // Layout 0 writes a file starting with the RTF header and layout 3 writes plain text without
    // one; the word list is emptied afterwards and the No answer leaves OpenInWordpad at 0.
    if (c.layout == 0) EXPECT_EQ(text.rfind("{\\rtf", 0), 0u);
    if (c.layout == 3) EXPECT_EQ(text.find("{\\rtf"), std::string::npos);
    EXPECT_TRUE(globals().WordList.empty());
    EXPECT_EQ(globals().OpenInWordpad, 0);
  }
}

TEST_F(ToolbarTest, CancelledPrintDialogsPrintNothing) {
  loadNumberedBook(10);
  // A cancelled range stops the command before any dialog opens.
  host.cancelRange = true;
  Toolbar1_ButtonClick(host, "Print");
  EXPECT_TRUE(testServices().dialogs->execed.isEmpty());
  host.cancelRange = false;
  // A handler returning 0 acts as the close box: PrintMode becomes -1 and the word form never
  // opens.
  testServices().dialogs->dialogHandlers.push_back([](QDialog& dlg) { return 0; });  // close box
  Toolbar1_ButtonClick(host, "Print");
  EXPECT_EQ(globals().PrintMode, -1);
  EXPECT_EQ(testServices().dialogs->execed, QStringList{"PrintModeForm"});
}

TEST_F(ToolbarTest, PrintWordFormCountsEveryExitButOkAsCancelled) {
  globals().CurBookTitle = "四级词汇";
  {
    PrintWordForm form;
    // The proposed name is the book title plus ".rtf"; choosing layout 3 swaps to ".txt" and
    // selects only the stem for retyping.
    EXPECT_EQ(form.teFile->text(), "四级词汇.rtf");
    form.rbPrintArrange[3]->setChecked(true);
    EXPECT_EQ(form.teFile->text(), "四级词汇.txt");
    EXPECT_EQ(form.teFile->selectedText(), "四级词汇");
    // Yes to the view question sets OpenInWordpad to -1; the next form starts with it back at 0.
    testServices().messages->answers.push_back(lexor::MsgAnswer::Yes);
    form.btDone->click();
  }
  EXPECT_EQ(globals().PrintCancelled, 0);
  EXPECT_EQ(globals().PrintArrange, 3);
  EXPECT_EQ(globals().OpenInWordpad, -1);
  {
    PrintWordForm form;  // the question comes again, and the close box cancels
    EXPECT_EQ(globals().OpenInWordpad, 0);
    // Closing without Done counts as cancelled, so PrintCancelled becomes -1.
    form.close();
  }
  EXPECT_EQ(globals().PrintCancelled, -1);
}

// A typed name that is no single file of the folder shown is refused and the
// dialog stays, before any question about viewing the file.
TEST_F(ToolbarTest, PrintWordFormRefusesNamesThatAreNoFileOfItsFolder) {
  globals().CurBookTitle = "四级词汇";
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"我的生词本/.rtf", false}, {"../up.rtf", false}, {"a\\b.rtf", false},
               {"*.rtf", false},         {"  ", false},         {"ok list.rtf", true}};
  // Folder parts, a parent reference, a backslash, a wildcard and a blank name each get exactly
  // one refusal message and no acceptance; only "ok list.rtf" passes and reaches the view
  // question, answered No.
  for (const auto& c : cases) {
    testServices().messages->shown.clear();
    testServices().messages->answers = {lexor::MsgAnswer::No};
    PrintWordForm form;
    form.teFile->setText(QString::fromUtf8(c.typed));
    form.btDone->click();
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.typed;
    EXPECT_EQ(globals().PrintCancelled == 0, c.accepted) << c.typed;
    ASSERT_EQ(testServices().messages->shown.size(), 1u) << c.typed;
    // Refused: the validator's reason; accepted: the view question.
    EXPECT_EQ(testServices().messages->shown[0].text == QString::fromUtf8(kViewPrintFile), c.accepted) << c.typed;
    if (c.accepted) EXPECT_EQ(globals().PrintFileName, "ok list.rtf");
    form.close();
  }
}

TEST_F(ToolbarTest, PrintOpensTheFileWhenTheUserWantsToSeeIt) {
  loadNumberedBook(10);
  globals().CurPage = 0;
  host.rangePages = 1;
  // One page from page 0; the queued No is replaced with Yes, so the finished file is handed to
  // the opener once.
  answerPrintDialogs("seen.rtf", 0);
  testServices().messages->answers.clear();
  testServices().messages->answers.push_back(lexor::MsgAnswer::Yes);
  Toolbar1_ButtonClick(host, "Print");
  ASSERT_EQ(testServices().opener->opened.size(), 1);
  EXPECT_TRUE(testServices().opener->opened[0].endsWith("seen.rtf"));
}

TEST(PrintNames, ProposalAndLayoutExtension) {
  // A title gets ".rtf"; with the second argument true, "1.第一笔记本" loses its "1." prefix and gives
  // "第一笔记本", while "笔记本" gives the previous name "prev.rtf".
  EXPECT_EQ(proposedPrintName("四级词汇", false, "x"), "四级词汇.rtf");
  EXPECT_EQ(proposedPrintName("1.第一笔记本", true, "x"), "第一笔记本");
  EXPECT_EQ(proposedPrintName("笔记本", true, "prev.rtf"), "prev.rtf");
  struct Case {
    QString name;
    int layout;
    QString out;
  };
  // withPrintExtension cuts at the first dot and trims trailing spaces before adding ".txt" for
  // layout 3 or ".rtf" otherwise, so "a.b.c" gives "a.rtf" and an empty name gives ".rtf".
  const Case cases[] = {{"book.rtf", 3, "book.txt"}, {"book.txt", 1, "book.rtf"}, {"my book  ", 3, "my book.txt"},
                        {"a.b.c", 0, "a.rtf"}, {"", 0, ".rtf"}};
  for (const auto& c : cases) EXPECT_EQ(withPrintExtension(c.name, c.layout), c.out);
}

}  // namespace
}  // namespace lexmain::test
