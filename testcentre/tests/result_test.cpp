// The result window over a small book: marking and note12 at load, the
// pages, the "only wrong" list, the answer cells, card boxes by drop and by
// double click.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"
#include "suitekit/cardbrowseform.h"
#include "testcentre/resultform.h"
#include "testcentre/tests/resultfolder.h"
#include "testcentre/testmarking.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using corvex::fixtures::ProgramFolder;
using lextest::ResultForm;
using lextest::TestQuestion;

// Wraps UTF-8 literals, so the Chinese captions compare as QString.
QString u(const char* s) { return QString::fromUtf8(s); }
// Shortcut to the test services whose message and dialog records the tests inspect.
lexor::test::TestServices& services() { return lexor::test::testServices(); }

// One note12 entry as read back: spelling, pronunciation and meaning. Defaulted == lets whole
// lists be compared.
struct NoteWord {
  std::string word, pron, meaning;
  bool operator==(const NoteWord&) const = default;
};

// Lets gtest print a NoteWord when a list comparison fails.
void PrintTo(const NoteWord& w, std::ostream* os) { *os << w.word << ' ' << w.pron << ' ' << w.meaning; }

struct ResultTest : ::testing::Test {
  ProgramFolder prog;
  std::vector<std::int32_t> pos;
  ktcomm::DictObject dict;
  lextest::TestSetup setup;

  // The dictionary holds only word0004, so in note12 it is the one word whose pronunciation is not
  // empty.
  void SetUp() override {
    // The dictionary knows one word's pronunciation.
    std::vector<ktcomm::DictEntry> entries(1);
    entries[0].headword = "word0004";
    entries[0].phonetics = "'w3:d";
    entries[0].sections[ktcomm::SectionMeaning] = {"n.4"};
    lextest::prepareResultFolder(prog, dict, entries);
  }
  // Closes what the test or note12() left open, the book library and the dictionary, so each test
  // starts fresh.
  void TearDown() override {
    corvex::vcCloseBookLib();
    ktcomm::vcCmCloseDict(dict);
  }

  // A book of n words, open as the test window leaves it.
  void book(int n) {
    // Review-notebook flag 0 is set before opening "1b0"; note12() switches it to -1 and back.
    pos = prog.makeBook("1b0", corvex::fixtures::numberedWords(n));
    corvex::vcSetReviewNoteBookFlag(0);
    ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
    setup.CurBookFile = u("1b0");
    setup.BookIndex = pos;
    setup.BookWordCount = n;
  }
  // Question i asks word i; wrong ones chose the next word, unanswered ones nothing.
  std::vector<TestQuestion> answers(int n, const std::set<int>& wrong, const std::set<int>& unanswered = {}) {
    std::vector<TestQuestion> qs;
    for (int i = 0; i < n; ++i) {
      const std::int32_t asked = pos[static_cast<std::size_t>(i)];
      if (unanswered.count(i)) {
        qs.push_back({asked, 0, -1});
      } else if (wrong.count(i)) {
        qs.push_back({asked, 0, pos[static_cast<std::size_t>((i + 1) % n)]});
      } else {
        qs.push_back({asked, 1, asked});
      }
    }
    setup.TestQuestionCount = n;
    return qs;
  }
  std::unique_ptr<ResultForm> open(std::vector<TestQuestion> qs) {
    return std::make_unique<ResultForm>(setup, std::move(qs), dict);
  }

  // note12 read back through the engine, after the result window has gone.
  static std::vector<NoteWord> note12() {
    // With the flag at -1, note12 is opened by name. Its index is read, then every word's
    // spelling, pronunciation and meaning. Everything is closed and flag 0 restored for the next
    // book().
    corvex::vcSetReviewNoteBookFlag(-1);
    std::vector<NoteWord> words;
    const int n = corvex::vcOpenBookIdxAndReturnNum("note12");
    // A failed or empty open returns n ≤ 0; the max keeps the vector size from going negative, and
    // nothing is read.
    std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0 && corvex::vcReadBookIndex(index) == 0 && corvex::vcOpenBookLib("note12") > 0) {
      for (std::int32_t p : index) {
        NoteWord w;
        corvex::vcGetEnglishWordFromBook(p, w.word);
        corvex::vcGetPronFromBook(p, w.pron);
        corvex::vcGetExplainFromBook(p, w.meaning);
        words.push_back(w);
      }
    }
    corvex::vcCloseBookIdx();
    corvex::vcCloseBookLib();
    corvex::vcSetReviewNoteBookFlag(0);
    return words;
  }
  // Spellings of the cards in card box `box`, in the order the engine lists them.
  static std::vector<std::string> cards(int box) {
    std::vector<std::string> words;
    corvex::vcFillCardList(words, box);
    return words;
  }
  // Counts strongly red pixels, which mark a wrong or unanswered word.
  static int redPixels(QWidget& w) {
    const QImage img = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
      }
    return n;
  }
  // Counts pixels with a grey level below 100, that is any dark text.
  static int inkPixels(QWidget& w) {
    const QImage img = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
  }
};

