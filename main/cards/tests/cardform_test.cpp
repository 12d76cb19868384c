/*
 * Tests the card window end to end against real box files in the fixture's folder. The tests cover
 * loading, opening and closing boxes through the chooser, moves between piles and boxes, turning
 * cards, search, sound, the print paths, the pile menu, the box icons, drag and drop, the start-up
 * dialogs and the main window's command. The two small dialogs are also tested on their own. The
 * scripted dialog service records each exec'd dialog's object name and hands the dialog to the
 * next queued handler, which sets its controls and returns a result. With no handler queued, the
 * dialog counts as closed. Message answers are queued the same way.
 */
#include "main/cards/cardform.h"
#include "main/cards/cardscommands.h"
#include "main/cards/printhowmuchcardsform.h"
#include "main/cards/selectboxform.h"
#include "main/cards/tests/cardfixture.h"
#include "main/learning/cardbrowseform.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"

#include <algorithm>
#include <QAction>
#include <functional>
#include <QScreen>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <memory>

namespace lexmain::test {

namespace {

using Handler = std::function<int(QDialog&)>;

// Handler for the box chooser: selects the row and clicks OK in code, which sets OpenCardBox as a
// user's choice would. The reference dynamic_cast throws std::bad_cast if a different dialog comes
// first.
Handler chooseBox(int box) {
  return [box](QDialog& d) {
    auto& chooser = dynamic_cast<SelectBoxForm&>(d);
    chooser.lsCardBox->setCurrentRow(box);
    chooser.btOK_Click();
    return int(QDialog::Accepted);
  };
}

// Reads a file as GBK text; a missing file reads as empty, so the startsWith checks fail instead
// of crashing.
QString fileText(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return lexor::fromGbk(f.readAll().toStdString());
}

class CardFormTest : public CardFixture {
 protected:
  // The window is destroyed before the area commands are cleared and the fixture closes the
  // libraries and resets globals.
  void TearDown() override {
    form.reset();
    clearAreaCommands();
    CardFixture::TearDown();
  }
  CardForm& load() {
    // The same preconditions openCardWindow sets: StudyMode 3 and FormLoadOk cleared, so the
    // constructor's outcome can be read back from FormLoadOk.
    globals().StudyMode = 3;
    globals().FormLoadOk = 0;
    form = std::make_unique<CardForm>();
    // Stopped so that the start-up dialogs do not fire on their own; tests that want them call
    // Timer1_Timer directly.
    form->Timer1.stop();
    return *form;
  }
  // Loads the window and opens a box through the chooser.
  CardForm& loadAndOpen(int box) {
    load();
    dialogs().dialogHandlers.push_back(chooseBox(box));
    form->ToolbarClick(QStringLiteral("OpenBox"));
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
    // reference.
    EXPECT_TRUE(form->boxIsOpen());
    return *form;
  }
  QAction* button(const char* key) { return form->ToolbarBrowse->findChild<QAction*>(QString::fromLatin1(key)); }
  static lexor::test::ScriptedDialogs& dialogs() { return *lexor::test::testServices().dialogs; }
  static lexor::test::ScriptedMessages& messages() { return *lexor::test::testServices().messages; }
  static void answer(lexor::MsgAnswer a) { lexor::test::testServices().messages->answers.push_back(a); }
  // A press and release at the same point with no move between them, which DragControl treats as a
  // drop onto the widget itself.
  static void click(QWidget& w) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
  }
  void moveMainCardTo(int pile) {
    // Moves the main pile's current card to a temporary pile. Pile number p shows its count in
    // pnTmpTotal[p - 1], as the checks below show.
    form->applyOutcome(form->piles().dropOnTmpCard(DragItem{DragKind::ThickCard, 0}, pile));
  }

  std::unique_ptr<CardForm> form;
};

TEST_F(CardFormTest, LoadNeedsTheCardLibrary) {
  // Without card.lib the constructor leaves FormLoadOk at 0 and shows a single message.
  QFile::remove(QStringLiteral("card.lib"));
  load();
  EXPECT_EQ(globals().FormLoadOk, 0);
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("卡片库文件打开错误.")});
}

