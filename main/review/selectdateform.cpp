#include "selectdateform.h"

#include "common/system.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/datelists.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexmain {
namespace {

namespace rc = corvex::reviewcal;

constexpr char kNothingDue[] =
    "     按照学习计划，今天没有什么内容是要复习的。或者今天该复习的您都已经复习过了。所以您现在不用复习，可以轻松一下了。"
    "如果您还是想再复习一下的话，那么刚才在选复习方式的时候就不要选“让计算机自动选择要复习的单词”";
constexpr char kNothingChosen[] =
    "     看来您还没有学会怎么用本功能。请注意看界面底部的提示，以及按 “使用说明” 按钮看使用说明。"
    "如果您懒得学怎么用，就按 “按建议复习” 或者 “全部复习” 按钮好了";
constexpr char kPagesNotWritten[] = "学习记录文件写错误，这次复习没有记录下来，所以不能开始复习。";
constexpr char kForgetDaysHeading[] = "    您应该在以下的遗忘临界日复习这些单词：";

using lexsel::addChosenDates;
using lexsel::removeCurrentDate;
using lexsel::setTextColor;
using lexsel::showChosenDates;
using lexsel::sourceOf;

const QColor& kDarkRed = lexsel::kDateDarkRed;
const QColor& kGreen = lexsel::kDateGreen;

void say(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}


}  // namespace

