/*
 * Checks the page-learning window's card-box panel. Covered are storing the current word by a
 * click, the repeat question when 不重复 is ticked, folding after a store under 存完隐藏, options saved
 * the moment they are clicked, listing and emptying a box through the browser, Enter in the
 * browser, batch card making for the book or a group, and drag-and-drop. Every case builds a
 * 100-word, 15-page book and an empty card file, and writes the user settings before open(), since
 * the panel shows them as it opens. Message answers and dialog handlers are queued in the test
 * services before the action that asks for them.
 */
#include "pageformfixture.h"

#include "cardboxdrops.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/cardbrowseform.h"
#include "main/learning/makecardsform.h"
#include "main/shell/cmlexorcommon.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace lexmain::test {
namespace {

class CardBoxTest : public PageFormTest {
 protected:
  PageForm& openWithCards(bool noRepeat, bool saveHide) {
    prepare(noRepeat, saveHide);
    return open();
  }
  // pages(15, 3) makes page 3 the stop page, so the window opens on it. The two options are saved
  // as "1" or "0".
  void prepare(bool noRepeat, bool saveHide) {
    makeBook(100);
    writePages(pages(15, 3));
    EXPECT_EQ(corvex::vcCreateCardFile(), 0);
    SaveUserSetting(QStringLiteral("MakeCardNoRepeat"), noRepeat ? QStringLiteral("1") : QStringLiteral("0"));
    SaveUserSetting(QStringLiteral("MakeCardAutoHide"), saveHide ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // The card file is closed after counting so that the next store can open it again.
  static int cards(int box) {
    const int n = corvex::vcOpenAndGetCardNum(box);
    corvex::vcCloseCardFile();
    return n;
  }
};

TEST_F(CardBoxTest, StoringTheCurrentWord) {
  struct Case {
    const char* name;
    bool noRepeat;
    std::vector<lexor::MsgAnswer> answers;  // to the repeat question, second click
    int cardsAfter;
    bool pageMarkedBySecond;
  } cases[] = {
      {"no check: two cards", false, {}, 2, true},
      {"check, Yes: a second card", true, {lexor::MsgAnswer::Yes}, 2, true},
      {"check, No: nothing stored", true, {lexor::MsgAnswer::No}, 1, false},
  };
  for (const auto& c : cases) {
    PageForm& f = openWithCards(c.noRepeat, true);
    CardBoxPanel& panel = *f.cardBox;
    EXPECT_EQ(panel.ckNorepeat->isChecked(), c.noRepeat);
    EXPECT_EQ(panel.pnAllCardBox->text(), QStringLiteral("点击此处制作一张卡片"));
    // Box index 2 is labelled 3; its counter reads "<box number>-<cards>".
    EXPECT_EQ(panel.pnCardNum[2]->text(), QStringLiteral("3-0"));
    // Unfolding the panel turns its caption into the hide prompt.
    panel.toggle();
    EXPECT_EQ(panel.pnAllCardBox->text(), QStringLiteral("点击此处隐藏卡片盒面板"));
    panel.pnCardBox_Click(2);
    EXPECT_EQ(cards(2), 1) << c.name;
    // Storing a card marks the page it came from as being learned.
    EXPECT_EQ(state(3), corvex::PageBeingLearned) << c.name;
    EXPECT_TRUE(panel.piCardBox->isHidden()) << c.name;  // folded away after storing
    // The same word again, from a page not learned.
    f.FormKeyDown(34);
    f.FormKeyDown(33);
    globals().PageTags[3][9] = 1;
    for (auto a : c.answers) answer(a);
    lexor::test::testServices().messages->shown.clear();
    panel.pnCardBox_Click(2);
    EXPECT_EQ(cards(2), c.cardsAfter) << c.name;
    EXPECT_EQ(panel.pnCardNum[2]->text(), QStringLiteral("3-%1").arg(c.cardsAfter)) << c.name;
    // Only a card actually stored marks the page; answering No stores nothing and leaves the page
    // as it was.
    EXPECT_EQ(state(3) == corvex::PageBeingLearned, c.pageMarkedBySecond) << c.name;
    EXPECT_EQ(messagesShown().contains(QStringLiteral("该卡片盒里已经包含该单词了，还要再存入吗？")), c.noRepeat) << c.name;
    drop();
  }
}

TEST_F(CardBoxTest, OptionsAreStoredAtOnceAndWriteErrorsStillFold) {
  PageForm& f = openWithCards(false, true);
  CardBoxPanel& panel = *f.cardBox;
  // Each click is saved at once: MakeCardAutoHide goes from 1 to 0 and MakeCardNoRepeat from 0 to
  // 1.
  panel.ckSaveHide->click();
  EXPECT_EQ(GetUserSetting(QStringLiteral("MakeCardAutoHide"), QString()), QStringLiteral("0"));
  panel.ckNorepeat->click();
  EXPECT_EQ(GetUserSetting(QStringLiteral("MakeCardNoRepeat"), QString()), QStringLiteral("1"));
  panel.toggle();
  panel.pnCardBox_Click(0);
  EXPECT_FALSE(panel.piCardBox->isHidden());  // kept open without "存完隐藏"
  panel.ckSaveHide->click();
  // Without card.lib and with an empty card4, the store into box 4 fails; the panel still folds
  // because 存完隐藏 is ticked again.
  QFile::remove(QStringLiteral("card.lib"));
  QFile::remove(QStringLiteral("card4"));
  QFile(QStringLiteral("card4")).open(QIODevice::WriteOnly);  // a box file too short to take a card
  lexor::test::testServices().messages->shown.clear();
  panel.pnCardBox_Click(4);
  EXPECT_TRUE(panel.piCardBox->isHidden());
}

TEST_F(CardBoxTest, ListingABox) {
  PageForm& f = openWithCards(false, false);
  CardBoxPanel& panel = *f.cardBox;
  // A click on an empty box's counter only says that the box has no cards.
  panel.pnCardNum_Click(1);
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("这个卡片盒没有卡片。")});
  panel.pnCardBox_Click(1);
  // Right (39) moves to row 1, so page 3's words 21 and 22 both go into box 1.
  f.FormKeyDown(39);
  panel.pnCardBox_Click(1);
  QStringList listed;
  lexor::test::testServices().dialogs->dialogHandlers.push_back([&listed](QDialog& d) {
    auto& browse = static_cast<CardBrowseForm&>(d);
    for (int i = 0; i < browse.lsCardBox->count(); ++i) listed << browse.lsCardBox->item(i)->text();
    EXPECT_EQ(browse.lsCardBox->currentRow(), 1);
    // The answer is queued inside the handler because the delete-all question is asked while the
    // browser is open.
    lexor::test::testServices().messages->answers.push_back(lexor::MsgAnswer::Yes);
    browse.btDeleteAll->click();
    return int(QDialog::Accepted);
  });
  panel.pnCardNum_Click(1);
  EXPECT_EQ(listed, (QStringList{QStringLiteral("word0021"), QStringLiteral("word0022")}));
  EXPECT_EQ(globals().BrowseCardBox, 1);
  // After the box is emptied, its counter reads 2-0 and its file holds 40 zero bytes.
  EXPECT_EQ(panel.pnCardNum[1]->text(), QStringLiteral("2-0"));
  QFile box(QStringLiteral("card1"));
  ASSERT_TRUE(box.open(QIODevice::ReadOnly));
  EXPECT_EQ(box.readAll(), QByteArray(40, '\0'));
}

TEST_F(CardBoxTest, EnterInTheBoxBrowserDeletesNothing) {
  PageForm& f = openWithCards(false, false);
  f.cardBox->pnCardBox_Click(1);
  ASSERT_EQ(cards(1), 1);
  globals().BrowseCardBox = 1;
  // The Yes is queued so that a delete would go through if Enter ever asked; the checks then show
  // that Enter asked nothing.
  answer(lexor::MsgAnswer::Yes);  // were it asked, the question would be answered yes
  CardBrowseForm browse;
  browse.show();
  browse.lsCardBox->setFocus();
  for (QWidget* target : {static_cast<QWidget*>(browse.lsCardBox), static_cast<QWidget*>(&browse)}) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
  }
  EXPECT_TRUE(messagesShown().isEmpty());
  EXPECT_EQ(cards(1), 1);
  EXPECT_FALSE(browse.btDeleteAll->isDefault());
  EXPECT_EQ(browse.result(), int(QDialog::Rejected));  // Enter went back
}