TEST_F(CardFormTest, OpeningAndClosingABoxFromTheToolbar) {
  makeCards({0, 0, 3});
  // Rewriting box 2 with saved position 1 makes the opened pile start at its second card: pnRemain
  // reads " 2 / 3" and the 0-based slider reads 1 of a maximum of 2.
  put(2, read(2).cards, 1);
  load();
  EXPECT_EQ(globals().FormLoadOk, 1);
  // A label reads box number plus one, a dash, then the card count: box 2 with 3 cards gives
  // "3-3".
  EXPECT_EQ(form->Label2[2]->text(), QStringLiteral("3-3"));
  EXPECT_EQ(form->Label2[8]->text(), QStringLiteral("垃圾桶"));
  EXPECT_FALSE(button("Print")->isEnabled());

  form->ToolbarClick(QStringLiteral("OpenBox"));  // the chooser is closed
  EXPECT_EQ(dialogs().execed, QStringList{QStringLiteral("SelectBoxForm")});
  EXPECT_FALSE(form->boxIsOpen());

  dialogs().dialogHandlers.push_back(chooseBox(2));
  form->ToolbarClick(QStringLiteral("OpenBox"));
  ASSERT_TRUE(form->boxIsOpen());
  EXPECT_EQ(button("OpenBox")->text(), QStringLiteral("关闭卡片盒"));
  EXPECT_TRUE(button("Print")->isEnabled());
  EXPECT_FALSE(button("SaveNote")->isEnabled()) << "no notebook dialog to save into";
  EXPECT_TRUE(form->Label2[2]->styleSheet().contains(QStringLiteral("#FF0000")));
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 2 / 3"));
  EXPECT_EQ(form->hsCard->maximum(), 2);
  EXPECT_EQ(form->hsCard->value(), 1);
  EXPECT_TRUE(form->Picture2->isVisibleTo(form.get()));
  EXPECT_FALSE(form->Picture1[0]->isVisibleTo(form.get()));
  EXPECT_TRUE(form->lbSearch->isVisibleTo(form.get()));
  // While a box is open, icon 4, which is not the open box, cannot start a drag; closing the box
  // restores it below.
  EXPECT_FALSE(form->imgBox[4]->dragEnabled);

  form->hsCard->setValue(2);  // leafing
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 3 / 3"));
  // After the third of three cards moves out, the main pile shows " 1 / 2".
  moveMainCardTo(3);
  EXPECT_EQ(form->pnTmpTotal[2]->text(), QStringLiteral(" 1 / 1"));
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 1 / 2"));

  const Ids before = read(2).cards;
  form->ToolbarClick(QStringLiteral("OpenBox"));
  EXPECT_FALSE(form->boxIsOpen());
  EXPECT_EQ(button("OpenBox")->text(), QStringLiteral("打开卡片盒"));
  EXPECT_FALSE(button("Print")->isEnabled());
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral("0"));
  EXPECT_EQ(form->pnTmpTotal[2]->text(), QStringLiteral("0"));
  EXPECT_TRUE(form->imgBox[4]->dragEnabled);
  // Closing writes the three cards back in their file order with saved position 0, the temporarily
  // piled card included.
  EXPECT_EQ(read(2), box({before[0], before[1], before[2]}, 0));
}