SelectDateForm::SelectDateForm(QWidget* parent) : QDialog(parent) {
  buildLayout();
  // The preview frame's caption blinks; its labels keep their own colours.
  for (QLabel* l : frPreviewDate->findChildren<QLabel*>()) setTextColor(l, palette().color(QPalette::WindowText));
  setTextColor(frPreviewDate, Qt::red);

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
          [] { say("在这个列表框就是给您看看而已，点它没什么用。"); });
  connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
  connect(btAddRecommend, &QPushButton::clicked, this, [this] { btAddRecommend_Click(); });
  connect(btAddAllRecommend, &QPushButton::clicked, this, [this] { btAddAllRecommend_Click(); });
  connect(btAddMissing, &QPushButton::clicked, this, [this] { btAddMissing_Click(); });
  connect(btAddAllMissing, &QPushButton::clicked, this, [this] { btAddAllMissing_Click(); });
  connect(btRemove, &QPushButton::clicked, this, [this] { btRemove_Click(); });
  connect(btClear, &QPushButton::clicked, this, [this] { btClear_Click(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btRecommend, &QPushButton::clicked, this, [this] { btRecommend_Click(); });
  connect(btReviewAll, &QPushButton::clicked, this, [this] { btReviewAll_Click(); });
  connect(ckAllDays, &QCheckBox::toggled, this, [this] { ckAllDays_Click(); });
  connect(UdYearUp, &QToolButton::clicked, this, [this] { UdYear_UpClick(); });
  connect(UdYearDown, &QToolButton::clicked, this, [this] { UdYear_DownClick(); });
  connect(udMonthUp, &QToolButton::clicked, this, [this] { udMonth_UpClick(); });
  connect(udMonthDown, &QToolButton::clicked, this, [this] { udMonth_DownClick(); });
  connect(timerBlink, &QTimer::timeout, this, [this] { timerBlink_Timer(); });
  timerBlink->start();
  load();
}

SelectDateForm::~SelectDateForm() { unload(); }

bool SelectDateForm::load() {
  auto& g = globals();
  // Only a confirmed OK starts a review; every other way out leaves this.
  g.ReviewCancelled = -1;
  m_today = lexor::clock().today();
  setWindowTitle(QStringLiteral("澄心记2003  今日：") + rc::dateText(m_today));
  m_previewDate.clear();
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int words = corvex::vcOpenBookIdxAndReturnNum(book);
  if (words < 0) {
    corvex::vcCloseBookIdx();
    say(words == -1 ? "本书的索引文件打开错误." : "本书的索引文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  g.BookWordCount = words;
  g.BookIndex.assign(static_cast<std::size_t>(words), 0);
  const bool indexRead = corvex::vcReadBookIndex(g.BookIndex) == 0;
  corvex::vcCloseBookIdx();
  if (!indexRead) {
    g.BookIndex.clear();
    say("本书的索引文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  if (corvex::vcOpenBookLib(book) == -1) {
    say("书本词库文件打不开，无法继续");
    return false;
  }
  m_libOpen = true;
  g.ReviewPageCount = 0;
  const int pages = corvex::vcGetBookPageNumAndOpenPageFile(book);
  if (pages < 0) {
    g.BookPageCount = 0;
    say("学习记录文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  g.BookPageCount = pages;
  m_tags.assign(static_cast<std::size_t>(pages) + 1, corvex::PageTag{});
  if (corvex::vcReadPageTagThenCloseIt(m_tags) != 0) {
    m_tags.clear();
    say("学习记录文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  const auto learned = [](const corvex::PageTag& t) { return corvex::vcGetPageLearnDate(t) != -1; };
  if (std::none_of(m_tags.begin(), m_tags.end() - 1, learned)) {
    say("没有您的学习记录，说明您还没有学过本书。您应该先“初记”了本书，才能复习。", lexor::MsgIcon::Warning);
    return false;
  }
  g.FormLoadOk = 1;
  const QDate today = lexor::dateOfDayNumber(m_today);
  m_year = today.year();
  m_month = today.month();
  showYearMonth();
  showChosen();
  FillMonthList();
  CountMissing();
  FillRecommendList();
  CenterForm(*this);
  return true;
}

void SelectDateForm::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  timerBlink->stop();
  globals().BookIndex.clear();
  if (m_libOpen) corvex::vcCloseBookLib();
  m_libOpen = false;
  m_tags.clear();
}

void SelectDateForm::done(int result) {
  if (result != QDialog::Accepted) globals().ReviewCancelled = -1;
  unload();
  QDialog::done(result);
}

// ---- the source lists

namespace {
std::span<const corvex::PageTag> bookPages(const std::vector<corvex::PageTag>& tags) {
  return std::span<const corvex::PageTag>(tags).first(tags.empty() ? 0 : tags.size() - 1);
}
}  // namespace

void SelectDateForm::FillMonthList() {
  lsSrcDate->clear();
  m_monthItems.clear();
  for (const rc::DateEntry& e : rc::monthDates(bookPages(m_tags), m_year, m_month)) {
    m_monthItems.push_back(dateItem(e));
    lsSrcDate->addItem(m_monthItems.back().text);
  }
  if (!m_monthItems.empty()) lsSrcDate->setCurrentRow(0);
}

void SelectDateForm::FillRecommendList() {
  lsRecommend->clear();
  m_recommendItems.clear();
  int total = 0;
  for (const rc::DateEntry& e : rc::dueDates(bookPages(m_tags), activeIntervals(globals()), lexor::clock().today())) {
    m_recommendItems.push_back(dateItem(e));
    lsRecommend->addItem(m_recommendItems.back().text);
    total += e.pages;
  }
  lbTotalRecommend->setText(listTotalText(total));
}

void SelectDateForm::CountMissing() {
  lsMissing->clear();
  m_missingItems.clear();
  int total = 0;
  for (const rc::MissedEntry& e :
       rc::missedDates(bookPages(m_tags), activeIntervals(globals()), lexor::clock().today())) {
    m_missingItems.push_back(missedItem(e));
    lsMissing->addItem(m_missingItems.back().text);
    total += e.date.pages;
  }
  lbTotalMissing->setText(listTotalText(total));
}

void SelectDateForm::showYearMonth() {
  pnYear->setText(QStringLiteral(" %1年").arg(m_year));
  pnMonth->setText(QStringLiteral(" %1月").arg(m_month));
}

void SelectDateForm::UdYear_UpClick() {
  ++m_year;
  showYearMonth();
  FillMonthList();
}

void SelectDateForm::UdYear_DownClick() {
  const int year = rc::previousYear(m_year);
  if (year == m_year) return;
  m_year = year;
  showYearMonth();
  FillMonthList();
}

void SelectDateForm::udMonth_UpClick() {
  m_month = rc::nextMonth(m_month);
  showYearMonth();
  FillMonthList();
}

void SelectDateForm::udMonth_DownClick() {
  m_month = rc::previousMonth(m_month);
  showYearMonth();
  FillMonthList();
}

void SelectDateForm::ckAllDays_Click() {
  const bool show = !ckAllDays->isChecked();
  for (QWidget* f : {static_cast<QWidget*>(frToday), static_cast<QWidget*>(frRecommend),
                     static_cast<QWidget*>(frMissing), static_cast<QWidget*>(frRecord),
                     static_cast<QWidget*>(frPreviewDate)})
    f->setVisible(show);
}

// ---- preview

void SelectDateForm::listClick(QListWidget* list, const std::vector<DateItem>& items) {
  const int row = list->currentRow();
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  const DateItem& item = items[static_cast<std::size_t>(row)];
  m_previewDate = rc::dateText(item.day);
  m_previewPages = item.pages;
  PreviewDate(m_previewDate, m_previewPages);
}

void SelectDateForm::PreviewDate(const QString& dateText, int pages) {
  const auto& g = globals();
  frPreviewDate->setTitle(QStringLiteral("对于在 ") + dateText + QStringLiteral(" 初记的内容："));
  lbThisDay->setText(QStringLiteral("在这一天您初记了以下 %1 页单词").arg(pages));
  if (!timerBlink->isActive()) timerBlink->start();
  lsPreview->clear();
  for (QLabel* l : lbForgetDay) l->clear();
  lbForgetDays->setText(QString::fromUtf8(kForgetDaysHeading));
  int day = 0;
  if (!rc::dayOfItem(dateText, day)) return;
  const auto book = bookPages(m_tags);
  const std::vector<int> ofDay = rc::pagesOfDay(book, day);
  const int ref = rc::referencePage(book, ofDay);
  if (ref < 0) return;  // a date without pages has nothing to show
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int place = 0;
  for (int p : ofDay) {
    for (int w = p * corvex::kWordsPerPage; w < (p + 1) * corvex::kWordsPerPage && w < g.BookWordCount; ++w) {
      if (place > 0 && place % corvex::kWordsPerPage == 0) lsPreview->addItem(QString());
      std::string word;
      if (static_cast<std::size_t>(w) < g.BookIndex.size())
        corvex::vcGetEnglishWordFromBook(g.BookIndex[static_cast<std::size_t>(w)], word);
      lsPreview->addItem(lexor::fromGbk(CutAtNul(word)));
      ++place;
    }
  }
  const std::vector<rc::ReviewDay> days = rc::reviewDaysOf(book[static_cast<std::size_t>(ref)], activeIntervals(g));
  for (std::size_t j = 0; j < days.size() && j < lbForgetDay.size(); ++j) {
    lbForgetDay[j]->setText(QStringLiteral("%1. ").arg(j + 1) + rc::dateText(days[j].day));
    setTextColor(lbForgetDay[j], days[j].done ? kGreen : kDarkRed);
  }
  if (book[static_cast<std::size_t>(ref)].reviews >= 7)
    lbForgetDays->setText(QStringLiteral("    恭喜，7 次复习已经全部完成。"));
  QApplication::restoreOverrideCursor();
}

void SelectDateForm::timerBlink_Timer() {
  ++m_blink;
  paintPreviewCaption(m_blink % 2 == 0);
  if (m_blink >= 4) {
    m_blink = 0;
    timerBlink->stop();
  }
}

void SelectDateForm::paintPreviewCaption(bool visible) {
  setTextColor(frPreviewDate, visible ? kDarkRed : palette().color(QPalette::Button));
}

// ---- the chosen set

void SelectDateForm::showChosen(int currentRow) {
  globals().ReviewPageCount = m_chosen.total();
  showChosenDates(lsDestDate, pnSelectedPages, m_chosen, currentRow);
}

void SelectDateForm::applyAdd(AddTrigger trigger) {
  QListWidget* list = sourceOf<QListWidget*>(trigger, lsSrcDate, lsRecommend, lsMissing);
  const auto& items = sourceOf<std::vector<DateItem>>(trigger, m_monthItems, m_recommendItems, m_missingItems);
  if (addChosenDates(m_chosen, trigger, list, items)) showChosen();
}

void SelectDateForm::btAdd_Click() { applyAdd(AddTrigger::Add); }
void SelectDateForm::btAddRecommend_Click() { applyAdd(AddTrigger::AddRecommend); }
void SelectDateForm::btAddAllRecommend_Click() { applyAdd(AddTrigger::AddAllRecommend); }
void SelectDateForm::btAddMissing_Click() { applyAdd(AddTrigger::AddMissing); }
void SelectDateForm::btAddAllMissing_Click() { applyAdd(AddTrigger::AddAllMissing); }
void SelectDateForm::lsSrcDate_DblClick() { applyAdd(AddTrigger::DoubleMonth); }
void SelectDateForm::lsRecommend_DblClick() { applyAdd(AddTrigger::DoubleRecommend); }
void SelectDateForm::lsMissing_DblClick() { applyAdd(AddTrigger::DoubleMissing); }

void SelectDateForm::btRemove_Click() {
  if (removeCurrentDate(lsDestDate, m_chosen)) showChosen(m_chosen.items().empty() ? -1 : 0);
}

void SelectDateForm::btClear_Click() {
  m_chosen.clear();
  showChosen();
}

void SelectDateForm::btHelp_Click() {
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#SelectDateHelp")));
}

// ---- ending the dialog

void SelectDateForm::btRecommend_Click() {
  applyAdd(AddTrigger::AddAllRecommend);
  applyAdd(AddTrigger::AddAllMissing);
  if (m_chosen.total() == 0 || m_chosen.items().empty()) {
    say(kNothingDue);
    reject();
    return;
  }
  ckAllDays->setChecked(false);
  btOk_Click();
}

void SelectDateForm::btReviewAll_Click() {
  ckAllDays->setChecked(true);
  btOk_Click();
}

void SelectDateForm::btOk_Click() {
  auto& g = globals();
  if (m_tags.empty()) return;
  const bool all = ckAllDays->isChecked();
  if (!all && (m_chosen.items().empty() || m_chosen.total() == 0)) {
    say(kNothingChosen, lexor::MsgIcon::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Reviews are recorded on a copy: only records that reached the disk count.
  std::vector<corvex::PageTag> recorded = m_tags;
  const std::span<corvex::PageTag> pages(recorded.data(), recorded.size() - 1);
  const int today = lexor::clock().today();
  const auto intervals = activeIntervals(g);
  std::vector<int> taken = all ? rc::reviewAllLearned(pages, today, intervals)
                               : rc::reviewDays(pages, m_chosen.days(), today, intervals);
  const bool written = corvex::vcWritePageTagFile(lexor::toGbk(g.CurBookFile), recorded) == 0;
  QApplication::restoreOverrideCursor();
  if (!written) {
    // The recorded copy is dropped: the review starts only on saved records.
    say(kPagesNotWritten, lexor::MsgIcon::Warning);
    reject();
    return;
  }
  m_tags = std::move(recorded);
  g.ReviewPageCount = static_cast<std::int32_t>(taken.size());
  g.ReviewPages = std::move(taken);
  g.ReviewCancelled = 0;
  accept();
}

}  // namespace lexmain
