// Records through the real windows of the main program, as learners use
// them, with every record file checked after each step (no process killed):
// a user book shared by two users and appended to by one of them, or made
// anew; the close question of page learning and of the review window
// answered with Esc, 否 and 是.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "main/cards/cardscommands.h"
#include "main/drills/drillscommands.h"
#include "main/learning/closequestion.h"
#include "main/learning/learningcommands.h"
#include "main/learning/pageform.h"
#include "main/notebooks/notebookscommands.h"
#include "main/notebooks/rearrangeforms.h"
#include "main/review/reviewcommands.h"
#include "main/review/reviewform.h"
#include "main/review/reviewopen.h"
#include "main/shell/areacommands.h"
#include "main/shell/bookrecordsfit.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/mainform.h"
#include "main/shell/shellforms.h"
#include "main/shell/tests/mainfixture.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <functional>
#include <map>

namespace lexmain::test {
namespace {

using corvex::PageTag;

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<std::int32_t> longsOf(const QByteArray& b) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(b.size() / 4));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = qFromLittleEndian<std::int32_t>(b.constData() + 4 * static_cast<qsizetype>(i));
  return out;
}

std::vector<PageTag> pagesOf(const QByteArray& b) {
  std::vector<PageTag> out;
  for (qsizetype at = 0; at + 24 <= b.size(); at += 24) {
    PageTag p;
    const char* r = b.constData() + at;
    for (int i = 0; i < 7; ++i) p.reviewDays[static_cast<std::size_t>(i)] = qFromLittleEndian<std::uint16_t>(r + 2 * i);
    p.learnDay = qFromLittleEndian<std::uint16_t>(r + 14);
    p.bookmark = qFromLittleEndian<std::uint16_t>(r + 16);
    p.state = qFromLittleEndian<std::int16_t>(r + 18);
    p.reviews = qFromLittleEndian<std::uint16_t>(r + 20);
    p.spare = qFromLittleEndian<std::uint16_t>(r + 22);
    out.push_back(p);
  }
  return out;
}

std::vector<int> degreesOf(const QByteArray& tagFile) {
  std::vector<int> out;
  const auto longs = longsOf(tagFile);
  for (std::size_t k = corvex::kTagHeaderLongs; k < longs.size(); ++k) out.push_back(corvex::vcGetPriority(longs[k]));
  return out;
}

// The main window with every area of the program, two users sharing the
// program folder.
class Scenario : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    registerLearningCommands();
    registerReviewCommands();
    registerCardsCommands();
    registerNotebooksCommands();
    registerDrillsCommands();
  }
  void TearDown() override {
    if (PageForm* p = pageFormSlot()) p->LearningSaved = 1;
    clearAreaCommands();
    MainTest::TearDown();
  }
  MainForm& mainWindow() {
    MainForm& m = loadForm(forms().main);
    m.show();
    return m;
  }
  void answer(lexor::MsgAnswer a) { svc->messages->answers.push_back(a); }
  QStringList messages() const { return svc->messages->texts(); }
  void forgetMessages() { svc->messages->shown.clear(); }
  void button(MainForm& m, const char* key) { m.button(QString::fromLatin1(key))->trigger(); }
  // The book dialog: the user books, `title`, 学习本书.
  void chooseUserBook(MainForm& m, const QString& title) {
    onDialog([title](QDialog& d) {
      d.findChild<QListWidget*>(QStringLiteral("lsClass"))->setCurrentRow(0);
      auto* books = d.findChild<QListWidget*>(QStringLiteral("lsBook"));
      const auto found = books->findItems(title, Qt::MatchExactly);
      if (found.isEmpty()) return int(QDialog::Rejected);
      books->setCurrentItem(found.first());
      click(d, "btOk");
      return int(QDialog::Accepted);
    });
    button(m, "LearnBook");
  }
  void changeUser(MainForm& m, const QString& name) {
    onDialog([name](QDialog& d) {
      d.findChild<QComboBox*>(QStringLiteral("cbNameList"))->setEditText(name);
      click(d, "btOK");
      return int(QDialog::Accepted);
    });
    m.ToChangeUser();
    ASSERT_EQ(globals().UserDir, name + QStringLiteral(".ile"));
  }
  // Sends a key to a window as the keyboard would.
  static void key(QWidget* w, Qt::Key k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  QString file(const QString& userName, const QString& name) const {
    return homeFile(userName + QStringLiteral(".ile/") + name);
  }
};

// ---------------------------------------------------------------- row 1