// Other programs drop cards into boxes while the window is open; the icons'
// counts follow the files whenever a box opens or closes.
TEST_F(CardFormTest, BoxCountsAreReadAgainWhenABoxOpensOrCloses) {
  makeCards({2, 0, 1});
  load();
  ASSERT_EQ(form->Label2[0]->text(), QStringLiteral("1-2"));
  ASSERT_EQ(form->Label2[2]->text(), QStringLiteral("3-1"));
  // Each step adds cards to boxes 0 and 2 behind the window's back, then toggles the open box. Box
  // 0 goes 2+3=5, then 6; box 2 goes 1+1=2, then 4.
  struct Step {
    const char* what;
    int addTo0, addTo2;
    const char* label0;
    const char* label2;
  } steps[] = {
      {"opening box 1", 3, 1, "1-5", "3-2"},
      {"closing box 1", 1, 2, "1-6", "3-4"},
  };
  // Each batch starts 100 ids past the previous one, so no two batches share an id.
  int made = 5000;
  for (const Step& s : steps) {
    put(0, concat({read(0).cards, ids(s.addTo0, made)}));
    made += 100;
    put(2, concat({read(2).cards, ids(s.addTo2, made)}));
    made += 100;
    if (form->boxIsOpen()) {
      form->ToolbarClick(QStringLiteral("OpenBox"));
      ASSERT_FALSE(form->boxIsOpen()) << s.what;
    } else {
      dialogs().dialogHandlers.push_back(chooseBox(0));
      form->ToolbarClick(QStringLiteral("OpenBox"));
      ASSERT_TRUE(form->boxIsOpen()) << s.what;
      // Box 0's two original cards plus the three just added.
      EXPECT_EQ(form->piles().pile(0).count(), 5) << s.what;
    }
    EXPECT_EQ(form->Label2[0]->text(), QString::fromLatin1(s.label0)) << s.what;
    EXPECT_EQ(form->Label2[2]->text(), QString::fromLatin1(s.label2)) << s.what;
  }
}

TEST_F(CardFormTest, LeavingClosesTheBoxAndGivesTheTitleBack) {
  makeCards({4});
  // The book title must survive the window; it is checked again after closing.
  globals().CurBookTitle = QStringLiteral("四级词汇");
  loadAndOpen(0);
  // usingcard reads yes while a box is open and no after the window has closed.
  EXPECT_EQ(GetUserSetting(QStringLiteral("usingcard"), QString()), QStringLiteral("yes"));
  const Ids cards = read(0).cards;
  // Leafs to the second card and sends it to temporary pile 1. The current card is then cards[2],
  // which the box drop sends to box 5. On close, box 0 holds cards[0], cards[3], then the piled
  // cards[1].
  form->piles().leafTo(0, 1);
  moveMainCardTo(1);
  form->applyOutcome(form->piles().dropOnBox(DragItem{DragKind::ThickCard, 0}, 5));
  form->show();
  // The move is saved at once in both boxes: a crash before the box closes
  // cannot leave the card in both.
  const Ids moved = read(0).cards;
  EXPECT_EQ(std::count(moved.begin(), moved.end(), cards[2]), 0);
  EXPECT_EQ(read(5).cards.back(), cards[2]);

  // The atomic writer now fails after 10 bytes, so writing the box on close fails and close() is
  // refused.
  lexor::AtomicFile::setFailAfterBytesForTesting(10);
  EXPECT_FALSE(form->close()) << "a box that cannot be written keeps the window";
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_TRUE(messagesShown().contains(QString::fromUtf8(kMsgCloseWrite)));
  EXPECT_TRUE(form->boxIsOpen());
  // The failed write leaves the file as the earlier move saved it.
  EXPECT_EQ(read(0).cards, moved);

  EXPECT_TRUE(form->close());
  EXPECT_EQ(read(0), box({cards[0], cards[3], cards[1]}, 1));
  EXPECT_EQ(read(5), box({cards[2]})) << "the card moved out is in one box only";
  EXPECT_EQ(globals().CurBookTitle, QStringLiteral("四级词汇"));
  EXPECT_EQ(GetUserSetting(QStringLiteral("usingcard"), QString()), QStringLiteral("no"));
}

TEST_F(CardFormTest, ClicksTurnCardsAndUpperCaseChangesWordSidesOnly) {
  makeCards({3});
  loadAndOpen(0);
  form->resize(form->size());
  const QImage word = form->Picture2->grab().toImage();
  // Upper case redraws the word side, so the grabbed image must differ.
  form->UppercaseClick(true);
  const QImage upper = form->Picture2->grab().toImage();
  EXPECT_NE(word, upper);
  click(*form->Picture2);
  EXPECT_EQ(form->piles().pile(0).side, 1);
  const QImage explainUpper = form->Picture2->grab().toImage();
  form->UppercaseClick(false);
  // On the explanation side, switching upper case off changes nothing drawn.
  EXPECT_EQ(form->Picture2->grab().toImage(), explainUpper);
  click(*form->Picture2);
  EXPECT_EQ(form->piles().pile(0).side, 0);
  EXPECT_EQ(form->Picture2->ownFont, QStringLiteral("宋体")) << "the explanation's font stays with the card";

  moveMainCardTo(2);
  // Picture1[1] shows temporary pile 2, which now holds the moved card; only that pile turns, and
  // the main pile stays on its word side.
  click(*form->Picture1[1]);
  EXPECT_EQ(form->piles().pile(2).side, 1);
  EXPECT_EQ(form->piles().pile(0).side, 0);
}