// The score is right * 100 / n, cut down to a whole number: 3 of 9 gives 33, and 1 of 8 gives 12.
// The wrong words are appended to note12 while the window loads.
TEST_F(ResultTest, TotalsScoreAndWrongWordsAppendedAtLoad) {
  struct Case {
    int n;
    std::set<int> wrong;
    const char *total, *right, *score;
  };
  const Case cases[] = {
      {10, {0, 5, 9}, "共  10 题", "答对  7 题", "分 数 : 70"},
      {9, {0, 1, 2, 3, 4, 5}, "共  9 题", "答对  3 题", "分 数 : 33"},
      {8, {1, 2, 3, 4, 5, 6, 7}, "共  8 题", "答对  1 题", "分 数 : 12"},
      {8, {}, "共  8 题", "答对  8 题", "分 数 : 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    corvex::vcSetCurNoteBook("note12");
    // note12 is deleted before each case, so the words read back are only this case's wrong ones.
    ASSERT_EQ(corvex::vcDeleteNoteBook(), 0);
    book(c.n);
    {
      auto form = open(answers(c.n, c.wrong));
      EXPECT_EQ(form->pnTotal->text(), u(c.total));
      EXPECT_EQ(form->pnRight->text(), u(c.right));
      EXPECT_EQ(form->pnResult->text(), u(c.score));
      EXPECT_EQ(form->windowTitle(), u("澄心记2001"));
    }
    std::vector<std::string> appended;
    for (const NoteWord& w : note12()) appended.push_back(w.word);
    std::vector<std::string> expected;
    // std::set iterates in ascending order, which is test order here, e.g. word0000, word0005,
    // word0009.
    for (int i : c.wrong) expected.push_back(QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
    EXPECT_EQ(appended, expected);
  }
  EXPECT_TRUE(services().messages->shown.empty());
}

// Wrong questions 1 and 4 and unanswered 7 and 9 all reach note12 in test order. Pronunciations
// are bracketed, and only word0004 has one, taken from the dictionary.
TEST_F(ResultTest, Note12HoldsWrongAndUnansweredWordsWithMeaningAndPronunciation) {
  book(10);
  {
    auto form = open(answers(10, {1, 4}, {7, 9}));
    std::string word;
    EXPECT_GT(corvex::vcGetEnglishWordFromBook(pos[0], word), 0) << "the book stays open while the window lives";
  }
  std::string word;
  EXPECT_EQ(corvex::vcGetEnglishWordFromBook(pos[0], word), -1) << "and is closed when it goes";
  const std::vector<NoteWord> expected = {
      {"word0001", "[]", "n.1"}, {"word0004", "['w3:d]", "n.4"}, {"word0007", "[]", "n.7"}, {"word0009", "[]", "n.9"}};
  EXPECT_EQ(note12(), expected);
}

// Every note0..note12 file and its .lib and .tag are removed; in the second case note3.lib is
// written back with its own content. The result window must recreate note0..note11 as "$" without
// a message and leave note3.lib as it is.
TEST_F(ResultTest, AUserFolderWithoutNotebooksGetsThemAndTheResultsStay) {
  // Which notebooks are missing: every one, or only the wrong-word notebook.
  // The other notebooks keep what they hold.
  struct Case { const char* what; bool allGone; } cases[] = {{"no notebook at all", true}, {"no note12", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services().messages->shown.clear();
    const QString kept = prog.path(QStringLiteral("tester.ile/note3.lib"));
    for (int n = 0; n <= 12; ++n)
      for (const char* ext : {"", ".lib", ".tag"})
        QFile::remove(prog.path(QStringLiteral("tester.ile/note%1").arg(n) + QLatin1String(ext)));
    if (!c.allGone) {
      QFile f(kept);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("$kept$$");
    }
    book(10);
    {
      auto form = open(answers(10, {2, 6}));
      EXPECT_EQ(form->pnResult->text(), u("分 数 : 80"));
    }
    EXPECT_TRUE(services().messages->texts().isEmpty()) << services().messages->texts().join(u(" / ")).toStdString();
    std::vector<std::string> appended;
    for (const NoteWord& w : note12()) appended.push_back(w.word);
    EXPECT_EQ(appended, (std::vector<std::string>{"word0002", "word0006"}));
    for (int n = 0; n <= 11; ++n) {
      QFile f(prog.path(QStringLiteral("tester.ile/note%1.lib").arg(n)));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
      EXPECT_EQ(f.readAll(), QByteArray(n == 3 && !c.allGone ? "$kept$$" : "$")) << n;
    }
  }
}

// Row 0 is right and drawn with no red. Row 1 is wrong and row 2 unanswered, and both are red. The
// unanswered row's answer cell has no dark pixels at all.
TEST_F(ResultTest, WrongWordsAreRedRightOnesBlackUnansweredHaveOnlyTheLine) {
  book(10);
  auto form = open(answers(10, {1}, {2}));
  EXPECT_EQ(redPixels(*form->Label1[0]), 0);
  EXPECT_GT(inkPixels(*form->Label1[0]), 0);
  EXPECT_GT(redPixels(*form->Label1[1]), 0);
  EXPECT_GT(redPixels(*form->Label1[2]), 0);
  EXPECT_GT(inkPixels(*form->piYour[1]), 10) << "the chosen meaning";
  EXPECT_EQ(inkPixels(*form->piYour[2]), 0) << "unanswered: the grey line only";
}

// Ten rows a page: 25 questions give pages of 10, 10 and 5, with slider maximum 2. On page 2 only
// rows 0..4 hold questions 20..24, so row 4 makes a card of word0024 and row 7 none.
TEST_F(ResultTest, TwentyFiveQuestionsGiveThreePagesAndEmptyRowsCannotBeDragged) {
  book(25);
  auto form = open(answers(25, {3}));
  EXPECT_EQ(form->ResultPageCount(), 3);
  EXPECT_EQ(form->hsPage->maximum(), 2);
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(form->Label1[static_cast<std::size_t>(r)]->draggable) << r;
  form->hsPage->setValue(2);
  EXPECT_EQ(form->ResultPage(), 2);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(form->Label1[static_cast<std::size_t>(r)]->draggable, r < 5) << r;
    EXPECT_EQ(inkPixels(*form->Picture2[static_cast<std::size_t>(r)]) > 0, r < 5) << r;
  }
  form->dropOnBox(0, 7);
  EXPECT_TRUE(cards(0).empty()) << "an empty row makes no card";
  form->dropOnBox(0, 4);
  EXPECT_EQ(cards(0), std::vector<std::string>{"word0024"});
}

// Wrong 3 and 17 and unanswered 11 and 24 make four rows in test order. Ticking the box hides it,
// resets the page to 0 and leaves the rows after them empty (-1). The score stays 21 of 25, that
// is 84. Row 2 is question 17.
TEST_F(ResultTest, OnlyWrongListsTheWrongOnesOnOnePageInTestOrder) {
  book(25);
  auto form = open(answers(25, {3, 17}, {11, 24}));
  form->hsPage->setValue(1);
  form->ckOnly->click();
  EXPECT_TRUE(form->ckOnly->isHidden());
  EXPECT_EQ(form->ResultPageCount(), 1);
  EXPECT_EQ(form->ResultPage(), 0);
  EXPECT_EQ(form->hsPage->value(), 0);
  EXPECT_EQ(form->hsPage->maximum(), 0);
  const std::vector<std::int32_t> listed = {pos[3], pos[11], pos[17], pos[24]};
  for (int r = 0; r < 10; ++r) {
    const auto i = static_cast<std::size_t>(r);
    EXPECT_EQ(form->questions()[i].WordPos, r < 4 ? listed[i] : -1) << r;
    EXPECT_EQ(form->Label1[i]->draggable, r < 4) << r;
  }
  EXPECT_EQ(form->pnResult->text(), u("分 数 : 84")) << "the score stays";
  form->dropOnBox(5, 2);
  EXPECT_EQ(cards(5), std::vector<std::string>{"word0017"});
}

// With nothing wrong the list is empty, so there are zero pages and the slider range collapses to
// 0..0.
TEST_F(ResultTest, OnlyWrongWithNoWrongAnswerLeavesAnEmptyListOnPageZero) {
  book(12);
  auto form = open(answers(12, {}));
  form->ckOnly->click();
  EXPECT_EQ(form->ResultPageCount(), 0);
  EXPECT_EQ(form->hsPage->minimum(), 0);
  EXPECT_EQ(form->hsPage->maximum(), 0);
  EXPECT_EQ(form->ResultPage(), 0);
  for (int r = 0; r < 10; ++r) EXPECT_FALSE(form->Label1[static_cast<std::size_t>(r)]->draggable);
}

// In Chinese-to-English mode a click flips an answer cell between the chosen word and its meaning.
// Turning the page puts cells back to words. Page 2 of 12 questions holds only rows 0 and 1, so
// row 5 does not flip.
TEST_F(ResultTest, AnswerCellTogglesBetweenWordAndMeaningInChineseToEnglishMode) {
  book(12);
  setup.AskByMeaning = 1;
  auto form = open(answers(12, {1}));
  const auto click = [](QWidget& w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
  };
  QWidget& cell = *form->piYour[1];
  const QImage word = cell.grab().toImage();
  click(cell);
  EXPECT_TRUE(form->AnswerShowsMeaning(1));
  EXPECT_NE(cell.grab().toImage(), word) << "the chosen word's meaning";
  click(cell);
  EXPECT_FALSE(form->AnswerShowsMeaning(1));
  EXPECT_EQ(cell.grab().toImage(), word);

  click(cell);
  form->hsPage->setValue(1);
  form->hsPage->setValue(0);
  EXPECT_FALSE(form->AnswerShowsMeaning(1)) << "a page shows words again";
  EXPECT_EQ(cell.grab().toImage(), word);

  click(*form->piYour[5]);
  EXPECT_TRUE(form->AnswerShowsMeaning(5));
  form->hsPage->setValue(1);
  click(*form->piYour[5]);
  EXPECT_FALSE(form->AnswerShowsMeaning(5)) << "row 5 of page 2 holds no question";
}

TEST_F(ResultTest, AnswerCellDoesNotToggleInEnglishToChineseMode) {
  book(8);
  auto form = open(answers(8, {1}));
  form->piYour_Click(1);
  EXPECT_FALSE(form->AnswerShowsMeaning(1));
}

// A left press at the start changes nothing. Twelve right presses go no further than seven steps,
// since seven left presses bring the picture back to its first image.
TEST_F(ResultTest, LongMeaningsScrollByRightAndLeftPresses) {
  book(8);
  auto form = open(answers(8, {}));
  const QImage start = form->Picture2[0]->grab().toImage();
  form->Picture2_MouseDown(0, Qt::LeftButton);
  EXPECT_EQ(form->Picture2[0]->grab().toImage(), start) << "not left of its start";
  for (int i = 0; i < 12; ++i) form->Picture2_MouseDown(0, Qt::RightButton);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NE(form->Picture2[0]->grab().toImage(), start) << i;
    form->Picture2_MouseDown(0, Qt::LeftButton);
  }
  EXPECT_EQ(form->Picture2[0]->grab().toImage(), start) << "seven steps out, seven back";
}

TEST_F(ResultTest, DragsOfWordCellsMakeCardsAndLightTheBox) {
  book(10);
  auto form = open(answers(10, {1}));
  // Label2 shows the box number, counted from 1, and its card count. The same word dropped twice
  // makes two cards.
  EXPECT_EQ(form->Label2[2]->text(), u("3-0"));
  form->dropOnBox(2, 1);
  EXPECT_EQ(form->Label2[2]->text(), u("3-1"));
  form->dropOnBox(2, 1);
  EXPECT_EQ(form->Label2[2]->text(), u("3-2"));
  EXPECT_EQ(cards(2), (std::vector<std::string>{"word0001", "word0001"}));

  // As Qt delivers a real drag: enter, leave, enter again and drop.
  lextest::BoxIcon& box = *form->imgBox[6];
  const QImage resting = box.pixmap().toImage();
  const auto enter = [&](QMimeData* raw) {
    std::unique_ptr<QMimeData> mime(raw);
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &e);
    return e.isAccepted();
  };
  const auto drop = [&](QMimeData* raw) {
    std::unique_ptr<QMimeData> mime(raw);
    QDropEvent e(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &e);
  };
  // Plain text is refused, and only the word-row drag format is taken. An accepted enter shows the
  // hand and changes the box picture; leave and drop both restore it.
  auto* text = new QMimeData;
  text->setText(QStringLiteral("word0003"));
  EXPECT_FALSE(enter(text)) << "only a word cell is taken";
  EXPECT_FALSE(box.showsHand());
  EXPECT_TRUE(enter(lextest::wordDragMime(3)));
  EXPECT_TRUE(box.showsHand());
  EXPECT_NE(box.pixmap().toImage(), resting);
  QDragLeaveEvent leave;
  QApplication::sendEvent(&box, &leave);
  EXPECT_FALSE(box.showsHand());
  EXPECT_EQ(box.pixmap().toImage(), resting);
  EXPECT_TRUE(enter(lextest::wordDragMime(3)));
  drop(lextest::wordDragMime(3));
  EXPECT_FALSE(box.showsHand());
  EXPECT_EQ(box.pixmap().toImage(), resting);
  EXPECT_EQ(cards(6), std::vector<std::string>{"word0003"});
  EXPECT_EQ(form->Label2[6]->text(), u("7-1"));

  // Another process's drag of the same kind names no row here.
  auto* foreign = new QMimeData;
  // The right format with a payload this window did not make is refused quietly, with no message.
  foreign->setData(QStringLiteral("application/x-lexortest-word-row"), "1 3");
  EXPECT_FALSE(enter(foreign));
  EXPECT_TRUE(services().messages->shown.empty());
}

