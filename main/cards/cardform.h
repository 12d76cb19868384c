#pragma once
// CardForm: the card window. One box at a time is open as the main pile;
// cards are leafed, turned, heard, searched, sorted into three temporary
// piles and into other boxes by drag and drop, and written back when the box
// closes. The piles and every move live in CardPiles; this window shows them
// and turns the mouse into its drop functions.
#include "main/cards/cardpiles.h"
#include "main/cards/cardwidgets.h"

#include <QTimer>
#include <QWidget>
#include <array>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace lexmain {

class CardForm final : public QWidget {
  Q_OBJECT
 public:
  // The load: opens card.lib; FormLoadOk is 1 only when it could be opened.
  explicit CardForm(QWidget* parent = nullptr);
  ~CardForm() override;

  QToolBar* ToolbarBrowse;
  QFrame* Picture4;  // box panel
  QFrame* Picture3;  // card area
  QLabel* lbHelp;
  std::array<BoxIcon*, 9> imgBox{};
  std::array<QLabel*, 9> Label2{};
  CardPicture* Picture2;                 // the main pile's card
  std::array<CardPicture*, 3> Picture1{};  // temporary piles 1 to 3
  std::array<QToolButton*, 4> imgSound{};     // 2: main pile; 0, 1, 3: temporary piles 1, 2, 3
  QLabel* lbMainPileCover;
  std::array<QLabel*, 3> lbTmpPileCover{};
  QLabel* lbMainPileName;
  std::array<DropLabel*, 3> lbTmpCardName{};
  QLabel* pnRemain;
  std::array<QLabel*, 3> pnTmpTotal{};
  QScrollBar* hsCard;
  std::array<QScrollBar*, 3> hsTmpCard{};
  QLabel* lbSearch;
  QLineEdit* teSearch;
  QMenu* muPrint;
  QAction* muMain;
  std::array<QAction*, 3> muTmp{};
  QTimer Timer1;

  CardPiles& piles() { return m_piles; }
  bool boxIsOpen() const { return m_piles.boxIsOpen(); }
  int chosenPile() const { return m_chosenPile; }

  // Toolbar commands, by button key.
  void ToolbarClick(const QString& key);
  void OpenBoxCommand();
  void SaveNoteCommand();
  void PrintCommand();
  void ShowCardHint();
  void Timer1_Timer();
  void UppercaseClick(bool pressed);
  void SearchMainPile();
  void SoundClick(int pile);
  // Writes a pile into the notebooks' transfer file.
  bool SavePileToNotebook(int pileNo);
  // Shows the outcome of a move: messages, beep, browser, labels, piles.
  void applyOutcome(const CardOutcome& out);
  // Redraws every pile and its counter, bar and visibility from the model.
  void showPiles();
  void rewriteBoxLabels();
  // The pile menu below a toolbar button: the chosen pile, -1 when dismissed.
  // Tests replace it to choose without a pop-up.
  std::function<int(const QString& key)> choosePile;
  void EmptyTrash();
  void BrowseBox(int box);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void buildPile(int p, int x, int y);
  bool CloseOpenBox();
  bool OpenChosenBox();
  int popUpPileMenu(const QString& key);
  void WritePilePrintFile(int pile);
  int WriteRealCardPile(int pile);
  CardPicture* cardOf(int p) const { return p == 0 ? Picture2 : Picture1[static_cast<std::size_t>(p - 1)]; }
  QScrollBar* barOf(int p) const { return p == 0 ? hsCard : hsTmpCard[static_cast<std::size_t>(p - 1)]; }
  QLabel* counterOf(int p) const { return p == 0 ? pnRemain : pnTmpTotal[static_cast<std::size_t>(p - 1)]; }
  QLabel* coverOf(int p) const { return p == 0 ? lbMainPileCover : lbTmpPileCover[static_cast<std::size_t>(p - 1)]; }
  void setBoxDrags();
  void unload();
  void preparePileMenu();

  CardPiles m_piles;
  bool m_libraryOpen = false;
  bool m_unloaded = false;
  int m_chosenPile = -1;
  QString m_titleBefore;  // the current content's title, given back at unload
};

}  // namespace lexmain