TEST_F(CardFormTest, SearchAndSound) {
  makeCards({4, 2});
  loadAndOpen(0);
  // Blanks around the search text are allowed. "n.2" matches the third card's meaning, so
  // SearchedWordIndex is 2 and pnRemain shows position 3.
  form->teSearch->setText(QStringLiteral("  n.2 "));
  emit form->teSearch->returnPressed();
  EXPECT_EQ(globals().SearchedWordIndex, 2);
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 3 / 4"));
  // After a hit the whole text, blanks included, is selected.
  EXPECT_EQ(form->teSearch->selectedText(), QStringLiteral("  n.2 "));
  // word0005 is one of box 1's cards, not the open box 0's, so it is not found and the position
  // stays at 3.
  form->teSearch->setText(QStringLiteral("word0005"));
  emit form->teSearch->returnPressed();
  EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("找不到这个词.")});
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 3 / 4"));

  globals().AudioReady = 1;  // no sound library: the word is synthesised
  globals().SoundFilesReady = 0;
  form->SoundClick(0);
  // The current card after the search is word0002, so that word is spoken.
  EXPECT_EQ(lexor::test::testServices().speech->spoken, QStringList{QStringLiteral("word0002")});
}

TEST_F(CardFormTest, PrintingAPileAsAWordList) {
  makeCards({5});
  loadAndOpen(0);
  // Moves the fourth card and then the first to pile 1, so the pile holds word0003 before word0000
  // and never word0001.
  form->piles().leafTo(0, 3);
  moveMainCardTo(1);
  form->piles().leafTo(0, 0);
  moveMainCardTo(1);
  // choosePile answers the pile question directly; 1 picks the first temporary pile, as chosenPile
  // confirms.
  form->choosePile = [](const QString&) { return 1; };
  // The layout chosen in the dialog, the file and what it must hold, the
  // pile's cards in pile order.
  // A pile proposes its own name, also while a notebook is the current content
  // and the last print was the notebook's.
  struct Case { int layout; const char* file; const char* start; bool notebookCurrent; } cases[] = {
      {3, "card0.txt", "word0003\r\nn.3\r\nword0000\r\nn.0\r\n", false}, {0, "card0.rtf", "{\\rtf", false},
      {0, "card0.rtf", "{\\rtf", true}};
  for (const auto& c : cases) {
    // ReviewNoteBookFlag -1 makes a notebook the current content, and PrintFileName holds a
    // notebook's name; the proposed file must still be card0.* in every case.
    globals().ReviewNoteBookFlag = c.notebookCurrent ? -1 : 0;
    globals().PrintFileName = QStringLiteral("我的生词本.rtf");
    dialogs().dialogHandlers.push_back([](QDialog& d) {
      auto& mode = dynamic_cast<PrintModeForm&>(d);
      mode.opCommon->setChecked(true);
      mode.btOk->click();
      return int(QDialog::Accepted);
    });
    dialogs().dialogHandlers.push_back([&c](QDialog& d) {
      auto& words = dynamic_cast<PrintWordForm&>(d);
      words.rbPrintArrange[c.layout]->setChecked(true);
      EXPECT_EQ(words.teFile->text(), QString::fromLatin1(c.file));
      words.btDone_Click();
      return int(QDialog::Accepted);
    });
    answer(lexor::MsgAnswer::No);  // no look at the file
    form->ToolbarClick(QStringLiteral("Print"));
    EXPECT_EQ(form->chosenPile(), 1);
    const QString text = fileText(QString::fromLatin1(c.file));
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.start))) << c.file;
    EXPECT_LT(text.indexOf(QStringLiteral("word0003")), text.indexOf(QStringLiteral("word0000"))) << c.file;
    EXPECT_FALSE(text.contains(QStringLiteral("word0001"))) << c.file;
  }
  // Every run answered No to viewing, so no file was opened.
  EXPECT_TRUE(lexor::test::testServices().opener->opened.isEmpty());
}

