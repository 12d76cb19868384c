/*
 * Lays out the shared parts of the learn-date dialogs and runs their shared behaviour through
 * DateChooser. start connects the controls to the chooser's methods once; showBook then sets the
 * shown month and fills the chosen list and the three source lists. Each source list keeps a
 * vector of DateItem in step with its rows. listClick reads that vector to preview a date, and add
 * reads it to copy dates into m_chosen. preview fills the word list and the review days and
 * restarts the caption's blink, with all contents coming from the book callbacks and the reviewcal
 * functions.
 */
#include "suitekit/datechooser.h"

#include "platform/services.h"
#include "suitekit/datelists.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexkit {

namespace rc = corvex::reviewcal;
using rc::AddTrigger;
using rc::DateItem;

namespace {

constexpr char kForgetDaysHeading[] = "    您应该在以下的遗忘临界日复习这些单词：";
constexpr char kAllReviewsDone[] = "    恭喜，7 次复习已经全部完成。";

// A null name leaves the object name unset.
QLabel* previewLabel(QWidget* parent, const QString& text, QRect at, const char* name) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(at);
  return l;
}

}  // namespace

// ---- layout

void layRecordFrame(QWidget* dialog, DateDialogControls& c) {
  // The month chooser's widgets are copied into the shared struct, where start finds the arrows it
  // connects.
  c.frRecord = dateFrame(dialog, "1.您的初记情况记录", "frRecord", {8, 6, 244, 312});
  const MonthChooser chooser = buildMonthChooser(c.frRecord);
  c.pnYear = chooser.year;
  c.UdYearUp = chooser.yearUp;
  c.UdYearDown = chooser.yearDown;
  c.pnMonth = chooser.month;
  c.udMonthUp = chooser.monthUp;
  c.udMonthDown = chooser.monthDown;
}

void layForgetDays(DateDialogControls& c, int top, int legendTop, const std::array<const char*, 4>& legendNames) {
  // Label j sits at top + 17*j, so the seventh is 102 below the first; each is named
  // lbForgetDay(j), j from 0 to 6.
  for (std::size_t j = 0; j < c.lbForgetDay.size(); ++j)
    c.lbForgetDay[j] = previewLabel(c.frPreviewDate, QString(), {24, top + 17 * static_cast<int>(j), 200, 17},
                                    QStringLiteral("lbForgetDay(%1)").arg(j).toLatin1().constData());
  auto* green = previewLabel(c.frPreviewDate, QString(), {24, legendTop + 4, 10, 10}, legendNames[0]);
  green->setStyleSheet(QStringLiteral("background-color: #00c000;"));
  previewLabel(c.frPreviewDate, QStringLiteral("实际复习日期"), {38, legendTop, 80, 18}, legendNames[1]);
  auto* red = previewLabel(c.frPreviewDate, QString(), {128, legendTop + 4, 10, 10}, legendNames[2]);
  red->setStyleSheet(QStringLiteral("background-color: #800000;"));
  previewLabel(c.frPreviewDate, QStringLiteral("遗忘临界日"), {142, legendTop, 80, 18}, legendNames[3]);
}

// ---- the chooser

DateChooser::DateChooser(QDialog& owner, DateDialogControls& controls) : m_owner(owner), m_c(controls) {}

void DateChooser::start(Book book, Options options) {
  m_book = std::move(book);
  m_opt = std::move(options);
  // The preview frame's caption blinks; its labels keep their own colours.
  for (QLabel* l : m_c.frPreviewDate->findChildren<QLabel*>())
    setTextColor(l, m_owner.palette().color(QPalette::WindowText));
  setTextColor(m_c.frPreviewDate, m_opt.captionColor);

  QDialog* const o = &m_owner;
  // Each list previews both on a change of current row and on a click, the click covering a row
  // that is already current. The vector is taken by pointer, so it is read as it stands at the
  // time of the click.
  const auto clickTo = [this, o](QListWidget* list, const std::vector<DateItem>* items) {
    QObject::connect(list, &QListWidget::currentRowChanged, o, [this, list, items] { listClick(list, *items); });
    QObject::connect(list, &QListWidget::itemClicked, o, [this, list, items] { listClick(list, *items); });
  };
  clickTo(m_c.lsSrcDate, &m_monthItems);
  clickTo(m_c.lsRecommend, &m_recommendItems);
  clickTo(m_c.lsMissing, &m_missingItems);
  // m_chosen.items() is bound by reference, so the chosen list previews its dates the same way.
  clickTo(m_c.lsDestDate, &m_chosen.items());
  const auto addOn = [this, o](auto* sender, auto signal, AddTrigger trigger) {
    QObject::connect(sender, signal, o, [this, trigger] { add(trigger); });
  };
  addOn(m_c.lsSrcDate, &QListWidget::itemDoubleClicked, AddTrigger::DoubleMonth);
  addOn(m_c.lsRecommend, &QListWidget::itemDoubleClicked, AddTrigger::DoubleRecommend);
  addOn(m_c.lsMissing, &QListWidget::itemDoubleClicked, AddTrigger::DoubleMissing);
  // The text is copied when start runs; later changes to m_opt do not reach the message.
  QObject::connect(m_c.lsPreview, &QListWidget::itemClicked, o, [text = m_opt.previewClickText] {
    lexor::messages().show(text, lexor::MsgButtons::Ok, lexor::MsgIcon::None);
  });
  addOn(m_c.btAdd, &QPushButton::clicked, AddTrigger::Add);
  addOn(m_c.btAddRecommend, &QPushButton::clicked, AddTrigger::AddRecommend);
  addOn(m_c.btAddAllRecommend, &QPushButton::clicked, AddTrigger::AddAllRecommend);
  addOn(m_c.btAddMissing, &QPushButton::clicked, AddTrigger::AddMissing);
  addOn(m_c.btAddAllMissing, &QPushButton::clicked, AddTrigger::AddAllMissing);
  QObject::connect(m_c.btRemove, &QPushButton::clicked, o, [this] { removeCurrent(); });
  QObject::connect(m_c.btClear, &QPushButton::clicked, o, [this] { clear(); });
  QObject::connect(m_c.ckAllDays, &QCheckBox::toggled, o, [this] { showFrames(); });
  QObject::connect(m_c.UdYearUp, &QToolButton::clicked, o, [this] { yearUp(); });
  QObject::connect(m_c.UdYearDown, &QToolButton::clicked, o, [this] { yearDown(); });
  QObject::connect(m_c.udMonthUp, &QToolButton::clicked, o, [this] { monthUp(); });
  QObject::connect(m_c.udMonthDown, &QToolButton::clicked, o, [this] { monthDown(); });
  QObject::connect(m_c.timerBlink, &QTimer::timeout, o, [this] { blink(); });
  // Starting the timer here gives a first blink as the dialog opens.
  m_c.timerBlink->start();
}

