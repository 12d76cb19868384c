// The card window's commands: opening and closing a box, the tips, upper
// case, sound, search, browsing and emptying boxes, and the pile menu's
// saving and printing.
#include "engine/vcapi/vcapi.h"
#include "main/cards/cardform.h"
#include "main/cards/printhowmuchcardsform.h"
#include "main/cards/selectboxform.h"
#include "main/learning/cardbrowseform.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

namespace lexmain {

namespace {

// Shared by WritePilePrintFile and WriteRealCardPile when their writer returns -3.
constexpr char kMsgPrintFile[] = "打印文件生成错误.";

// Override cursors stack, so each busy(true) needs its own busy(false) on every return path.
void busy(bool on) {
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void warn(const char* text) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
}

// The cards a pile command works on: the whole pile, or for real cards of the
// main pile its first `count`.
std::vector<std::int32_t> pileCards(const CardPile& pile, int count = -1) {
  // Works on a copy of the pile. A count of -1, or one at or above the size, keeps every card; for
  // example, count 30 on a pile of 120 keeps the first 30.
  std::vector<std::int32_t> cards = pile.cards;
  if (count >= 0 && count < static_cast<int>(cards.size())) cards.resize(static_cast<std::size_t>(count));
  return cards;
}

// The setting defaults to "1", so hints stay on unless its leading count is 0.
bool hintsOn() { return leadingCount(GetUserSetting(QStringLiteral("HintCards"), QStringLiteral("1"))) != 0; }

}  // namespace

// Keys not listed here are ignored; Uppercase passes on the action's checked state after the
// click.
void CardForm::ToolbarClick(const QString& key) {
  if (key == QLatin1String("OpenBox")) OpenBoxCommand();
  else if (key == QLatin1String("Uppercase"))
    UppercaseClick(ToolbarBrowse->findChild<QAction*>(QStringLiteral("Uppercase"))->isChecked());
  else if (key == QLatin1String("SaveNote")) SaveNoteCommand();
  else if (key == QLatin1String("Print")) PrintCommand();
  else if (key == QLatin1String("Help")) ShowCardHint();
  else if (key == QLatin1String("Return")) close();
}

// Stopping first makes the timer fire once. The box chooser runs before the hint, and the hint's
// checkbox starts checked because hints are on.
void CardForm::Timer1_Timer() {
  Timer1.stop();
  OpenBoxCommand();
  if (!hintsOn()) return;
  globals().HintKind = 3;
  HintForm hint(this);
  hint.ckDispNextTime->setChecked(true);
  lexor::dialogs().exec(hint);
}

// Shown on request even when hints are off; the checkbox mirrors the current setting.
void CardForm::ShowCardHint() {
  globals().HintKind = 3;
  const bool on = hintsOn();
  HintForm hint(this);
  hint.ckDispNextTime->setChecked(on);
  lexor::dialogs().exec(hint);
}

// Toggles between closing and opening. A failed close returns with the box, its piles and the
// toolbar unchanged.
void CardForm::OpenBoxCommand() {
  if (boxIsOpen()) {
    if (!CloseOpenBox()) return;
    SetToolbarButtonCaption(*ToolbarBrowse, QStringLiteral("OpenBox"), QStringLiteral("打开卡片盒"));
    SetToolbarButtonEnabled(*ToolbarBrowse, QStringLiteral("SaveNote"), 0);
    SetToolbarButtonEnabled(*ToolbarBrowse, QStringLiteral("Print"), 0);
    lbSearch->show();
    rewriteBoxLabels();
    showPiles();
    return;
  }
  {
    SelectBoxForm chooser(this);
    lexor::dialogs().exec(chooser);
  }
  // A cancelled chooser leaves nothing open and the toolbar as it was.
  if (globals().SelectBoxCancelled != 0) return;
  if (!OpenChosenBox()) return;
  SetToolbarButtonCaption(*ToolbarBrowse, QStringLiteral("OpenBox"), QStringLiteral("关闭卡片盒"));
  lbSearch->show();
  // SaveNote is enabled only while the notebook area command exists.
  SetToolbarButtonEnabled(*ToolbarBrowse, QStringLiteral("SaveNote"), hasAreaCommand(QStringLiteral("SaveToNoteForm")));
  SetToolbarButtonEnabled(*ToolbarBrowse, QStringLiteral("Print"), 1);
}

bool CardForm::OpenChosenBox() {
  // The main card's font carries over: 宋体 after an explanation side was shown.
  const QString cardWordFont = Picture2->ownFont;
  Picture2->wordFont = cardWordFont;
  for (CardPicture* card : Picture1) card->wordFont = cardWordFont;
  busy(true);
  const CardOutcome out = m_piles.open(globals().OpenCardBox);
  busy(false);
  // The outcome's message is shown, and CardPiles::open has left no box open.
  if (!out.ok) {
    applyOutcome(out);
    return false;
  }
  // Red marks the open box; CloseOpenBox turns it green again.
  Label2[m_piles.openBox()]->setStyleSheet(QStringLiteral("color: #FF0000;"));
  // Other programs drop cards into boxes while the window is open: the
  // counts are read anew whenever a box opens or closes.
  rewriteBoxLabels();
  setBoxDrags();
  showPiles();
  return true;
}

bool CardForm::CloseOpenBox() {
  // Read before close(), which resets the open box to -1.
  const int box = m_piles.openBox();
  const CardOutcome out = m_piles.close();
  if (!out.ok) {
    // The box stays open with its piles, so nothing is lost; closing can be tried again.
    applyOutcome(out);
    return false;
  }
  // When nothing was open, close() succeeds with box -1, so no label is coloured.
  if (box >= 0) Label2[box]->setStyleSheet(QStringLiteral("color: #008000;"));
  rewriteBoxLabels();
  setBoxDrags();
  showPiles();
  return true;
}

void CardForm::UppercaseClick(bool pressed) {
  // -1 for pressed and 0 otherwise; all four cards repaint so they show the new flag.
  corvex::vcSetUpperCaseFlag(pressed ? -1 : 0);
  for (int p = 0; p <= kTmpPiles; ++p) (p == 0 ? Picture2 : Picture1[p - 1])->update();
}

void CardForm::SoundClick(int pile) {
  // current() is -1 for an empty pile, so an empty pile or a closed box stays silent.
  const std::int32_t card = m_piles.pile(pile).current();
  if (!boxIsOpen() || card < 0) return;
  std::string word;
  corvex::vcGetCardEnglishWord(card, word);
  SpeakWord(lexor::fromGbk(CutAtNul(word)));
}

void CardForm::SearchMainPile() {
  // Blank or whitespace-only input does nothing.
  const QString text = teSearch->text().trimmed();
  if (text.isEmpty()) return;
  auto& g = globals();
  // The found position is also left in the globals. leafTo shows that card word side up.
  g.SearchedWordIndex = m_piles.search(lexor::toGbk(text));
  if (g.SearchedWordIndex >= 0) {
    m_piles.leafTo(0, g.SearchedWordIndex);
    showPiles();
  } else {
    teSearch->selectAll();
    // On a miss the text stays selected, so typing replaces it.
    lexor::messages().show(QStringLiteral("找不到这个词."));
  }
  teSearch->selectAll();
}

void CardForm::BrowseBox(int box) {
  // Only boxes 0 to 7 can be browsed; the trash (8) is excluded.
  if (box < 0 || box >= kCardTrash) return;
  globals().BrowseCardBox = box;
  busy(true);
  // The browser loads while it is being constructed, under the wait cursor, and is shown only when
  // that load succeeded.
  CardBrowseForm browser(this);
  busy(false);
  if (browser.loaded()) lexor::dialogs().exec(browser);
  // The count label is rewritten whether or not the browser was shown.
  ShowCardBoxCount(*Label2[box], box);
}

void CardForm::EmptyTrash() {
  busy(true);
  // While a box is open, emptyTrash returns an empty outcome, so nothing is shown.
  const CardOutcome out = m_piles.emptyTrash();
  busy(false);
  applyOutcome(out);
}

void CardForm::preparePileMenu() {
  // Piles without cards get disabled entries, and no pile counts as chosen until the menu answers.
  m_chosenPile = -1;
  muMain->setEnabled(m_piles.pile(0).count() != 0);
  for (int k = 0; k < kTmpPiles; ++k) muTmp[k]->setEnabled(m_piles.pile(k + 1).count() != 0);
}

int CardForm::popUpPileMenu(const QString& key) {
  // The menu opens directly below the toolbar, at the button's left edge.
  const QPoint at(GetToolbarButtonLeft(*ToolbarBrowse, key), ToolbarBrowse->y() + ToolbarBrowse->height());
  // One menu serves both SaveNote and Print; a dismissal or any other action gives -1.
  QAction* chosen = muPrint->exec(mapToGlobal(at));
  if (chosen == muMain) return 0;
  for (int k = 0; k < kTmpPiles; ++k)
    if (chosen == muTmp[k]) return k + 1;
  return -1;
}

void CardForm::SaveNoteCommand() {
  // The notebook dialog belongs to another area; without it there is nothing to save into.
  if (!hasAreaCommand(QStringLiteral("SaveToNoteForm"))) return;
  preparePileMenu();
  const int chosen = choosePile(QStringLiteral("SaveNote"));
  // The enabled check is repeated because a replaced choosePile can return the number of an empty
  // pile.
  if (chosen < 0 || !(chosen == 0 ? muMain : muTmp[chosen - 1])->isEnabled()) return;
  m_chosenPile = chosen;
  // The notebook dialog reads the pile from the transfer file: without it
  // there is nothing to save.
  if (!SavePileToNotebook(chosen)) return;
  globals().SaveToNoteTag = QStringLiteral("FromCard");
  runAreaCommand(QStringLiteral("SaveToNoteForm"));
}

bool CardForm::SavePileToNotebook(int pileNo) {
  // Only piles 0 to 3 are valid.
  if (pileNo < 0 || pileNo > kTmpPiles) return false;
  busy(true);
  const int r = corvex::vcCreateCardPrintFile("bpstmpz.bbt", pileCards(m_piles.pile(pileNo)), corvex::PrintPlainText);
  busy(false);
  // Only -3 warns; any other negative result fails without a message.
  if (r == -3) warn("笔记本文件无法生成，也许磁盘空间不够.");
  return r >= 0;
}

void CardForm::PrintCommand() {
  preparePileMenu();
  const int chosen = choosePile(QStringLiteral("Print"));
  if (chosen < 0 || !(chosen == 0 ? muMain : muTmp[chosen - 1])->isEnabled()) return;
  m_chosenPile = chosen;
  auto& g = globals();
  // The -1 preset means a dialog closed without a choice matches neither branch.
  g.PrintMode = -1;
  {
    PrintModeForm mode(this);
    lexor::dialogs().exec(mode);
  }
  // Mode 0 is the word list. The file is written only when the dialog clears PrintCancelled to 0.
  if (g.PrintMode == 0) {
    g.PrintCancelled = -1;
    {
      PrintWordForm words(this, PrintWordForm::Source::CardPile);
      lexor::dialogs().exec(words);
    }
    if (g.PrintCancelled == 0) WritePilePrintFile(chosen);
  } else if (g.PrintMode == 1) {
    if (chosen == 0) {
      g.PrintCardCount = 0;
      PrintHowMuchCardsForm howMany(this);
      // Proposes the cards up to the current one; for example, index 29 proposes 30.
      howMany.propose(m_piles.pile(0).index + 1);
      lexor::dialogs().exec(howMany);
      if (g.PrintCardCount == 0) return;
    }
    // Temporary piles print whole without asking, and the printer starts only after a successful
    // write.
    if (WriteRealCardPile(chosen) != -1) StartCardPrinter();
  }
}

void CardForm::WritePilePrintFile(int pile) {
  const auto& g = globals();
  // An empty file name writes nothing.
  if (g.PrintFileName.isEmpty()) return;
  busy(true);
  const int r = corvex::vcCreateCardPrintFile(lexor::toGbk(g.PrintFileName), pileCards(m_piles.pile(pile)), g.PrintArrange);
  if (r == -3) {
    // The cursor is restored before the warning.
    busy(false);
    warn(kMsgPrintFile);
    return;
  }
  // When OpenInWordpad is -1, every message vcFindWordpad returns is shown.
  if (g.OpenInWordpad == -1)
    for (const QString& m : corvex::vcFindWordpad(lexor::toGbk(g.PrintFileName)).texts()) lexor::messages().show(m);
  busy(false);
}

int CardForm::WriteRealCardPile(int pile) {
  busy(true);
  // With PrintCardCount 30, the main pile prints its first 30 cards; -1 keeps a temporary pile
  // whole.
  const int count = pile == 0 ? globals().PrintCardCount : -1;
  const int r = corvex::vcCreateRealCardPrintFileFromCards(pileCards(m_piles.pile(pile), count));
  busy(false);
  // Only -3 counts as failure; every other result returns 0, which lets printing start.
  if (r == -3) {
    warn(kMsgPrintFile);
    return -1;
  }
  return 0;
}

}  // namespace lexmain