TEST_F(CardFormTest, RealCardsPrintTheFirstCardsOfTheMainPile) {
  makeCards({6});
  loadAndOpen(0);
  form->piles().leafTo(0, 3);
  form->choosePile = [](const QString&) { return 0; };
  const auto cardMode = [](QDialog& d) {
    auto& mode = dynamic_cast<PrintModeForm&>(d);
    mode.opCard->setChecked(true);
    mode.btOk->click();
    return int(QDialog::Accepted);
  };
  dialogs().dialogHandlers.push_back(cardMode);
  dialogs().dialogHandlers.push_back([](QDialog& d) {
    auto& howMany = dynamic_cast<PrintHowMuchCardsForm&>(d);
    EXPECT_EQ(howMany.teTotal->text(), QStringLiteral("4")) << "the current card's position";
    EXPECT_EQ(howMany.lbTotal->text(), QStringLiteral("主卡片堆共有 6 张卡片"));
    howMany.btCancel->click();
    return int(QDialog::Rejected);
  });
  form->ToolbarClick(QStringLiteral("Print"));
  // Cancel sets PrintCardCount to 0, so no file is written.
  EXPECT_FALSE(QFile::exists(QStringLiteral("../realcard.tmp"))) << "cancelled";

  dialogs().dialogHandlers.push_back(cardMode);
  dialogs().dialogHandlers.push_back([](QDialog& d) {
    auto& howMany = dynamic_cast<PrintHowMuchCardsForm&>(d);
    howMany.teTotal->setText(QStringLiteral("2"));
    howMany.btOK->click();
    return int(QDialog::Accepted);
  });
  form->ToolbarClick(QStringLiteral("Print"));
  // In the program folder, where the card printer reads it.
  const QString text = fileText(QStringLiteral("../realcard.tmp"));
  // A count of 2 prints the first two cards of the main pile, not cards from the current one at
  // position 4.
  EXPECT_TRUE(text.startsWith(QStringLiteral("word0000\r\nword0001\r\n@@@@"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("word0003")));
  // Nothing is written beside the box files; the file goes only to the parent folder.
  EXPECT_FALSE(QFile::exists(QStringLiteral("realcard.tmp")));
  EXPECT_EQ(lexor::test::testServices().processes->calls.size(), 1u) << "the card printer starts";
  EXPECT_TRUE(messages().shown.empty());

  // A card printer that cannot start is said so.
  lexor::test::testServices().processes->canStart = false;
  dialogs().dialogHandlers.push_back(cardMode);
  dialogs().dialogHandlers.push_back([](QDialog& d) {
    // OK with the proposed count left as it is.
    dynamic_cast<PrintHowMuchCardsForm&>(d).btOK->click();
    return int(QDialog::Accepted);
  });
  form->ToolbarClick(QStringLiteral("Print"));
  EXPECT_EQ(messages().texts(), QStringList{cannotStartMessage(QStringLiteral("prtcrd.exe"))});
}

// The three print dialogs open centred on the screen at the size they show.
TEST_F(CardFormTest, PrintDialogsOpenCentred) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
  } cases[] = {
      {"mode", [] { return std::make_unique<PrintModeForm>(); }},
      {"word list", [] { return std::make_unique<PrintWordForm>(); }},
      {"cards", [] { return std::make_unique<PrintHowMuchCardsForm>(); }},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QDialog> d = c.make();
    d->show();
    const QPoint screen = d->screen()->geometry().center();
    const QPoint centre = d->geometry().center();
    // A tolerance of 16 pixels, measured as Manhattan length, allows for window frames and
    // rounding.
    EXPECT_LE((centre - screen).manhattanLength(), 16) << c.name;
    d->close();
  }
}