void DateChooser::showBook(int today) {
  const QDate date = lexor::dateOfDayNumber(today);
  m_year = date.year();
  m_month = date.month();
  // Year and month come from `today`, while the due and missed lists use the clock's own day.
  showYearMonth();
  showChosen();
  fillMonth();
  fillMissing();
  fillRecommended();
}

// ---- the source lists

void DateChooser::fillMonth() {
  m_c.lsSrcDate->clear();
  m_monthItems.clear();
  for (const rc::DateEntry& e : rc::monthDates(m_book.pages(), m_year, m_month)) {
    // Each item is pushed before its row is added, so any signal raised by the new row finds its
    // item already there.
    m_monthItems.push_back(rc::dateItem(e));
    m_c.lsSrcDate->addItem(m_monthItems.back().text);
  }
  if (m_monthItems.empty()) return;
  // Once start has connected the list, making row 0 current also previews that date.
  m_c.lsSrcDate->setCurrentRow(0);
  if (m_opt.selectFirstMonthRow) m_c.lsSrcDate->item(0)->setSelected(true);
}

void DateChooser::fillRecommended() {
  m_c.lsRecommend->clear();
  m_recommendItems.clear();
  int total = 0;
  // The pages of all due dates are summed; dates of 2 and 3 pages give 5 for lbTotalRecommend.
  for (const rc::DateEntry& e : rc::dueDates(m_book.pages(), m_book.intervals(), lexor::clock().today())) {
    m_recommendItems.push_back(rc::dateItem(e));
    m_c.lsRecommend->addItem(m_recommendItems.back().text);
    total += e.pages;
  }
  m_c.lbTotalRecommend->setText(rc::listTotalText(total));
}

void DateChooser::fillMissing() {
  m_c.lsMissing->clear();
  m_missingItems.clear();
  int total = 0;
  for (const rc::MissedEntry& e : rc::missedDates(m_book.pages(), m_book.intervals(), lexor::clock().today())) {
    m_missingItems.push_back(rc::missedItem(e));
    m_c.lsMissing->addItem(m_missingItems.back().text);
    total += e.date.pages;
  }
  m_c.lbTotalMissing->setText(rc::listTotalText(total));
}

void DateChooser::showYearMonth() {
  m_c.pnYear->setText(QStringLiteral(" %1年").arg(m_year));
  m_c.pnMonth->setText(QStringLiteral(" %1月").arg(m_month));
}

void DateChooser::yearUp() {
  ++m_year;
  showYearMonth();
  fillMonth();
}

void DateChooser::yearDown() {
  // When previousYear returns the same year, nothing is redrawn.
  const int year = rc::previousYear(m_year);
  if (year == m_year) return;
  m_year = year;
  showYearMonth();
  fillMonth();
}

void DateChooser::monthUp() {
  // Only m_month changes here; the year is stepped by its own arrows.
  m_month = rc::nextMonth(m_month);
  showYearMonth();
  fillMonth();
}

void DateChooser::monthDown() {
  m_month = rc::previousMonth(m_month);
  showYearMonth();
  fillMonth();
}

void DateChooser::showFrames() {
  // Checked hides all five frames; unchecked shows them again.
  const bool show = !m_c.ckAllDays->isChecked();
  for (QWidget* f : std::initializer_list<QWidget*>{m_c.frToday, m_c.frRecommend, m_c.frMissing, m_c.frRecord,
                                                    m_c.frPreviewDate})
    f->setVisible(show);
}