// A group of -1..-1 means the whole book. Group 10..14 holds 30 words: four full pages of 7 make
// 28, plus 2 on the last page. The priority text tells book from group.
TEST_F(CardBoxTest, BatchCardsOfTheBookOrGroup) {
  struct Case {
    const char* name;
    int groupFirst, groupLast;
    std::function<int(QDialog&)> pick;
    int box;
    int cards;
    const char* priority;
  } cases[] = {
      {"whole book into box 3", -1, -1,
       [](QDialog& d) {
         static_cast<MakeCardsForm&>(d).lsCardBox->setCurrentRow(2);
         static_cast<MakeCardsForm&>(d).btOK->click();
         return int(QDialog::Accepted);
       },
       2, 100, "把本书所有单词制成卡片。"},
      {"group into the trash", 10, 14,
       [](QDialog& d) {
         auto& m = static_cast<MakeCardsForm&>(d);
         // Index 8 is the trash box, chosen here by a double-click instead of OK.
         m.lsCardBox->setCurrentRow(8);
         emit m.lsCardBox->itemDoubleClicked(m.lsCardBox->currentItem());
         return int(QDialog::Accepted);
       },
       8, 30, "将本分组所有单词制成卡片。"},
      {"closed: no cards", -1, -1, [](QDialog& d) { d.reject(); return int(QDialog::Rejected); }, 0, 0,
       "把本书所有单词制成卡片。"},
  };
  for (const auto& c : cases) {
    prepare(false, false);
    globals().GroupFirstPage = c.groupFirst;
    globals().GroupLastPage = c.groupLast;
    PageForm& g = open();
    QString priority;
    lexor::test::testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
      priority = static_cast<MakeCardsForm&>(d).pnPriority->text();
      EXPECT_EQ(globals().MakeCardsBox, -1);
      return c.pick(d);
    });
    g.Toolbar1_ButtonClick(QStringLiteral("BatCard"));
    EXPECT_EQ(priority, QString::fromUtf8(c.priority)) << c.name;
    // A negative count from an untouched box is taken as 0.
    EXPECT_EQ(std::max(cards(c.box), 0), c.cards) << c.name;
    drop();
  }
}

TEST_F(CardBoxTest, DroppedWordsAreStoredAsClicksStoreThem) {
  // Runs the shared drop table on this window, whose panel folds after storing.
  expectDropsStoreAsClicks({"page learning",
                            [this]() -> CardBoxPanel& {
                              prepare(false, true);
                              return *open().cardBox;
                            },
                            [this] { drop(); }, true});
}

}  // namespace
}  // namespace lexmain::test