TEST_F(CardFormTest, PileMenuOffersOnlyPilesWithCards) {
  makeCards({2});
  loadAndOpen(0);
  // Only temporary pile 2 holds a card, so the menu should enable the main pile and muTmp[1] but
  // not muTmp[0].
  moveMainCardTo(2);
  bool asked = false;
  form->choosePile = [&](const QString& key) {
    asked = true;
    EXPECT_EQ(key, QStringLiteral("Print"));
    EXPECT_TRUE(form->muMain->isEnabled());
    EXPECT_FALSE(form->muTmp[0]->isEnabled());
    EXPECT_TRUE(form->muTmp[1]->isEnabled());
    return 1;  // a disabled item cannot be chosen
  };
  form->ToolbarClick(QStringLiteral("Print"));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(dialogs().execed == QStringList{QStringLiteral("SelectBoxForm")});
  // Choosing the empty pile 1 runs no print dialog and leaves chosenPile at -1; the only exec'd
  // dialog is the chooser from loadAndOpen.
  EXPECT_EQ(form->chosenPile(), -1);
}

TEST_F(CardFormTest, SavingAPileForTheNotebookDialog) {
  makeCards({3});
  int runs = 0;
  // SaveNote runs whatever is registered under SaveToNoteForm; with nothing registered the button
  // stays disabled, as the toolbar test checks.
  registerAreaCommand(QStringLiteral("SaveToNoteForm"), [&] { ++runs; });
  loadAndOpen(0);
  EXPECT_TRUE(button("SaveNote")->isEnabled());
  form->choosePile = [](const QString&) { return 0; };
  form->ToolbarClick(QStringLiteral("SaveNote"));
  EXPECT_EQ(runs, 1);
  // Each card is written as its word and then its meaning, each line ending in CRLF.
  EXPECT_EQ(fileText(QStringLiteral("bpstmpz.bbt")),
            QStringLiteral("word0000\r\nn.0\r\nword0001\r\nn.1\r\nword0002\r\nn.2\r\n"));
}

TEST_F(CardFormTest, BoxIconsBrowseAndEmptyTheTrash) {
  makeCards({0, 2, 0, 0, 0, 0, 0, 0, 2});
  load();
  // Clicking an empty box's icon opens no browser.
  click(*form->imgBox[3]);  // empty: nothing
  EXPECT_TRUE(dialogs().execed.isEmpty());
  dialogs().dialogHandlers.push_back([](QDialog& d) {
    auto& browser = dynamic_cast<CardBrowseForm&>(d);
    EXPECT_EQ(browser.lsCardBox->count(), 2);
    // Delete-all asks first; the Yes queued before the click confirms it.
    browser.btDeleteAll_Click();
    return int(QDialog::Accepted);
  });
  answer(lexor::MsgAnswer::Yes);
  click(*form->imgBox[1]);
  EXPECT_EQ(dialogs().execed, QStringList{QStringLiteral("CardBrowseForm")});
  // The label is read again after the browser closes: box 1 now has 0 cards.
  EXPECT_EQ(form->Label2[1]->text(), QStringLiteral("2-0"));

  answer(lexor::MsgAnswer::No);
  // Emptying the trash asks first; No leaves both of its cards.
  form->imgBox[8]->doubleClicked();
  EXPECT_EQ(read(8).cards.size(), 2u) << "No changes nothing";
  answer(lexor::MsgAnswer::Yes);
  form->imgBox[8]->doubleClicked();
  EXPECT_EQ(read(8), box({}));
  // After the browser's delete and the emptied trash, card.lib's text is just "$".
  EXPECT_EQ(fileText(QStringLiteral("card.lib")), QStringLiteral("$"));
}

