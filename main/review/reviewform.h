#pragma once
// ReviewForm: the review window. It works through the review list seven
// words a page: main and temporary degrees, meaning recall, the current word
// with its details and note, deletion marks in a user notebook, and the save
// of the degrees (or the rebuild of the notebook) when it returns or closes.
//
// The opener sets the inputs in globals() (CurBookFile, ReviewNoteBookFlag,
// ReviewingWrongWords, ReviewPages or the roots, ...) and presets FormLoadOk
// 0; the constructor is the load and sets FormLoadOk 1 when the book's files
// were read. The list rules are in reviewlist.h, the key table in
// reviewkeys.h, the save decisions in reviewsave.h.
#include "main/learning/pageformwidgets.h"
#include "main/learning/wordrowswindow.h"
#include "main/review/reviewkeys.h"
#include "main/review/reviewlist.h"
#include "main/review/reviewsave.h"

#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;

namespace lexmain {

class ReviewForm final : public QDialog, public WordRowsControls {
  Q_OBJECT
 public:
  explicit ReviewForm(QWidget* parent = nullptr);  // the load
  ~ReviewForm() override;

  // Toolbar keys whose commands this window runs; the others stay disabled.
  static bool hasCommand(const QString& key);

  // ---- the list (reviewlist.h holds the rules)
  void BuildReviewList();
  void ToResort(int nSeq);
  void MakeCardsFromList();
  void lsDegreeMin_Click();
  void lsDegreeMax_Click();
  void lsTmp_Click();

  // ---- pages, keys and degrees
  void DisplayReviewPage();
  void hsPage_Change();
  void SetSearchedWordToCurrent();
  bool FormKeyDown(int vk);  // true when the key was consumed
  void RaiseRowDegree(int row);
  void LowerRowDegree(int row);
  void SetCurrentRowDegree(int row, int degree);
  void ChooseDegreeByMenu(int row, bool temporary);
  void ToggleThinkMean();
  void SetUppercase(bool pressed);
  void piWord_MouseDown(int row, int button, int x);
  void piMean_MouseDown(int row, int button) override;
  void piMean_MouseUp(int button) override;
  void Picture1_MouseDown(int row, int button) override;
  void pnDegree_Click(int row) override;
  void pnTmpDegree_Click(int row) override;
  void ToolbarReview_ButtonClick(const QString& key);
  void ToolbarReview_ButtonMenuClick(const QString& key);

  // ---- commands and launchers (reviewlaunchers.cpp)
  // The range dialog with these texts (none: as designed) after setting the
  // list source (none: unchanged); false when it was cancelled.
  bool RangeStep(const QString& source, const QString& caption = QString(), const QString& label = QString(),
                 const QString& allCaption = QString());
  void StartBrowsing();
  void StartSpelling();
  void StartListening();
  void StartClozeDrill();
  void StartFollowReading();
  void ModifyCurrentWord();
  void muPrint_Click();
  void MakeWordPrintFile();
  int MakeRealCardPrintFile();
  void muRecordTape_Click();
  void muRecordMp3_click();
  void muRecordCD_click();
  void muSaveToCardBox_Click();
  void muSaveToNote_Click();
  void muSearch_Click();
  void muType_Click();
  void muTidelex_Click();
  void muHelp_Click();
  void popupOthers();
  // How the Others menu pops up; tests replace it.
  std::function<void(QMenu&, QPoint)> otherMenuRunner;

  // ---- deletion, saving, closing
  void MarkCurrentWord();
  void MarkCurrentPage();
  void SelectDeleteWords();
  void SaveReview();
  void ReturnFromReview();
  // Saves the note box on the word it was written for; every command that
  // opens another window calls it first.
  void SaveNote();

  // The degree pop-up; tests replace it. The chosen degree or -1.
  std::function<int(QMenu&)> degreeMenuRunner;

  // ---- controls
  QMenuBar* menuBar = nullptr;
  QMenu* muOther = nullptr;
  QMenu* muDegree = nullptr;
  QMenu* muDeleteWord = nullptr;
  QAction* menuItem(const QString& name) const;
  QString statusText(int panel) const;  // panels 1 to 5
  QColor wordColour(int row) const;
  QColor degreeColour(int degree) const;

  // ---- window state
  std::vector<std::int32_t> TmpDegrees;   // 100 + word number
  std::vector<std::int32_t> DeleteMarks;  // word number
  int DeletionsPending = 0;
  int NotebookWordCount = 0;
  int Returning = 0;
  int ThinkMeanOn = 0;
  int ChosenDegree = -1;
  int DegreeMenuOpen = 0;
  int DetailKind = 1;
  int RangeUpdating = 0;
  QString CurWordText;
  int LongMeanPos = -1;
  SaveOutcome saveOutcome() const { return m_saveOutcome; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  void buildWindow();
  void buildMenus();
  void buildToolbar();
  void buildRangePanel();
  void buildCardBox();
  // Opens a window of another area over the chosen range; false when none.
  // Runs a window of another area over the chosen range; `overRows` places
  // it over the word rows, `hideDetails` covers the asked words meanwhile
  // (rows, current-word bar, detail panel: AskedWordsCover).
  bool runOverRange(const QString& form, bool hideWindow, bool overRows = false, bool hideDetails = false);
  void startSoundExport(bool toCd);
  bool Form_Load();
  // The unload; false (nothing done) when the learner chose to stay and the
  // window may stay (a close, not the window's destruction).
  bool FormUnload(bool mayStay = false);
  void setStatusText(int panel, const QString& text);
  void setRanges(const ReviewRanges& r);
  void showPage(int page);
  void stepDetailTab();
  void markRow(int row);
  int wordCount() const;  // words with both an index entry and a tag

  ReviewKind m_kind;
  ReviewSource m_source;
  SaveOutcome m_saveOutcome = SaveOutcome::NotSaved;
  int m_removed = 0;
  int m_openerWordCount = 0;
  QWidget* m_leftPane = nullptr;
  QWidget* m_lowerArea = nullptr;
  std::array<QLabel*, 5> m_status{};
};

}  // namespace lexmain
