/*
 * A dialog that picks which learned roots to review, by the day each was first learned. The
 * constructor builds the widgets, and load() then reads the interval settings and the root library
 * into the shared globals. The left list shows the days of the shown month that have learned roots
 * and mirrors m_month row for row. The right list mirrors m_chosen, and each add, remove, clear or
 * recommend rebuilds it along with the summary. OK hands the roots on through the globals and
 * marks the form done; reject sets ReviewCancelled only while the form is not done.
 */
#include "main/roots/rootdateform.h"

#include "main/review/userintervalform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexmain {
namespace {

void warn(const char* text) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
}

// Makes a spin control from two stacked arrow buttons in a frame. Each button is half the given
// height (12 pixels for a 24-pixel rect). Up calls step(true) and down calls step(false).
QFrame* upDown(QWidget* parent, const QString& name, const QRect& at, std::function<void(bool)> step) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setGeometry(at);
  const int h = at.height() / 2;
  for (bool up : {true, false}) {
    auto* b = new QToolButton(frame);
    b->setObjectName(name + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    b->setGeometry(0, up ? 0 : h, at.width(), h);
    QObject::connect(b, &QToolButton::clicked, frame, [step, up] { step(up); });
  }
  return frame;
}

}  // namespace

RootDateForm::RootDateForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RootDateForm"));
  setWindowTitle(QStringLiteral("澄心记2001"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  build();
  // When load fails, m_done keeps the later reject from setting ReviewCancelled; load has already
  // released RootRecords itself.
  if (!load()) m_done = true;
}

void RootDateForm::build() {
  setFixedSize(560, 400);
  pnYear = new QLabel(this);
  pnYear->setObjectName(QStringLiteral("pnYear"));
  pnYear->setGeometry(12, 12, 70, 24);
  pnYear->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  UdYear = upDown(this, QStringLiteral("UdYear"), QRect(84, 12, 18, 24), [this](bool up) { UdYear_Change(up); });
  pnMonth = new QLabel(this);
  pnMonth->setObjectName(QStringLiteral("pnMonth"));
  pnMonth->setGeometry(112, 12, 60, 24);
  pnMonth->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  udMonth = upDown(this, QStringLiteral("udMonth"), QRect(174, 12, 18, 24), [this](bool up) { udMonth_Change(up); });

  auto* src = new QLabel(QStringLiteral("您的学习记录:"), this);
  src->setGeometry(12, 42, 200, 18);
  lsSrcDate = new QListWidget(this);
  lsSrcDate->setObjectName(QStringLiteral("lsSrcDate"));
  lsSrcDate->setGeometry(12, 62, 210, 230);
  // Extended selection lets btAdd_Click add several days at once.
  lsSrcDate->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(lsSrcDate, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* it) { lsSrcDate_DblClick(lsSrcDate->row(it)); });

  auto button = [this](QPushButton*& b, const char* name, const char* text, const QRect& at, void (RootDateForm::*slot)()) {
    b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // With autoDefault off, Enter does not press whichever button has focus.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
  };
  button(btAdd, "btAdd", "添  加", QRect(234, 70, 90, 28), &RootDateForm::btAdd_Click);
  button(btClear, "btClear", "清  空", QRect(234, 106, 90, 28), &RootDateForm::btClear_Click);
  button(btRemove, "btRemove", "删  除", QRect(234, 142, 90, 28), &RootDateForm::btRemove_Click);
  button(btRecommend, "btRecommend", "遗忘临界日", QRect(234, 178, 90, 28), &RootDateForm::btRecommend_Click);
  button(btUserPlan, "btUserPlan", "自定计划", QRect(234, 214, 90, 28), &RootDateForm::btUserPlan_Click);
  button(btOk, "btOk", "确  定", QRect(234, 300, 90, 28), &RootDateForm::btOk_Click);
  button(btCancel, "btCancel", "取  消", QRect(234, 336, 90, 28), &RootDateForm::btCancel_Click);

  auto* dest = new QLabel(QStringLiteral("我要复习以下日期里初记的那些单词"), this);
  dest->setGeometry(336, 12, 215, 18);
  lbSelectedRoots = new QLabel(this);
  lbSelectedRoots->setObjectName(QStringLiteral("lbSelectedRoots"));
  lbSelectedRoots->setGeometry(336, 36, 215, 22);
  lsDestDate = new QListWidget(this);
  lsDestDate->setObjectName(QStringLiteral("lsDestDate"));
  lsDestDate->setGeometry(336, 62, 212, 230);
  connect(lsDestDate, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* it) { lsDestDate_DblClick(lsDestDate->row(it)); });

  ckAllDays = new QCheckBox(QStringLiteral("所有学过的单词都复习"), this);
  ckAllDays->setObjectName(QStringLiteral("ckAllDays"));
  ckAllDays->setGeometry(336, 300, 212, 22);
  connect(ckAllDays, &QCheckBox::clicked, this, [this] { ckAllDays_Click(); });
  ckSep = new QCheckBox(QStringLiteral("按词根或类别分开复习"), this);
  ckSep->setObjectName(QStringLiteral("ckSep"));
  ckSep->setGeometry(336, 326, 212, 22);
  ckSep->setChecked(true);
  // ckSep stays checked and hidden; btOk_Click still reads it to set RootReviewMode.
  ckSep->hide();
  lbHelp = new QLabel(
      QStringLiteral("   您可以选中左边的日期，按添加按钮，将其添加到右边列表框中去。此时在右边列表框列出的日子里学习的单词，"
                     " 就是这次您要复习的单词。按删除按钮删除右边列表框里选中的日期。"),
      this);
  lbHelp->setObjectName(QStringLiteral("lbHelp"));
  lbHelp->setGeometry(12, 298, 212, 96);
  lbHelp->setWordWrap(true);
  timerAutoReviewAll = new QTimer(this);
  timerAutoReviewAll->setObjectName(QStringLiteral("timerAutoReviewAll"));
  timerAutoReviewAll->setInterval(400);
  // The timer fires only once: it stops itself before ReviewAllDays, which checks all days and
  // presses OK.
  connect(timerAutoReviewAll, &QTimer::timeout, this, [this] {
    timerAutoReviewAll->stop();
    ReviewAllDays();
  });
}

