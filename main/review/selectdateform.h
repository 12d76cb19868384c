#pragma once
// SelectDateForm: the review-date dialog. Its load reads the current book's
// index and page tags and builds three source lists of learn dates (a month
// of the learner's record, the dates due today, the missed ones); the learner
// moves dates into the chosen list, previews any date, and OK records a review
// of every page of the chosen dates, writes the page tags at once and leaves
// the pages in ReviewPages. The review style dialog also drives it unseen
// (btRecommend_Click, btReviewAll_Click).
//
// Every way out other than a confirmed OK leaves ReviewCancelled at -1.
#include "reviewdates.h"

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace lexmain {

class SelectDateForm final : public QDialog {
  Q_OBJECT
 public:
  explicit SelectDateForm(QWidget* parent = nullptr);
  ~SelectDateForm() override;

  void FillMonthList();
  void FillRecommendList();
  void CountMissing();
  void PreviewDate(const QString& dateText, int pages);

  void btAdd_Click();
  void btAddRecommend_Click();
  void btAddAllRecommend_Click();
  void btAddMissing_Click();
  void btAddAllMissing_Click();
  void lsSrcDate_DblClick();
  void lsRecommend_DblClick();
  void lsMissing_DblClick();
  void btRemove_Click();
  void btClear_Click();
  void btHelp_Click();
  void btRecommend_Click();
  void btReviewAll_Click();
  void btOk_Click();
  void ckAllDays_Click();
  void UdYear_UpClick();
  void UdYear_DownClick();
  void udMonth_UpClick();
  void udMonth_DownClick();
  // One tick of the preview caption's blink: four ticks, ending dark red.
  void timerBlink_Timer();

  void done(int result) override;

  int shownYear() const { return m_year; }
  int shownMonth() const { return m_month; }
  const ChosenDates& chosen() const { return m_chosen; }

  // frRecord
  QGroupBox* frRecord = nullptr;
  QLabel* pnYear = nullptr;
  QToolButton* UdYearUp = nullptr;
  QToolButton* UdYearDown = nullptr;
  QLabel* pnMonth = nullptr;
  QToolButton* udMonthUp = nullptr;
  QToolButton* udMonthDown = nullptr;
  QListWidget* lsSrcDate = nullptr;
  QPushButton* btAdd = nullptr;
  // frRecommend
  QGroupBox* frRecommend = nullptr;
  QListWidget* lsRecommend = nullptr;
  QLabel* lbTotalRecommend = nullptr;
  QPushButton* btAddRecommend = nullptr;
  QPushButton* btAddAllRecommend = nullptr;
  // frMissing
  QGroupBox* frMissing = nullptr;
  QListWidget* lsMissing = nullptr;
  QLabel* lbTotalMissing = nullptr;
  QPushButton* btAddMissing = nullptr;
  QPushButton* btAddAllMissing = nullptr;
  // frToday
  QGroupBox* frToday = nullptr;
  QListWidget* lsDestDate = nullptr;
  QLabel* pnSelectedPages = nullptr;
  QPushButton* btRemove = nullptr;
  QPushButton* btClear = nullptr;
  // frPreviewDate
  QGroupBox* frPreviewDate = nullptr;
  QLabel* lbThisDay = nullptr;
  QListWidget* lsPreview = nullptr;
  QLabel* lbForgetDays = nullptr;
  std::array<QLabel*, 7> lbForgetDay{};
  // right column, foot and hidden controls
  QPushButton* btOk = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btRecommend = nullptr;
  QPushButton* btReviewAll = nullptr;
  QCheckBox* ckAllDays = nullptr;
  QLabel* lbHelp = nullptr;
  QTimer* timerBlink = nullptr;

 private:
  void buildLayout();
  bool load();
  void unload();
  void listClick(QListWidget* list, const std::vector<DateItem>& items);
  void applyAdd(AddTrigger trigger);
  void showChosen(int currentRow = -1);
  void showYearMonth();
  void paintPreviewCaption(bool visible);

  std::vector<corvex::PageTag> m_tags;  // pages, then the trailing record
  std::vector<DateItem> m_monthItems;
  std::vector<DateItem> m_recommendItems;
  std::vector<DateItem> m_missingItems;
  ChosenDates m_chosen;
  int m_year = 0;
  int m_month = 0;
  int m_today = 0;
  QString m_previewDate;
  int m_previewPages = 0;
  int m_blink = 0;
  bool m_libOpen = false;
  bool m_unloaded = false;
};

}  // namespace lexmain
