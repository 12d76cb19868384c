#pragma once
// CSelectorDateRangeForm: the side programs' choice of pages by their learn
// dates. Three source lists (a month of first learnings, the dates due today,
// the dates with a missed review) feed the list of today's practice; a preview
// shows a date's words and its seven review days. OK turns the chosen dates
// into page numbers in SelPages, grouped by date in the chosen list's order.
// The dialog reads page records and writes none.
#include "engine/reviewdatelist.h"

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

namespace lexsel {

using corvex::reviewcal::AddTrigger;
using corvex::reviewcal::ChosenDates;
using corvex::reviewcal::DateItem;

class CSelectorDateRangeForm final : public QDialog {
  Q_OBJECT
 public:
  // Loading: reads the index and page file of SelBookFile and fills the
  // lists; sets SelDialogReady when some page was learned.
  explicit CSelectorDateRangeForm(QWidget* parent = nullptr);
  ~CSelectorDateRangeForm() override;

  void FillMonthDates();
  void FillRecommended();
  void CountMissing();
  void ShowDatePreview(const QString& dateText, int pageCount);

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
  void btReviewAll_Click();
  void btOk_Click();
  void btCancel_Click();
  void ckAllDays_Click();
  void UdYear_UpClick();
  void UdYear_DownClick();
  void udMonth_UpClick();
  void udMonth_DownClick();
  void timerBlink_Timer();

  int shownYear() const { return m_year; }
  int shownMonth() const { return m_month; }
  const ChosenDates& chosen() const { return m_chosen; }

  QGroupBox* frRecord = nullptr;
  QLabel* pnYear = nullptr;
  QToolButton* UdYearUp = nullptr;
  QToolButton* UdYearDown = nullptr;
  QLabel* pnMonth = nullptr;
  QToolButton* udMonthUp = nullptr;
  QToolButton* udMonthDown = nullptr;
  QPushButton* btAdd = nullptr;
  QListWidget* lsSrcDate = nullptr;
  QGroupBox* frRecommend = nullptr;
  QListWidget* lsRecommend = nullptr;
  QLabel* lbTotalRecommend = nullptr;
  QPushButton* btAddRecommend = nullptr;
  QPushButton* btAddAllRecommend = nullptr;
  QGroupBox* frMissing = nullptr;
  QListWidget* lsMissing = nullptr;
  QLabel* lbTotalMissing = nullptr;
  QPushButton* btAddMissing = nullptr;
  QPushButton* btAddAllMissing = nullptr;
  QGroupBox* frToday = nullptr;
  QListWidget* lsDestDate = nullptr;
  QLabel* pnSelectedPages = nullptr;
  QPushButton* btRemove = nullptr;
  QPushButton* btClear = nullptr;
  QGroupBox* frPreviewDate = nullptr;
  QLabel* lbThisDay = nullptr;
  QListWidget* lsPreview = nullptr;
  std::array<QLabel*, 7> lbForgetDay{};
  QPushButton* btReviewAll = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btCancel = nullptr;
  QLabel* lbHelp = nullptr;
  QCheckBox* ckAllDays = nullptr;
  QTimer* timerBlink = nullptr;

 protected:
  void reject() override;

 private:
  void buildLayout();
  bool load();
  void listClick(QListWidget* list, const std::vector<DateItem>& items);
  void applyAdd(AddTrigger trigger);
  void showChosen(int currentRow = -1);
  void showYearMonth();

  corvex::ReviewIntervals m_intervals{};
  std::vector<DateItem> m_monthItems;
  std::vector<DateItem> m_recommendItems;
  std::vector<DateItem> m_missingItems;
  ChosenDates m_chosen;
  int m_year = 0;
  int m_month = 0;
  int m_blink = 0;
};

// "   在各个列表框里选中一些项目，..." with the list named as given.
QString dateHelpText(const QString& listName);

}  // namespace lexsel
