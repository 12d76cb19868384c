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
#include "suitekit/datechooser.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

namespace lexmain {

class SelectDateForm final : public QDialog, public lexkit::DateDialogEvents {
  Q_OBJECT
 public:
  explicit SelectDateForm(QWidget* parent = nullptr);
  ~SelectDateForm() override;

  void FillMonthList();
  void FillRecommendList();
  void PreviewDate(const QString& dateText, int pages);

  void btHelp_Click();
  void btRecommend_Click();
  void btReviewAll_Click();
  void btOk_Click();

  void done(int result) override;

  // Beside the controls both date dialogs share:
  QLabel* lbForgetDays = nullptr;
  QPushButton* btRecommend = nullptr;

 private:
  void buildLayout();
  bool load();
  void unload();

  std::vector<corvex::PageTag> m_tags;  // pages, then the trailing record
  int m_today = 0;
  bool m_libOpen = false;
  bool m_unloaded = false;
};

}  // namespace lexmain