TEST_F(CardFormTest, DraggingOverBoxIconsLightsThemUpAndDrops) {
  makeCards({3});
  loadAndOpen(0);
  // Each helper sends a synthetic event straight to the widget; enter reports whether the widget
  // accepted it.
  const auto enter = [](QWidget& target, DragItem item) {
    // The test owns the mime data, since no QDrag is created to take it.
    std::unique_ptr<QMimeData> mime(dragMime(item));
    QDragEnterEvent e(QPoint(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &e);
    return e.isAccepted();
  };
  const auto leave = [](QWidget& target) {
    QDragLeaveEvent e;
    QApplication::sendEvent(&target, &e);
  };
  const auto drop = [](QWidget& target, DragItem item) {
    std::unique_ptr<QMimeData> mime(dragMime(item));
    QDropEvent e(QPointF(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &e);
  };
  // As Qt delivers them: a drop goes to the widget that took the drag's enter.
  const DragItem card{DragKind::ThickCard, 0};
  const QImage dark = form->imgBox[4]->pixmap().toImage();
  EXPECT_TRUE(enter(*form->imgBox[4], card));
  EXPECT_TRUE(form->imgBox[4]->lit());
  EXPECT_NE(form->imgBox[4]->pixmap().toImage(), dark);
  leave(*form->imgBox[4]);
  EXPECT_FALSE(form->imgBox[4]->lit());
  EXPECT_EQ(form->imgBox[4]->pixmap().toImage(), dark);

  // The open box refuses its own card and so stays dark.
  EXPECT_FALSE(enter(*form->imgBox[0], card)) << "the open box";
  EXPECT_FALSE(form->imgBox[0]->lit());
  // The main card's picture refuses a card coming from a temporary pile.
  EXPECT_FALSE(enter(*form->Picture2, DragItem{DragKind::ThinCard, 1})) << "a temporary card onto the main card";

  EXPECT_TRUE(enter(*form->imgBox[8], card));
  EXPECT_TRUE(form->imgBox[8]->lit());
  const Ids cards = read(0).cards;
  drop(*form->imgBox[8], card);
  EXPECT_FALSE(form->imgBox[8]->lit()) << "a drop puts the resting picture back";
  // The drop on the trash is saved at once: box 8 holds the first card, and the main pile drops to
  // two cards.
  EXPECT_EQ(read(8), box({cards[0]}));
  EXPECT_EQ(form->pnRemain->text(), QStringLiteral(" 1 / 2"));

  EXPECT_TRUE(enter(*form->lbTmpCardName[0], card));
  drop(*form->lbTmpCardName[0], card);
  EXPECT_EQ(form->pnTmpTotal[0]->text(), QStringLiteral(" 1 / 1"));  // the main pile's format
  EXPECT_TRUE(form->Picture1[0]->isVisibleTo(form.get()));
}

TEST_F(CardFormTest, StartUpShowsTheChooserThenTheTips) {
  // No saved setting behaves like "1": the tips follow the chooser with their checkbox ticked. "0"
  // suppresses them.
  struct Case { const char* setting; bool tips; } cases[] = {{nullptr, true}, {"1", true}, {"0", false}};
  for (const auto& c : cases) {
    if (c.setting) SaveUserSetting(QStringLiteral("HintCards"), QString::fromLatin1(c.setting));
    dialogs().execed.clear();
    load();
    bool ticked = false;
    // The chooser is rejected, yet the tips still follow it when enabled.
    dialogs().dialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    dialogs().dialogHandlers.push_back([&](QDialog& d) {
      ticked = dynamic_cast<HintForm&>(d).ckDispNextTime->isChecked();
      return int(QDialog::Accepted);
    });
    form->Timer1_Timer();
    QStringList expected{QStringLiteral("SelectBoxForm")};
    if (c.tips) expected << QStringLiteral("HintForm");
    EXPECT_EQ(dialogs().execed, expected) << (c.setting ? c.setting : "none");
    EXPECT_EQ(ticked, c.tips);
    dialogs().dialogHandlers.clear();
    form.reset();
  }
  load();
  bool ticked = true;
  dialogs().dialogHandlers.push_back([&](QDialog& d) {
    ticked = dynamic_cast<HintForm&>(d).ckDispNextTime->isChecked();
    return int(QDialog::Accepted);
  });
  form->ToolbarClick(QStringLiteral("Help"));
  EXPECT_FALSE(ticked) << "the Help button shows the tips with the box clear";
}

TEST_F(CardFormTest, TheMainWindowsCardCommandOpensTheWindow) {
  makeCards({1});
  registerCardsCommands();
  // Runs the registered LearnCards command, which builds and shows the window.
  ASSERT_TRUE(runAreaCommand(QStringLiteral("LearnCards")));
  CardForm* opened = openCardWindow();  // a second command brings the same window forward
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->isVisible());
  EXPECT_EQ(globals().StudyMode, 3);
  opened->Timer1.stop();
  // WA_DeleteOnClose only queues the deletion; sending the DeferredDelete events runs it, which
  // clears the window slot for later tests.
  opened->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SelectBoxFormTest, ShowsCountsAndReturnsTheChoice) {
  lexor::test::TempCwd cwd;
  resetGlobals();
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  ASSERT_EQ(corvex::vcWriteCardFile(ids(5), 4, 0), 0);
  // Box 6 has no file, yet it is still listed and counts as 0.
  QFile::remove(QStringLiteral("card6"));
  globals().StudyMode = 3;
  QWidget window;
  {
    SelectBoxForm chooser(&window);
    // The chooser has no parent, so it stays enabled while the window it was given is disabled.
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(chooser.isEnabled());
    EXPECT_EQ(chooser.lsCardBox->count(), 9);
    EXPECT_EQ(chooser.lsCardBox->item(8)->text(), QStringLiteral("垃圾桶"));
    // Box 4 holds five cards, box 0 has an empty file and box 6 has none.
    struct Case { int row; const char* total; } cases[] = {{4, " 5"}, {0, "0"}, {6, "0"}};
    for (const auto& c : cases) {
      chooser.lsCardBox->setCurrentRow(c.row);
      EXPECT_EQ(chooser.pnTotal->text(), QString::fromLatin1(c.total)) << c.row;
    }
    EXPECT_EQ(globals().OpenCardBox, -1);
    EXPECT_EQ(globals().SelectBoxCancelled, -1);
    emit chooser.lsCardBox->itemDoubleClicked(chooser.lsCardBox->item(6));
    EXPECT_EQ(globals().OpenCardBox, 6) << "a missing box can be chosen";
    EXPECT_EQ(globals().SelectBoxCancelled, 0);
  }
  // Leaving the scope destroys the chooser, whose destructor enables the window again.
  EXPECT_TRUE(window.isEnabled());
  SelectBoxForm again(&window);
  again.btCancel_Click();
  EXPECT_EQ(globals().OpenCardBox, -1);
  EXPECT_EQ(globals().SelectBoxCancelled, -1);
}

TEST(PrintHowMuchCardsFormTest, AcceptsOnlyCountsOfTheMainPile) {
  resetGlobals();
  globals().MainPileCount = 120;
  // The cases cover the bounds of 1..120, a leading blank, trailing junk, halves rounding to even,
  // a negative count, and ckAll overriding an out-of-range text.
  struct Case { const char* text; bool all; int count; } cases[] = {
      {"0", false, 0},    {"121", false, 0}, {"1", false, 1},   {"120", false, 120}, {" 37", false, 37},
      {"12ab", false, 12}, {"ab", false, 0},  {"2.5", false, 2}, {"3.5", false, 4},   {"-3", false, 0},
      {"9999", true, 120},
  };
  for (const auto& c : cases) {
    lexor::test::testServices().messages->shown.clear();
    PrintHowMuchCardsForm form;
    form.teTotal->setText(QString::fromLatin1(c.text));
    form.ckAll->setChecked(c.all);
    form.btOK_Click();
    EXPECT_EQ(globals().PrintCardCount, c.count) << c.text;
    EXPECT_EQ(form.result() == QDialog::Accepted, c.count > 0) << c.text;
    // Each rejected count shows exactly one message and leaves the dialog unaccepted.
    EXPECT_EQ(lexor::test::testServices().messages->texts().size(), c.count > 0 ? 0 : 1) << c.text;
  }
  PrintHowMuchCardsForm form;
  form.teTotal->setText(QStringLiteral("5"));
  form.btCancel_Click();
  EXPECT_EQ(globals().PrintCardCount, 0);

  globals().MainPileCount = 3846;
  PrintHowMuchCardsForm large;
  // 3846 has four digits, exactly the default limit, so it goes in whole and is accepted as the
  // full pile.
  large.propose(3846);
  EXPECT_EQ(large.teTotal->text(), QStringLiteral("3846")) << "a four-digit proposal is not cut";
  large.btOK_Click();
  EXPECT_EQ(globals().PrintCardCount, 3846);
}

}  // namespace

}  // namespace lexmain::test
