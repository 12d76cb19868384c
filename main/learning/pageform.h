#pragma once
// PageForm: the window of first learning. It opens the current book (or one
// group of its pages), shows it seven words a page, lets the user change
// degrees, practise spelling and recall meanings, store words in card boxes,
// and writes the word and page tags back when it saves.
//
// The toolbar commands reach the window through PageToolbarHost; the
// word-detail panel (`detail`) sits in the lower area with its second pane in
// the left column, hears the current word, and keeps the note box. Keys typed
// into any control of the window pass the key table first, except while the
// note box has the focus.
#include "cardboxpanel.h"
#include "pageformwidgets.h"
#include "pagetoolbar.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollBar;
class QStatusBar;
class QToolBar;

namespace lexmain {
class MeaningScroll;
class WordDetailPanel;
}

namespace lexmain {

class PageForm final : public QWidget, public PageToolbarHost {
  Q_OBJECT
 public:
  explicit PageForm(QWidget* parent = nullptr);  // Form_Load
  ~PageForm() override;

  // True when a click on the key runs something; other buttons are disabled.
  static bool hasCommand(const QString& key);

  // ---- procedures other windows and commands call
  void DisplayPage() override;
  void MarkPageLearning();
  void SaveLearning();
  int LoadPageAndWordTags();
  void MakeCardsOfPages() override;
  void LearnWholeGroup();
  void ToggleSpelling() override;
  void ToggleRecall() override;

  // ---- what the toolbar commands and the search use
  QWidget* hostWindow() override { return this; }
  void SetSearchedWordToCurrent() override;
  int currentRow() const override { return CurRow; }
  bool askRange(const QString& caption, const QString& label, const QString& allCaption) override;
  void askCardBox(const QString& caption) override;
  void refreshCardCounts() override;
  void repaintRowWords() override;
  void repaintCurrentRow() override;
  void saveAndClose() override { ReturnToMain(); }
  void popupRecordMenu() override;
  void Toolbar1_ButtonClick(const QString& key);
  void ReturnToMain();
  // Runs the key table with a virtual-key code; true when the key was consumed.
  bool FormKeyDown(int vk);
  void SetRowDegree(int row, int degree);
  void DegreeUp(int row);
  void DegreeDown(int row);
  void ShowDegreeMenu(int row);
  void pnDegree_Click(int row);
  void piWord_MouseDown(int row, int button);
  void piMean_MouseDown(int row, int button);
  void piMean_MouseUp(int button);
  void Picture1_MouseDown(int row, int button);
  void hsPage_Change();
  void hsPage_Scroll(int value);
  void turnTo(int kind, bool forward);  // the page menus
  // Enter during spelling practice.
  void checkSpelling();
  void teWord_KeyDown(int vk);

  // The modal degree menu; tests replace it. Returns the chosen degree or -1.
  std::function<int(QMenu&)> degreeMenuRunner;

  // ---- controls
  QMenuBar* menuBar = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QAction* toolButton(const QString& key) const;
  std::array<PagePicture*, 7> piWord{};
  std::array<PagePicture*, 7> piMean{};
  std::array<PagePanel*, 7> pnDegree{};
  std::array<PagePicture*, 7> Picture1{};
  QScrollBar* hsPage = nullptr;
  QFrame* pnCurWord = nullptr;
  PagePicture* piCurWord = nullptr;
  PagePicture* piCurMean = nullptr;
  PagePicture* piCurPron = nullptr;
  PagePicture* piLongMean = nullptr;
  QWidget* detailPane() const { return m_detailPane; }
  WordDetailPanel* detail = nullptr;
  QWidget* lowerArea() const { return m_lowerArea; }
  QFrame* piSpell = nullptr;
  PagePicture* piTestMean = nullptr;
  MeaningScroll* piTestMeanScroll = nullptr;  // holds piTestMean; scrolls a meaning too long for it
  QLineEdit* teWord = nullptr;
  PagePicture* piContrast = nullptr;
  QLabel* imgWhat = nullptr;
  QLabel* imgRight = nullptr;
  QLabel* imgWrong = nullptr;
  QCheckBox* ckAutoInc = nullptr;
  CardBoxPanel* cardBox = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QString statusText(int panel) const;  // panels 1 to 4
  void setStatusText(int panel, const QString& text);
  QMenu* muTurnTo = nullptr;
  QMenu* muDegree = nullptr;

  // ---- window state
  int CurRow = 0;
  int LastRow = 0;
  int CurDetailTab = 1;
  int NoteHasFocus = 0;
  int NoteChanged = 0;
  QString CurWordText;
  int SpellingOn = 0;
  int SpellRow = 0;
  int SpellWrong = 0;
  int RecallOn = 0;
  int ToolRunActive = 0;
  int DegreeMenuOpen = 0;
  int ChosenDegree = -1;
  int DegreeMenuPending = 0;
  int LearningSaved = 0;
  int LongMeanPos = -1;
  std::vector<int> MeaningShown;
  std::array<int, 7> MeanWidth{};

 signals:
  void currentWordChanged(const QString& word, int tab);
  void nextDetailTab();
  void saveNoteRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  void buildMenus();
  void buildToolbar();
  void buildSpellPanel();
  bool loadBook();
  // The unload; false (nothing done) when the learner chose to stay and the
  // window may stay (a close, not the window's destruction).
  bool FormUnload(bool mayStay = false);
  void changeDegree(int row, int degree);
  bool degreeRowOk(int row) const;
  void repaintRow(int row);
  void repaintCurrent();
  void paintWord(int row, QPainter& p);
  void paintMean(int row, QPainter& p);
  void paintPron(int row, QPainter& p);
  void saveNoteIfChanged();
  void stepDetailTab();
  void setPage(int page);
  void askSpellRow();
  void showAskedMeaning();  // the spelling panel's meaning: that of row SpellRow
  void showSpellMark(QLabel* mark);
  void setPracticeButtons(bool on, const QStringList& keys);
  void speak(const QString& word);
  std::string wordAt(int pos) const;
  QColor degreeColour(int degree) const;
  int measureMeaning(int pos) const;
  // True while spelling practice keeps the word of the row off the screen.
  bool wordHidden(int row) const;
  // The detail panel shows the current row's word, leaving out what a
  // practice mode hides (the unanswered word, a hidden meaning).
  void refreshDetail();

  std::array<int, 7> m_offset{};
  QWidget* m_client = nullptr;
  QWidget* m_detailPane = nullptr;
  QWidget* m_lowerArea = nullptr;
  std::array<QLabel*, 4> m_status{};
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_hidMain = false;
  bool m_redLine = false;
  bool m_judging = false;  // an answer is being judged (its sound plays)
};

}  // namespace lexmain