// tom learns two pages of shared1; ann converts her notebook into shared1 and
// answers 是 to adding the words to it; back as tom, the book is confirmed
// at the login and again in the book dialog, and learned on: tom's records
// of the first 14 words are as he left them, the new words have empty ones.
TEST_F(Scenario, AnAppendByAnotherUserKeepsTheRecordsOfTheWordsThatWereThere) {
  book("1b0", 7);  // a new user's first book
  book("zjshared1", 14);
  MainForm& m = mainWindow();
  chooseUserBook(m, QStringLiteral("shared1"));
  ASSERT_EQ(globals().CurBookFile, QStringLiteral("zjshared1"));
  button(m, "NewWords");
  PageForm* page = pageFormSlot();
  ASSERT_NE(page, nullptr);
  key(page, Qt::Key_3, QStringLiteral("3"));  // word 0: degree 3
  key(page, Qt::Key_Right);
  key(page, Qt::Key_5, QStringLiteral("5"));  // word 1: degree 5
  key(page, Qt::Key_PageDown);
  key(page, Qt::Key_2, QStringLiteral("2"));  // word 7: degree 2, page 1
  page->ReturnToMain();
  settle();
  const QByteArray tomTag = bytesOf(file("tom", "zjshared1.tag"));
  const QByteArray tomPag = bytesOf(file("tom", "zjshared1.pag"));
  std::vector<int> tomDegrees(14, 0);
  tomDegrees[0] = 3;
  tomDegrees[1] = 5;
  tomDegrees[7] = 2;
  ASSERT_EQ(degreesOf(tomTag), tomDegrees);
  const auto tomPages = pagesOf(tomPag);
  ASSERT_EQ(tomPages.size(), 3u);
  ASSERT_EQ(tomPages[0].state, corvex::PageLearned);
  ASSERT_EQ(tomPages[1].state, corvex::PageLearned);
  ASSERT_NE(tomPages[0].learnDay, 0xFFFF);

  // ann: a notebook of ten words, converted into shared1, 是.
  changeUser(m, QStringLiteral("ann"));
  std::vector<corvex::fixtures::Word> extra;
  for (int i = 0; i < 10; ++i)
    extra.push_back({"extra" + std::to_string(100 + i), "x", corvex::fixtures::gbk("n.新词"), {}});
  ASSERT_FALSE(corvex::fixtures::makeBook(homeFile(QStringLiteral("ann.ile")), "note2", extra).empty());
  {
    std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + 10, 1);
    std::fill(tags.begin(), tags.begin() + corvex::kTagHeaderLongs, 0);
    ASSERT_EQ(corvex::vcWriteWordTagFile("note2", tags, 10), 0);
  }
  onDialog([](QDialog& d) {
    d.findChild<QListWidget*>(QStringLiteral("lsBook"))->setCurrentRow(2);
    click(d, "btLearnThis");
    return int(QDialog::Accepted);
  });
  button(m, "LearnNotebook");
  ASSERT_EQ(globals().CurBookFile, QStringLiteral("note2"));
  forgetMessages();
  answer(lexor::MsgAnswer::Yes);  // add the words to the book of that name
  onDialog([](QDialog& d) {
    auto& f = static_cast<RearrangeForm2&>(d);
    f.coBookName->setEditText(QStringLiteral("shared1"));
    f.c.lsDegreeMin->setCurrentIndex(0);
    f.c.lsDegreeMax->setCurrentIndex(5);
    f.c.rbSort[3]->setChecked(true);  // as the notebook holds them
    f.btOK_Click();
    return d.result();
  });
  button(m, "ReArrange");
  ASSERT_EQ(messages().last(), QStringLiteral("转换完毕。"));
  EXPECT_EQ(longsOf(bytesOf(books(QStringLiteral("zjshared1")))).size(), 24u);
  EXPECT_EQ(degreesOf(bytesOf(file("ann", "zjshared1.tag"))),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(QFile::exists(file("ann", "zjshared1.pag")));  // ann never learned it
  // tom's files are tom's: nothing of ann's append touched them.
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.tag")), tomTag);
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.pag")), tomPag);

  // tom again: the login restores shared1, the book dialog confirms it.
  forgetMessages();
  changeUser(m, QStringLiteral("tom"));
  EXPECT_EQ(globals().CurBookFile, QStringLiteral("zjshared1"));
  EXPECT_EQ(globals().BookWordCount, 24);
  chooseUserBook(m, QStringLiteral("shared1"));
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.tag")), tomTag);
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.pag")), tomPag);

  // Learning on: the learned pages are learned, the new words new.
  button(m, "NewWords");
  page = pageFormSlot();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(messages(), QStringList{QStringLiteral("本书新增了 10 个单词，已为新增的单词添加学习记录，原有的学习记录不变。")});
  EXPECT_EQ(globals().BookPageCount, 4);
  page->ReturnToMain();
  settle();
  std::vector<int> expected = tomDegrees;
  expected.resize(24, 0);
  EXPECT_EQ(degreesOf(bytesOf(file("tom", "zjshared1.tag"))), expected);
  const auto pages = pagesOf(bytesOf(file("tom", "zjshared1.pag")));
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[0], tomPages[0]);
  EXPECT_EQ(pages[1], tomPages[1]);
  EXPECT_EQ(pages[2], PageTag{});
  EXPECT_EQ(pages[3], PageTag{});
  // ann's records are hers, as the conversion left them.
  EXPECT_EQ(degreesOf(bytesOf(file("ann", "zjshared1.tag"))).size(), 24u);
  EXPECT_FALSE(QFile::exists(file("ann", "zjshared1.pag")));
}