bool RootDateForm::load() {
  auto& g = globals();
  LoadRootIntervals(g);
  g.RootCount = LoadRootLib();
  // -1 means the library could not be loaded; a library with no learned root gets a warning
  // further down.
  if (g.RootCount == -1) {
    g.RootRecords.clear();
    return false;
  }
  m_learned = learnedRoots(g.RootRecords);
  if (m_learned.empty()) {
    warn(kNoRootRecord);
    g.RootRecords.clear();
    return false;
  }
  // FormLoadOk becomes 1 only once at least one learned root exists.
  g.FormLoadOk = 1;
  const QDate today = lexor::dateOfDayNumber(GetTodaySerial());
  ShownYear = today.year();
  ShownMonth = today.month();
  pnYear->setText(QStringLiteral(" %1年").arg(ShownYear));
  pnMonth->setText(QStringLiteral(" %1月").arg(ShownMonth));
  refreshSummary();
  FillMonthDates();
  CenterForm(*this);
  // The 400 ms delay lets the event loop run before the automatic review of all days accepts the
  // dialog.
  if (g.AutoReviewAll == -1) timerAutoReviewAll->start();
  return true;
}

void RootDateForm::FillMonthDates() {
  // Row r of lsSrcDate is m_month[r]; the add and double-click handlers depend on this.
  m_month = monthRootDays(m_learned, ShownYear, ShownMonth, globals().RootLibId);
  lsSrcDate->clear();
  for (const RootDayItem& item : m_month) lsSrcDate->addItem(item.text);
  // NoUpdate makes row 0 current without selecting it.
  if (lsSrcDate->count() > 0) lsSrcDate->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void RootDateForm::refreshSummary(bool afterRecommend) {
  // With all days checked, the summary is blank.
  lbSelectedRoots->setText(ckAllDays->isChecked() ? QString()
                                                  : rootSummaryText(m_chosen.total(), globals().RootLibId, afterRecommend));
}

void RootDateForm::showChosen() {
  lsDestDate->clear();
  for (const RootDayItem& item : m_chosen.items()) lsDestDate->addItem(item.text);
}

bool RootDateForm::addItem(const RootDayItem& item) {
  // m_chosen refuses a day it already holds, and each refusal shows the warning.
  if (!m_chosen.add(item)) {
    warn(kRootDayChosen);
    return false;
  }
  return true;
}

void RootDateForm::btAdd_Click() {
  // The bound on both counts skips any row without an m_month entry. The loop stops at the first
  // day that is already chosen.
  for (int row = 0; row < lsSrcDate->count() && row < static_cast<int>(m_month.size()); ++row) {
    if (!lsSrcDate->item(row)->isSelected()) continue;
    if (!addItem(m_month[static_cast<std::size_t>(row)])) {
      // Days added before the refused one stay; the summary is left as it was.
      showChosen();
      return;
    }
  }
  showChosen();
  refreshSummary();
}

void RootDateForm::lsSrcDate_DblClick(int row) {
  if (row < 0 || row >= static_cast<int>(m_month.size())) return;
  if (!addItem(m_month[static_cast<std::size_t>(row)])) return;
  showChosen();
  refreshSummary();
}

// With no current row, currentRow() is -1, which lsDestDate_DblClick ignores.
void RootDateForm::btRemove_Click() { lsDestDate_DblClick(lsDestDate->currentRow()); }

void RootDateForm::lsDestDate_DblClick(int row) {
  if (row < 0 || row >= static_cast<int>(m_chosen.items().size())) return;
  m_chosen.removeAt(row);
  showChosen();
  refreshSummary();
  // Making the first remaining row current lets Remove be pressed again at once.
  if (lsDestDate->count() > 0) lsDestDate->setCurrentRow(0);
}

void RootDateForm::btClear_Click() {
  m_chosen.clear();
  showChosen();
  refreshSummary();
}

void RootDateForm::btRecommend_Click() {
  auto& g = globals();
  m_chosen.clear();
  // The recommendation replaces the whole choice with the seven days today - Intervals[i], which
  // also land in CriticalDates. For example, today 1000 with intervals 0,1,3,10,30,70,120 gives
  // 1000, 999, 997, 990, 970, 930 and 880. Days with no roots are still added. A repeated day is
  // silently dropped by add, so equal intervals give fewer items.
  for (const RootDayItem& item : recommendRootDays(m_learned, std::span(g.Intervals).first(7), GetTodaySerial(),
                                                   g.RootLibId, CriticalDates))
    m_chosen.add(item);
  showChosen();
  // true gives the summary the recommendation spacing.
  refreshSummary(true);
}

void RootDateForm::setChoosing(bool on) {
  // The month controls, OK, Cancel and the plan button stay enabled.
  for (QWidget* w : {static_cast<QWidget*>(lsSrcDate), static_cast<QWidget*>(lsDestDate), static_cast<QWidget*>(btAdd),
                     static_cast<QWidget*>(btRemove), static_cast<QWidget*>(btClear), static_cast<QWidget*>(btRecommend)})
    w->setEnabled(on);
}

void RootDateForm::ckAllDays_Click() {
  setChoosing(!ckAllDays->isChecked());
  refreshSummary();
}

void RootDateForm::UdYear_Change(bool up) {
  // The year never goes below kFirstRootYear and has no upper limit.
  if (!up && ShownYear <= kFirstRootYear) return;
  ShownYear += up ? 1 : -1;
  pnYear->setText(QStringLiteral(" %1").arg(ShownYear));
  FillMonthDates();
}

void RootDateForm::udMonth_Change(bool up) {
  // The month wraps from 12 to 1 and from 1 to 12 without changing ShownYear.
  ShownMonth = up ? (ShownMonth >= 12 ? 1 : ShownMonth + 1) : (ShownMonth <= 1 ? 12 : ShownMonth - 1);
  pnMonth->setText(QStringLiteral(" %1月").arg(ShownMonth));
  FillMonthDates();
}

void RootDateForm::btUserPlan_Click() {
  // The plan dialog changes Intervals at once, but the days already chosen stay; the next
  // Recommend uses the new table.
  UserIntervalForm form(this);
  lexor::dialogs().exec(form);
}

void RootDateForm::btOk_Click() {
  auto& g = globals();
  std::vector<std::int32_t> roots;
  // All days takes priority over any chosen days.
  if (ckAllDays->isChecked()) {
    roots = allLearnedRoots(m_learned);
  } else if (m_chosen.total() == 0) {
    warn(kNoRootDayChosen);
    return;
  } else {
    roots = chosenRoots(m_chosen, m_learned);
  }
  g.RootList = std::move(roots);
  g.RootListCount = static_cast<std::int32_t>(g.RootList.size());
  g.ReviewCancelled = 0;
  g.RootReviewMode = ckSep->isChecked() ? kRootReviewSeparately : kRootReviewTogether;
  // With m_done set, a later reject leaves ReviewCancelled and RootRecords alone.
  m_done = true;
  QDialog::accept();
}

void RootDateForm::ReviewAllDays() {
  ckAllDays->setChecked(true);
  ckAllDays_Click();
  // With all days checked, btOk_Click takes the branch that never warns, so the dialog is always
  // accepted.
  btOk_Click();
}

void RootDateForm::btCancel_Click() { reject(); }

void RootDateForm::reject() {
  if (!m_done) {
    // The close box answers as Cancel does, so the opener never acts on a
    // result left over from an earlier choice.
    globals().ReviewCancelled = -1;
    // RootRecords is released only on a cancel; OK keeps it for the review that follows.
    globals().RootRecords.clear();
    m_done = true;
  }
  QDialog::reject();
}

}  // namespace lexmain
