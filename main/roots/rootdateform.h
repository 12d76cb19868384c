#pragma once
// RootDateForm: which roots (or categories) of a root or category book to
// review, chosen by the day each was first learned. The construction is the
// load: it reads the interval settings and the root library and leaves
// FormLoadOk 1 only when some root was learned. OK leaves the chosen roots in
// RootList/RootListCount and the mode in RootReviewMode; Cancel and the close
// box leave ReviewCancelled -1 and release RootRecords.
#include "main/roots/rootdates.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace lexmain {

class RootDateForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RootDateForm(QWidget* parent = nullptr);

  void FillMonthDates();
  void ReviewAllDays();
  void btAdd_Click();
  void lsSrcDate_DblClick(int row);
  void btRemove_Click();
  void lsDestDate_DblClick(int row);
  void btClear_Click();
  void btRecommend_Click();
  void ckAllDays_Click();
  void UdYear_Change(bool up);
  void udMonth_Change(bool up);
  void btUserPlan_Click();
  void btOk_Click();
  void btCancel_Click();
  void reject() override;  // Esc and the close box are a cancel

  int ShownYear = 0;
  // Today minus each interval, written by the recommend action.
  std::array<std::int32_t, 8> CriticalDates{};
  int ShownMonth = 0;
  int ChosenRootTotal() const { return m_chosen.total(); }
  const std::vector<LearnedRoot>& LearnedRoots() const { return m_learned; }
  const std::vector<RootDayItem>& monthItems() const { return m_month; }
  const ChosenRootDays& chosen() const { return m_chosen; }

  QLabel* pnYear = nullptr;
  QFrame* UdYear = nullptr;
  QLabel* pnMonth = nullptr;
  QFrame* udMonth = nullptr;
  QListWidget* lsSrcDate = nullptr;
  QListWidget* lsDestDate = nullptr;
  QLabel* lbSelectedRoots = nullptr;
  QLabel* lbHelp = nullptr;
  QPushButton* btAdd = nullptr;
  QPushButton* btClear = nullptr;
  QPushButton* btRemove = nullptr;
  QPushButton* btRecommend = nullptr;
  QPushButton* btUserPlan = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  QCheckBox* ckAllDays = nullptr;
  QCheckBox* ckSep = nullptr;
  QTimer* timerAutoReviewAll = nullptr;

 private:
  void build();
  bool load();
  bool addItem(const RootDayItem& item);
  void showChosen();
  void refreshSummary(bool afterRecommend = false);
  void setChoosing(bool on);

  std::vector<LearnedRoot> m_learned;
  std::vector<RootDayItem> m_month;
  ChosenRootDays m_chosen;
  bool m_done = false;
};

}  // namespace lexmain
