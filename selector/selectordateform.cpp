#include "selector/selectordateform.h"

#include "common/system.h"
#include "engine/reviewcalendar.h"
#include "engine/vcapi/vc_base.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "selector/sidekit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace lexsel {
namespace {

namespace rc = corvex::reviewcal;

constexpr char kNotLearned[] =
    "本书在《澄心记》中没有学习记录，说明您还没有在《澄心记》中学过本书。您应该在《澄心记》中“单词初记”了本书，"
    "才能在本软件中考那些学过的单词";
const QColor kDarkRed(0x80, 0, 0);
const QColor kGreen(0, 0x80, 0);

void say(const QString& text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(text, lexor::MsgButtons::Ok, icon);
}

void setTextColor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

std::vector<int> selectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  return rows;
}

// The book's pages without the trailing record.
std::span<const corvex::PageTag> bookPages() {
  const SelectorState& s = selectorState();
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(s.SelPageFileCount, 0)),
                                              s.SelPageTags.size());
  return std::span<const corvex::PageTag>(s.SelPageTags.data(), n);
}

}  // namespace

CSelectorDateRangeForm::CSelectorDateRangeForm(QWidget* parent) : QDialog(parent) {
  buildLayout();
  for (QLabel* l : frPreviewDate->findChildren<QLabel*>()) setTextColor(l, palette().color(QPalette::WindowText));
  setTextColor(frPreviewDate, kDarkRed);
  const auto clickTo = [this](QListWidget* list, const std::vector<DateItem>* items) {
    connect(list, &QListWidget::currentRowChanged, this, [this, list, items] { listClick(list, *items); });
    connect(list, &QListWidget::itemClicked, this, [this, list, items] { listClick(list, *items); });
  };
  clickTo(lsSrcDate, &m_monthItems);
  clickTo(lsRecommend, &m_recommendItems);
  clickTo(lsMissing, &m_missingItems);
  clickTo(lsDestDate, &m_chosen.items());
  connect(lsSrcDate, &QListWidget::itemDoubleClicked, this, [this] { lsSrcDate_DblClick(); });
  connect(lsRecommend, &QListWidget::itemDoubleClicked, this, [this] { lsRecommend_DblClick(); });
  connect(lsMissing, &QListWidget::itemDoubleClicked, this, [this] { lsMissing_DblClick(); });
  connect(lsPreview, &QListWidget::itemClicked, this,
          [] { say(QStringLiteral("在这个列表框上没有什么有意义的操作，就是看看而已。")); });
  connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
  connect(btAddRecommend, &QPushButton::clicked, this, [this] { btAddRecommend_Click(); });
  connect(btAddAllRecommend, &QPushButton::clicked, this, [this] { btAddAllRecommend_Click(); });
  connect(btAddMissing, &QPushButton::clicked, this, [this] { btAddMissing_Click(); });
  connect(btAddAllMissing, &QPushButton::clicked, this, [this] { btAddAllMissing_Click(); });
  connect(btRemove, &QPushButton::clicked, this, [this] { btRemove_Click(); });
  connect(btClear, &QPushButton::clicked, this, [this] { btClear_Click(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
  connect(btReviewAll, &QPushButton::clicked, this, [this] { btReviewAll_Click(); });
  connect(ckAllDays, &QCheckBox::toggled, this, [this] { ckAllDays_Click(); });
  connect(UdYearUp, &QToolButton::clicked, this, [this] { UdYear_UpClick(); });
  connect(UdYearDown, &QToolButton::clicked, this, [this] { UdYear_DownClick(); });
  connect(udMonthUp, &QToolButton::clicked, this, [this] { udMonth_UpClick(); });
  connect(udMonthDown, &QToolButton::clicked, this, [this] { udMonth_DownClick(); });
  connect(timerBlink, &QTimer::timeout, this, [this] { timerBlink_Timer(); });
  timerBlink->start();
  if (load()) selectorState().SelDialogReady = 1;
}

CSelectorDateRangeForm::~CSelectorDateRangeForm() {
  SelectorState& s = selectorState();
  s.SelPageTags.clear();
  s.SelPageTags.shrink_to_fit();
  s.SelBookIndex.clear();
  s.SelBookIndex.shrink_to_fit();
}

bool CSelectorDateRangeForm::load() {
  const int today = lexor::clock().today();
  setWindowTitle(QStringLiteral("澄心记2003  今日：") + rc::dateText(today));
  if (!loadSelectorIndex()) return false;
  m_intervals = IntervalTable();
  if (!loadSelectorPages()) {
    say(QString::fromUtf8(kMsgPagesUnreadable), lexor::MsgIcon::Warning);
    return false;
  }
  const auto pages = bookPages();
  if (std::none_of(pages.begin(), pages.end(),
                   [](const corvex::PageTag& t) { return corvex::vcGetPageLearnDate(t) != -1; })) {
    say(QString::fromUtf8(kNotLearned), lexor::MsgIcon::Warning);
    return false;
  }
  const QDate date = lexor::dateOfDayNumber(today);
  m_year = date.year();
  m_month = date.month();
  showYearMonth();
  showChosen();
  FillMonthDates();
  CountMissing();
  FillRecommended();
  CenterForm(*this);
  return true;
}

// ---- the source lists

void CSelectorDateRangeForm::FillMonthDates() {
  lsSrcDate->clear();
  m_monthItems.clear();
  for (const rc::DateEntry& e : rc::monthDates(bookPages(), m_year, m_month)) {
    m_monthItems.push_back(rc::dateItem(e));
    lsSrcDate->addItem(m_monthItems.back().text);
  }
  if (!m_monthItems.empty()) {
    lsSrcDate->setCurrentRow(0);
    lsSrcDate->item(0)->setSelected(true);
  }
}

void CSelectorDateRangeForm::FillRecommended() {
  lsRecommend->clear();
  m_recommendItems.clear();
  int total = 0;
  for (const rc::DateEntry& e : rc::dueDates(bookPages(), m_intervals, lexor::clock().today())) {
    m_recommendItems.push_back(rc::dateItem(e));
    lsRecommend->addItem(m_recommendItems.back().text);
    total += e.pages;
  }
  lbTotalRecommend->setText(rc::listTotalText(total));
}

void CSelectorDateRangeForm::CountMissing() {
  lsMissing->clear();
  m_missingItems.clear();
  int total = 0;
  for (const rc::MissedEntry& e : rc::missedDates(bookPages(), m_intervals, lexor::clock().today())) {
    m_missingItems.push_back(rc::missedItem(e));
    lsMissing->addItem(m_missingItems.back().text);
    total += e.date.pages;
  }
  lbTotalMissing->setText(rc::listTotalText(total));
}

void CSelectorDateRangeForm::showYearMonth() {
  pnYear->setText(QStringLiteral(" %1年").arg(m_year));
  pnMonth->setText(QStringLiteral(" %1月").arg(m_month));
}

void CSelectorDateRangeForm::UdYear_UpClick() {
  ++m_year;
  showYearMonth();
  FillMonthDates();
}

void CSelectorDateRangeForm::UdYear_DownClick() {
  const int year = rc::previousYear(m_year);
  if (year == m_year) return;
  m_year = year;
  showYearMonth();
  FillMonthDates();
}

void CSelectorDateRangeForm::udMonth_UpClick() {
  m_month = rc::nextMonth(m_month);
  showYearMonth();
  FillMonthDates();
}

void CSelectorDateRangeForm::udMonth_DownClick() {
  m_month = rc::previousMonth(m_month);
  showYearMonth();
  FillMonthDates();
}

void CSelectorDateRangeForm::ckAllDays_Click() {
  const bool show = !ckAllDays->isChecked();
  for (QWidget* f : std::initializer_list<QWidget*>{frToday, frRecommend, frMissing, frRecord, frPreviewDate})
    f->setVisible(show);
}

// ---- preview

void CSelectorDateRangeForm::listClick(QListWidget* list, const std::vector<DateItem>& items) {
  const int row = list->currentRow();
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  const DateItem& item = items[static_cast<std::size_t>(row)];
  ShowDatePreview(rc::dateText(item.day), item.pages);
}

void CSelectorDateRangeForm::ShowDatePreview(const QString& dateText, int pageCount) {
  const SelectorState& s = selectorState();
  frPreviewDate->setTitle(QStringLiteral("对于在 ") + dateText + QStringLiteral(" 初记的内容："));
  lbThisDay->setText(QStringLiteral("在这一天您初记了以下 %1 页单词").arg(pageCount));
  if (!timerBlink->isActive()) timerBlink->start();
  int day = 0;
  if (!rc::dayOfItem(dateText, day)) return;
  const auto pages = bookPages();
  const std::vector<int> ofDay = rc::pagesOfDay(pages, day);
  const int ref = rc::referencePage(pages, ofDay);
  if (ref < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lsPreview->clear();
  int place = 0;
  for (int p : ofDay) {
    for (int w = p * corvex::kWordsPerPage; w < (p + 1) * corvex::kWordsPerPage && w < s.SelWordCount; ++w) {
      if (place > 0 && place % corvex::kWordsPerPage == 0) lsPreview->addItem(QString());
      const bool known = static_cast<std::size_t>(w) < s.SelBookIndex.size();
      lsPreview->addItem(known ? selectorWord(s.SelBookIndex[static_cast<std::size_t>(w)]) : QString());
      ++place;
    }
  }
  const auto days = rc::reviewDaysOf(pages[static_cast<std::size_t>(ref)], m_intervals);
  for (std::size_t j = 0; j < lbForgetDay.size(); ++j) {
    if (j >= days.size()) {
      lbForgetDay[j]->clear();
      continue;
    }
    lbForgetDay[j]->setText(QStringLiteral("%1. ").arg(j + 1) + rc::dateText(days[j].day));
    setTextColor(lbForgetDay[j], days[j].done ? kGreen : kDarkRed);
  }
  QApplication::restoreOverrideCursor();
}

void CSelectorDateRangeForm::timerBlink_Timer() {
  ++m_blink;
  setTextColor(frPreviewDate, m_blink % 2 == 0 ? kDarkRed : palette().color(QPalette::Button));
  if (m_blink >= 4) {
    m_blink = 0;
    timerBlink->stop();
  }
}

// ---- the chosen list

void CSelectorDateRangeForm::showChosen(int currentRow) {
  const QString current = lsDestDate->currentItem() ? lsDestDate->currentItem()->text() : QString();
  {
    const QSignalBlocker quiet(lsDestDate);
    lsDestDate->clear();
    for (const DateItem& c : m_chosen.items()) lsDestDate->addItem(c.text);
    const auto found = lsDestDate->findItems(current, Qt::MatchExactly);
    if (currentRow < 0 && !current.isEmpty() && !found.isEmpty()) lsDestDate->setCurrentItem(found.first());
  }
  pnSelectedPages->setText(rc::chosenTotalText(m_chosen.total()));
  if (currentRow >= 0 && currentRow < lsDestDate->count()) lsDestDate->setCurrentRow(currentRow);
}

void CSelectorDateRangeForm::applyAdd(AddTrigger trigger) {
  QListWidget* list = lsSrcDate;
  const std::vector<DateItem>* items = &m_monthItems;
  if (trigger == AddTrigger::AddRecommend || trigger == AddTrigger::AddAllRecommend ||
      trigger == AddTrigger::DoubleRecommend) {
    list = lsRecommend;
    items = &m_recommendItems;
  } else if (trigger == AddTrigger::AddMissing || trigger == AddTrigger::AddAllMissing ||
             trigger == AddTrigger::DoubleMissing) {
    list = lsMissing;
    items = &m_missingItems;
  }
  const auto out = rc::addDates(m_chosen, trigger, *items, selectedRows(list), list->currentRow());
  if (out.nothingSelected) say(QString::fromUtf8(rc::kSelectFirst));
  if (out.alreadyChosen) say(QString::fromUtf8(rc::kDateChosenAlready), lexor::MsgIcon::Warning);
  if (out.touched) showChosen();
}

void CSelectorDateRangeForm::btAdd_Click() { applyAdd(AddTrigger::Add); }
void CSelectorDateRangeForm::btAddRecommend_Click() { applyAdd(AddTrigger::AddRecommend); }
void CSelectorDateRangeForm::btAddAllRecommend_Click() { applyAdd(AddTrigger::AddAllRecommend); }
void CSelectorDateRangeForm::btAddMissing_Click() { applyAdd(AddTrigger::AddMissing); }
void CSelectorDateRangeForm::btAddAllMissing_Click() { applyAdd(AddTrigger::AddAllMissing); }
void CSelectorDateRangeForm::lsSrcDate_DblClick() { applyAdd(AddTrigger::DoubleMonth); }
void CSelectorDateRangeForm::lsRecommend_DblClick() { applyAdd(AddTrigger::DoubleRecommend); }
void CSelectorDateRangeForm::lsMissing_DblClick() { applyAdd(AddTrigger::DoubleMissing); }

void CSelectorDateRangeForm::btRemove_Click() {
  const int row = lsDestDate->currentRow();
  if (row < 0) return;
  m_chosen.removeAt(row);
  {
    const QSignalBlocker quiet(lsDestDate);
    lsDestDate->setCurrentRow(-1);
  }
  showChosen(m_chosen.items().empty() ? -1 : 0);
}

void CSelectorDateRangeForm::btClear_Click() {
  m_chosen.clear();
  showChosen();
}

void CSelectorDateRangeForm::btHelp_Click() {
  ktcomm::vcHttpPage(lexor::toGbk(sideState().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#SelectDateHelp")));
}

// ---- ending the dialog

void CSelectorDateRangeForm::btReviewAll_Click() {
  ckAllDays->setChecked(true);
  btOk_Click();
}

void CSelectorDateRangeForm::btOk_Click() {
  SelectorState& s = selectorState();
  const auto pages = bookPages();
  std::vector<std::int32_t> chosen;
  if (ckAllDays->isChecked()) {
    for (std::size_t p = 0; p < pages.size(); ++p)
      if (corvex::vcGetPageLearnDate(pages[p]) != -1) chosen.push_back(static_cast<std::int32_t>(p));
  } else {
    if (m_chosen.items().empty() || m_chosen.total() == 0) {
      say(dateHelpText(QStringLiteral("我今天要练习的单词")), lexor::MsgIcon::Warning);
      return;
    }
    // Every page of each chosen date, the dates in the chosen list's order;
    // the count is the pages found, never a number read back from a row.
    for (int day : m_chosen.days())
      for (int p : rc::pagesOfDay(pages, day)) chosen.push_back(p);
  }
  s.SelPages = std::move(chosen);
  s.SelPageCount = static_cast<int>(s.SelPages.size());
  done(QDialog::Accepted);
}

void CSelectorDateRangeForm::btCancel_Click() {
  selectorState().SelCancelled = -1;
  done(QDialog::Rejected);
}

void CSelectorDateRangeForm::reject() { btCancel_Click(); }

}  // namespace lexsel