// ann makes shared1 anew from her notebook (否, then 是 to overwrite): at
// tom's login the learner is asked; 否 keeps his records aside, untouched
// and off the new words, and he is not asked again; records of the new words
// go at the next remake with 是, those kept aside stay.
TEST_F(Scenario, ABookMadeAnewAsksBeforeItsRecordsGo) {
  book("1b0", 7);  // a new user's first book
  book("zjshared1", 14);
  MainForm& m = mainWindow();
  chooseUserBook(m, QStringLiteral("shared1"));
  button(m, "NewWords");
  PageForm* page = pageFormSlot();
  ASSERT_NE(page, nullptr);
  key(page, Qt::Key_4, QStringLiteral("4"));
  key(page, Qt::Key_PageDown);
  page->ReturnToMain();
  settle();
  const QByteArray tomTag = bytesOf(file("tom", "zjshared1.tag"));
  const QByteArray tomPag = bytesOf(file("tom", "zjshared1.pag"));
  ASSERT_FALSE(tomTag.isEmpty());

  const auto remake = [&](const std::string& prefix) {
    changeUser(m, QStringLiteral("ann"));
    std::vector<corvex::fixtures::Word> words;
    for (int i = 0; i < 9; ++i) words.push_back({prefix + std::to_string(100 + i), "x", corvex::fixtures::gbk("n.别的"), {}});
    ASSERT_FALSE(corvex::fixtures::makeBook(homeFile(QStringLiteral("ann.ile")), "note2", words).empty());
    std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + 9, 0);
    ASSERT_EQ(corvex::vcWriteWordTagFile("note2", tags, 9), 0);
    onDialog([](QDialog& d) {
      d.findChild<QListWidget*>(QStringLiteral("lsBook"))->setCurrentRow(2);
      click(d, "btLearnThis");
      return int(QDialog::Accepted);
    });
    button(m, "LearnNotebook");
    answer(lexor::MsgAnswer::No);   // not added: the book is replaced...
    answer(lexor::MsgAnswer::Yes);  // ...really
    onDialog([](QDialog& d) {
      auto& f = static_cast<RearrangeForm2&>(d);
      f.coBookName->setEditText(QStringLiteral("shared1"));
      f.c.lsDegreeMin->setCurrentIndex(0);
      f.c.lsDegreeMax->setCurrentIndex(5);
      f.c.rbSort[3]->setChecked(true);
      f.btOK_Click();
      return d.result();
    });
    button(m, "ReArrange");
    ASSERT_EQ(messages().last(), QStringLiteral("转换完毕。"));
    ASSERT_EQ(longsOf(bytesOf(books(QStringLiteral("zjshared1")))).size(), 9u);
  };

  remake("other");
  forgetMessages();
  answer(lexor::MsgAnswer::No);  // keep them
  changeUser(m, QStringLiteral("tom"));
  EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kMsgBookWordsChanged).arg(QStringLiteral("shared1"))});
  EXPECT_FALSE(QFile::exists(file("tom", "zjshared1.tag")));
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.tag.kept")), tomTag);
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.pag.kept")), tomPag);
  forgetMessages();
  chooseUserBook(m, QStringLiteral("shared1"));
  EXPECT_TRUE(messages().isEmpty()) << "kept once, not asked again";
  // tom learns the new words a little.
  button(m, "NewWords");
  page = pageFormSlot();
  ASSERT_NE(page, nullptr);
  key(page, Qt::Key_3, QStringLiteral("3"));
  key(page, Qt::Key_PageDown);
  page->ReturnToMain();
  settle();
  ASSERT_TRUE(QFile::exists(file("tom", "zjshared1.tag")));

  remake("third");
  forgetMessages();
  answer(lexor::MsgAnswer::Yes);  // delete them
  changeUser(m, QStringLiteral("tom"));
  EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kMsgBookWordsChanged).arg(QStringLiteral("shared1"))});
  EXPECT_FALSE(QFile::exists(file("tom", "zjshared1.tag")));
  EXPECT_FALSE(QFile::exists(file("tom", "zjshared1.pag")));
  EXPECT_EQ(bytesOf(file("tom", "zjshared1.tag.kept")), tomTag);
  // ann's records of her own book are as her conversion wrote them.
  EXPECT_EQ(degreesOf(bytesOf(file("ann", "zjshared1.tag"))), std::vector<int>(9, 0));
  button(m, "NewWords");
  page = pageFormSlot();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(globals().BookPageCount, 2);
  page->ReturnToMain();
  settle();
  EXPECT_EQ(degreesOf(bytesOf(file("tom", "zjshared1.tag"))), std::vector<int>(9, 0));
  EXPECT_EQ(pagesOf(bytesOf(file("tom", "zjshared1.pag"))).size(), 3u);
}

