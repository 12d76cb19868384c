#pragma once
// PageForm: the window of first learning. It opens the current book (or one
// group of its pages), shows it seven words a page, lets the user change
// degrees, practise spelling and recall meanings, store words in card boxes,
// and writes the word and page tags back when it saves.
//
// Hooks for the toolbar commands and the word-detail panel, which live in
// their own files: Toolbar1 carries one QAction per button key (objectName =
// key); a handler set with setToolbarHandler() gets every click first
// (Toolbar1_ButtonClick) and returns true when it ran the command. The
// word-detail panel goes into detailPane() (the left pane) and lowerArea();
// the window tells it the current word through currentWordChanged, asks it to
// step to the next tab on Space (nextDetailTab) and to save an edited note
// (saveNoteRequested, while NoteChanged is -1). Keys typed into any control
// of the window pass the key table first; the panel sets NoteHasFocus to -1
// while its note box has the focus.
#include "cardboxpanel.h"
#include "pageformwidgets.h"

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

class PageForm final : public QWidget {
  Q_OBJECT
 public:
  explicit PageForm(QWidget* parent = nullptr);  // Form_Load
  ~PageForm() override;

  using ToolbarHandler = std::function<bool(PageForm&, const QString& key)>;
  static void setToolbarHandler(ToolbarHandler handler);
  static const ToolbarHandler& toolbarHandlerRef();
  // True when a click on the key runs something (the window's own commands,
  // or any once a handler is set); other buttons are disabled.
  static bool hasCommand(const QString& key);

  // ---- procedures other windows and commands call
  void DisplayPage();
  void MarkPageLearning();
  void SaveLearning();
  int LoadPageAndWordTags();
  void MakeCardsOfPages();
  void LearnWholeGroup();
  void ToggleSpelling();
  void ToggleRecall();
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
  QWidget* lowerArea() const { return m_lowerArea; }
  QFrame* piSpell = nullptr;
  PagePicture* piTestMean = nullptr;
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
  void FormUnload();
  void changeDegree(int row, int degree);
  bool degreeRowOk(int row) const;
  void repaintRow(int row);
  void repaintCurrent();
  void paintWord(int row, QPainter& p);
  void paintMean(int row, QPainter& p);
  void paintPron(int row, QPainter& p);
  void saveNoteIfChanged();
  void setPage(int page);
  void askSpellRow();
  void showSpellMark(QLabel* mark);
  void setPracticeButtons(bool on, const QStringList& keys);
  void speak(const QString& word);
  std::string wordAt(int pos) const;
  QColor degreeColour(int degree) const;
  int measureMeaning(int pos) const;

  std::array<int, 7> m_offset{};
  QWidget* m_client = nullptr;
  QWidget* m_detailPane = nullptr;
  QWidget* m_lowerArea = nullptr;
  std::array<QLabel*, 4> m_status{};
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_hidMain = false;
  bool m_redLine = false;
};

}  // namespace lexmain