// ---- preview

void DateChooser::listClick(QListWidget* list, const std::vector<DateItem>& items) {
  const int row = list->currentRow();
  // Guards against rows past the vector and against the -1 of a list with no current row.
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  const DateItem& item = items[static_cast<std::size_t>(row)];
  preview(rc::dateText(item.day), item.pages);
}

void DateChooser::clearPreview() {
  m_c.lsPreview->clear();
  for (QLabel* l : m_c.lbForgetDay) l->clear();
  if (m_opt.forgetHeading) m_opt.forgetHeading->setText(QString::fromUtf8(kForgetDaysHeading));
}

void DateChooser::preview(const QString& dateText, int pages) {
  // The caption and the count are set before the date is read, so even a text that is no date
  // shows them.
  m_c.frPreviewDate->setTitle(QStringLiteral("对于在 ") + dateText + QStringLiteral(" 初记的内容："));
  m_c.lbThisDay->setText(QStringLiteral("在这一天您初记了以下 %1 页单词").arg(pages));
  // blink resets its counter when it stops, so a restart runs four fresh ticks.
  if (!m_c.timerBlink->isActive()) m_c.timerBlink->start();
  if (m_opt.clearPreviewFirst) clearPreview();
  int day = 0;
  // The day number is read back from the text. This failure and a missing reference page both
  // return before the wait cursor is set, so setOverrideCursor and restoreOverrideCursor stay
  // paired.
  if (!rc::dayOfItem(dateText, day)) return;
  const auto book = m_book.pages();
  const std::vector<int> ofDay = rc::pagesOfDay(book, day);
  const int ref = rc::referencePage(book, ofDay);
  if (ref < 0) return;  // a date without pages has nothing to show
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!m_opt.clearPreviewFirst) clearPreview();
  const int words = m_book.wordCount();
  int place = 0;
  for (int p : ofDay) {
    // Page p covers positions p*kWordsPerPage up to (p+1)*kWordsPerPage, cut at wordCount, so the
    // last page may be short.
    for (int w = p * corvex::kWordsPerPage; w < (p + 1) * corvex::kWordsPerPage && w < words; ++w) {
      // Breaks follow the count of words shown, not page edges: every kWordsPerPage words a blank
      // row goes in before the next word, so after a short page the break falls inside the
      // following page.
      if (place > 0 && place % corvex::kWordsPerPage == 0) m_c.lsPreview->addItem(QString());
      m_c.lsPreview->addItem(m_book.word(w));
      ++place;
    }
  }
  const corvex::PageTag& page = book[static_cast<std::size_t>(ref)];
  // Review days come from the reference page alone, at most one per label, green when done and
  // dark red otherwise.
  const std::vector<rc::ReviewDay> days = rc::reviewDaysOf(page, m_book.intervals());
  for (std::size_t j = 0; j < days.size() && j < m_c.lbForgetDay.size(); ++j) {
    m_c.lbForgetDay[j]->setText(QStringLiteral("%1. ").arg(j + 1) + rc::dateText(days[j].day));
    setTextColor(m_c.lbForgetDay[j], days[j].done ? kDateGreen : kDateDarkRed);
  }
  // The congratulation replaces the heading that clearPreview has just reset.
  if (m_opt.forgetHeading && page.reviews >= 7) m_opt.forgetHeading->setText(QString::fromUtf8(kAllReviewsDone));
  QApplication::restoreOverrideCursor();
}

void DateChooser::blink() {
  ++m_blink;
  // Ticks 1 and 3 show the button colour, and ticks 2 and 4 show dark red; at tick 4 the counter
  // resets and the timer stops.
  setTextColor(m_c.frPreviewDate, m_blink % 2 == 0 ? kDateDarkRed : m_owner.palette().color(QPalette::Button));
  if (m_blink >= 4) {
    m_blink = 0;
    m_c.timerBlink->stop();
  }
}

// ---- the chosen set

void DateChooser::showChosen(int currentRow) {
  // The callback hears the total before the list is redrawn.
  if (m_opt.chosenShown) m_opt.chosenShown(m_chosen.total());
  showChosenDates(m_c.lsDestDate, m_c.pnSelectedPages, m_chosen, currentRow);
}

void DateChooser::add(AddTrigger trigger) {
  QListWidget* list = sourceOf<QListWidget*>(trigger, m_c.lsSrcDate, m_c.lsRecommend, m_c.lsMissing);
  const auto& items = sourceOf<const std::vector<DateItem>>(trigger, m_monthItems, m_recommendItems, m_missingItems);
  // The trigger picks the list and its item vector, and the chosen list is redrawn only when
  // something was added.
  if (addChosenDates(m_chosen, trigger, list, items)) showChosen();
}

void DateChooser::removeCurrent() {
  // After a removal, row 0 becomes current, or no row when the set is empty.
  if (removeCurrentDate(m_c.lsDestDate, m_chosen)) showChosen(m_chosen.items().empty() ? -1 : 0);
}

void DateChooser::clear() {
  m_chosen.clear();
  showChosen();
}

}  // namespace lexkit
