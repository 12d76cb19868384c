#pragma once
// CSelectorDateRangeForm: the side programs' choice of pages by their learn
// dates. Three source lists (a month of first learnings, the dates due today,
// the dates with a missed review) feed the list of today's practice; a preview
// shows a date's words and its seven review days. OK turns the chosen dates
// into page numbers in SelPages, grouped by date in the chosen list's order.
// The dialog reads page records and writes none.
#include "engine/reviewdatelist.h"
#include "suitekit/datechooser.h"

#include <QDialog>

namespace lexsel {

using corvex::reviewcal::AddTrigger;
using corvex::reviewcal::ChosenDates;
using corvex::reviewcal::DateItem;

class CSelectorDateRangeForm final : public QDialog, public lexkit::DateDialogEvents {
  Q_OBJECT
 public:
  // Loading: reads the index and page file of SelBookFile and fills the
  // lists; sets SelDialogReady when some page was learned.
  explicit CSelectorDateRangeForm(QWidget* parent = nullptr);
  ~CSelectorDateRangeForm() override;

  void FillMonthDates();
  void FillRecommended();
  void ShowDatePreview(const QString& dateText, int pageCount);

  void btHelp_Click();
  void btReviewAll_Click();
  void btOk_Click();
  void btCancel_Click();

 protected:
  void reject() override;

 private:
  void buildLayout();
  bool load();

  corvex::ReviewIntervals m_intervals{};
};

// "   在各个列表框里选中一些项目，..." with the list named as given.
QString dateHelpText(const QString& listName);

}  // namespace lexsel
