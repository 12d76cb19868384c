#pragma once
// RootForm: learning and reviewing a root or category book root by root. On
// the left the roots (learned ones marked "#" while learning), on the right
// the words of the current root seven a page within the main and temporary
// degree ranges; below the current word, its details and note; the card
// boxes and the degree ranges on panels that open over the root list.
//
// The opener sets RootFormMode (201 learn every root, 200 review the roots in
// RootList), presets FormLoadOk 0 and constructs the window, which is its
// load: library, root records, tags and index. Only a complete load sets
// FormLoadOk 1; a window that did not load writes nothing. The list rules,
// the key table and the save steps are in rootlogic.h.
#include "main/learning/pageformwidgets.h"
#include "main/learning/wordrowswindow.h"
#include "main/roots/rootlogic.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;

namespace lexmain {

class RootForm final : public QWidget, public WordRowsControls {
  Q_OBJECT
 public:
  explicit RootForm(QWidget* parent = nullptr);  // Form_Load
  ~RootForm() override;

  // Toolbar keys whose commands can run; the others stay disabled.
  static bool hasCommand(const QString& key);

  // ---- roots and the word list
  void addToRootList();
  void lsRoot_Click();
  void BuildRootWordList();
  void DisplayRootPage();
  void StampRootLearnDate();
  // Stamps only when the trigger is one that marks a root learned.
  void stampOn(RootTrigger trigger);
  void lsDegree_Click();  // a main-range list changed
  void lsTmp_Click();     // a temporary-range list changed

  // ---- rows, keys and degrees
  bool FormKeyDown(int vk);  // true when the key was consumed
  void ChooseDegree(int row, bool temporary);
  void SetRowDegree(int row, int degree);
  void StepRowDegree(int row, bool up);
  void piWord_MouseDown(int row, int button);
  void piMean_MouseDown(int row, int button) override;
  void piMean_MouseUp(int button) override;
  void Picture1_MouseDown(int row, int button) override;
  void pnDegree_Click(int row) override;
  void pnTmpDegree_Click(int row) override;
  void hsPage_Change();

  // ---- toolbar and learning actions
  void ToolbarReview_ButtonClick(const QString& key);
  void BrowseRoot();
  void ToggleMeaningRecall();
  void SpellRoot();
  void ListenRoot();
  void ContrastRoot();
  void muRecordTape_Click();
  void muRecordCD_click();
  void muRecordMp3_click();
  void exportList(bool toCd);
  void BatchCardsAction();
  void ModifyRowWord();
  void PrintRootList();
  int MakeListPrintFile();
  int MakeCardPrintFile();
  void ToResort(int nSeq);
  void SetUpperCase(bool pressed);

  // ---- saving and leaving
  void SaveNote();
  void SaveRootWork();
  void ReturnToMain();  // Return: save without a question, then close

  // The modal degree menu; tests replace it. The chosen degree or -1.
  std::function<int(QMenu&)> degreeMenuRunner;

  // ---- controls
  QMenu* muRecord = nullptr;
  QMenu* muDegree = nullptr;
  QLabel* lbCurrent = nullptr;
  QLabel* lbCurRoot = nullptr;
  QListWidget* lsRoot = nullptr;
  QString statusText(int panel) const;  // panels 1 to 3
  QColor wordColour(int row) const;

  // ---- window state
  std::vector<std::int32_t> TempDegrees;  // 100 + word number
  int RecallMode = 0;
  int DetailTab = 1;
  int ChosenDegree = -1;
  int MenuReArm = 0;
  int RangeLock = -1;
  int Saved = 0;
  int StartRoot = 0;
  int CurRootPos = 0;  // position of the current root in RootList
  int RootWordCount = 0;
  int RootFirstWord = 0;
  QString RootText;
  QString RootMeaning;
  QString CurWordText;
  int LongMeanPos = -1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  void buildToolbar();
  void buildRangePanel();
  bool Form_Load();
  // False when the learner took the closing back (Esc at the save question).
  bool FormUnload(bool mayStay = false);
  bool rangeStep(bool setSource);
  void runTool(const QString& command);
  void setStatusText(int panel, const QString& text);
  void setRanges(const ReviewRanges& r);
  void selectRoot(int pos);
  void showPage(int page);
  int wordCount() const;  // words with both an index entry and a tag
  QColor degreeColour(int degree) const;
  void setRecallButtons(bool enabled);

  bool m_learning = true;  // RootFormMode 201
  int m_tagCount = 0;
  std::array<QLabel*, 3> m_status{};
};

}  // namespace lexmain