// ---------------------------------------------------------------- row 2

// Page learning and the review window, closed by their close box: Esc at
// "保存一切操作结果?" (and the question's own close box: both answer 取消)
// leaves the window open and writes nothing; 否 closes it and writes
// nothing; 是 writes the session.
TEST_F(Scenario, EscAtTheCloseQuestionKeepsTheWindowOpenAndOnlyNoDiscards) {
  book("1b0", 21);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  userSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  MainForm& m = mainWindow();
  ASSERT_EQ(globals().CurBookFile, QStringLiteral("1b0"));
  const QString tag = file("tom", "1b0.tag"), pag = file("tom", "1b0.pag");

  struct Window {
    const char* what;
    std::function<QWidget*()> open;  // opens it from the main window and changes a degree
    std::function<void()> checkSaved;
  };
  const std::vector<Window> windows = {
      {"page learning",
       [&]() -> QWidget* {
         button(m, "NewWords");
         PageForm* p = pageFormSlot();
         if (!p) return nullptr;
         key(p, Qt::Key_3, QStringLiteral("3"));  // word 0 of page 0: degree 3
         return p;
       },
       [&] {
         EXPECT_EQ(degreesOf(bytesOf(tag))[0], 3);
         const auto pages = pagesOf(bytesOf(pag));
         ASSERT_EQ(pages.size(), 4u);
         EXPECT_EQ(pages[0].state, corvex::PageLearned);
         EXPECT_EQ(pages[0].learnDay, lexor::clock().today());
       }},
      {"review",
       [&]() -> QWidget* {
         button(m, "PartReview");
         ReviewForm* r = reviewFormSlot();
         if (!r) return nullptr;
         key(r, Qt::Key_5, QStringLiteral("5"));  // word 0: degree 5
         return r;
       },
       [&] { EXPECT_EQ(degreesOf(bytesOf(tag))[0], 5); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    // 取消 (Esc, or the question's close box), then 否.
    QWidget* win = w.open();
    ASSERT_NE(win, nullptr);
    QPointer<QWidget> alive(win);
    const QByteArray tagBefore = bytesOf(tag), pagBefore = bytesOf(pag);
    forgetMessages();
    answer(lexor::MsgAnswer::Cancel);
    win->close();
    settle();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(m.isVisible()) << "the main window stays hidden under it";
    ASSERT_EQ(messages(), QStringList{QString::fromUtf8(kMsgSaveAll)});
    EXPECT_EQ(svc->messages->shown[0].buttons, lexor::MsgButtons::YesNoCancel);
    EXPECT_EQ(bytesOf(tag), tagBefore);
    EXPECT_EQ(bytesOf(pag), pagBefore);
    // Still the same session: a second close asks again; 否 discards it.
    answer(lexor::MsgAnswer::No);
    win->close();
    settle();
    EXPECT_FALSE(alive && alive->isVisible());
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(bytesOf(tag), tagBefore);
    EXPECT_EQ(bytesOf(pag), pagBefore);
    EXPECT_TRUE(m.isVisible());

    // 取消, then 是: the session is written. A day later, so that the
    // review has its pages due again.
    svc->clock->setDay(lexor::clock().today() + 1);
    win = w.open();
    ASSERT_NE(win, nullptr);
    answer(lexor::MsgAnswer::Cancel);
    win->close();
    settle();
    EXPECT_TRUE(win->isVisible());
    answer(lexor::MsgAnswer::Yes);
    win->close();
    settle();
    EXPECT_TRUE(m.isVisible());
    w.checkSaved();
  }
}

}  // namespace
}  // namespace lexmain::test