TEST_F(ResultTest, ACardThatCannotBeWrittenIsReportedAndTheCountStays) {
  book(8);
  auto form = open(answers(8, {}));
  // With card4 gone the drop on box 4 fails. A single warning is shown and the count stays 5-0.
  ASSERT_TRUE(QFile::remove(prog.path(QStringLiteral("tester.ile/card4"))));
  form->dropOnBox(4, 0);
  ASSERT_EQ(services().messages->shown.size(), 1u);
  EXPECT_EQ(services().messages->shown[0].text, u("卡片文件添加错误.单词并未被添加到卡片盒."));
  EXPECT_EQ(services().messages->shown[0].icon, lexor::MsgIcon::Warning);
  EXPECT_EQ(form->Label2[4]->text(), u("5-0"));
}

// An empty box opens no browser on double click. With two cards it opens one; the handler deletes
// both, the queued Yes answers the confirmation, and the count returns to 2-0.
TEST_F(ResultTest, DoubleClickOnABoxListsItsCardsButNotForAnEmptyBox) {
  book(8);
  auto form = open(answers(8, {}));
  const auto doubleClick = [](QWidget& w) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  doubleClick(*form->imgBox[1]);
  EXPECT_TRUE(services().dialogs->execed.isEmpty());

  form->dropOnBox(1, 0);
  form->dropOnBox(1, 3);
  services().dialogs->dialogHandlers.push_back([](QDialog& d) {
    auto& browse = dynamic_cast<lexkit::CardBrowseForm&>(d);
    EXPECT_EQ(browse.lsCardBox->count(), 2);
    browse.btDeleteAll_Click();
    return int(QDialog::Accepted);
  });
  services().messages->answers.push_back(lexor::MsgAnswer::Yes);
  doubleClick(*form->imgBox[1]);
  EXPECT_EQ(services().dialogs->execed, QStringList{QStringLiteral("CardBrowseForm")});
  EXPECT_EQ(form->Label2[1]->text(), u("2-0")) << "the emptied box's count";
}

}  // namespace
