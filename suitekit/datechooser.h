#pragma once
// The part of the two learn-date dialogs (the main program's review dates and
// the side programs' date-range selector) that is the same in both: the
// controls they lay out under the same names, and DateChooser, which fills
// the three source lists, steps the shown month, previews a date with its
// review days, blinks the preview's caption and keeps the chosen set. Each
// dialog owns one DateChooser and tells it how its book is read; loading the
// book and what OK does stay with the dialog.
#include "engine/reviewdatelist.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace lexkit {

// The controls both dialogs have; each dialog carries them as its members.
struct DateDialogControls {
  // 1. the month of first learnings
  QGroupBox* frRecord = nullptr;
  QLabel* pnYear = nullptr;
  QToolButton* UdYearUp = nullptr;
  QToolButton* UdYearDown = nullptr;
  QLabel* pnMonth = nullptr;
  QToolButton* udMonthUp = nullptr;
  QToolButton* udMonthDown = nullptr;
  QListWidget* lsSrcDate = nullptr;
  QPushButton* btAdd = nullptr;
  // 2. the dates due today
  QGroupBox* frRecommend = nullptr;
  QListWidget* lsRecommend = nullptr;
  QLabel* lbTotalRecommend = nullptr;
  QPushButton* btAddRecommend = nullptr;
  QPushButton* btAddAllRecommend = nullptr;
  // 3. the dates with a missed review
  QGroupBox* frMissing = nullptr;
  QListWidget* lsMissing = nullptr;
  QLabel* lbTotalMissing = nullptr;
  QPushButton* btAddMissing = nullptr;
  QPushButton* btAddAllMissing = nullptr;
  // the chosen dates
  QGroupBox* frToday = nullptr;
  QListWidget* lsDestDate = nullptr;
  QLabel* pnSelectedPages = nullptr;
  QPushButton* btRemove = nullptr;
  QPushButton* btClear = nullptr;
  // the preview of one date
  QGroupBox* frPreviewDate = nullptr;
  QLabel* lbThisDay = nullptr;
  QListWidget* lsPreview = nullptr;
  std::array<QLabel*, 7> lbForgetDay{};
  // the buttons at the side, the hidden check box, the help line
  QPushButton* btOk = nullptr;
  QPushButton* btHelp = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btReviewAll = nullptr;
  QCheckBox* ckAllDays = nullptr;
  QLabel* lbHelp = nullptr;
  QTimer* timerBlink = nullptr;
};

// The first frame, "1.您的初记情况记录", at its place in the dialog with the
// month chooser at its top.
void layRecordFrame(QWidget* dialog, DateDialogControls& c);

// The preview's seven review-day labels from `top` down, 17 apart, and the
// legend below them: its texts at `legendTop`, their colour boxes 4 lower,
// the legend's four labels named as given (box, text, box, text).
void layForgetDays(DateDialogControls& c, int top, int legendTop, const std::array<const char*, 4>& legendNames);

class DateChooser {
 public:
  // How the dialog's book is read.
  struct Book {
    std::function<std::span<const corvex::PageTag>()> pages;  // without the trailing record
    std::function<corvex::ReviewIntervals()> intervals;
    std::function<int()> wordCount;
    std::function<QString(int position)> word;  // empty where the index has none
  };
  // Where the two dialogs differ.
  struct Options {
    // The preview caption's colour before its first blink.
    QColor captionColor;
    // What a click on the preview list says.
    QString previewClickText;
    // Filling the month list also selects its first row, besides making it
    // current.
    bool selectFirstMonthRow = false;
    // A preview empties the word list and the review days before it reads
    // the date (so a text that is no date leaves them empty); otherwise only
    // once it has found a page of the date.
    bool clearPreviewFirst = false;
    // The heading over the review days, when the dialog names it: reset by
    // each preview, a congratulation once all seven reviews are done.
    QLabel* forgetHeading = nullptr;
    // Told the chosen page total each time the chosen set is shown.
    std::function<void(int total)> chosenShown;
  };

  DateChooser(QDialog& owner, DateDialogControls& controls);

  // Once the controls stand: colours the preview frame, connects the lists,
  // the add, remove and clear buttons, the arrows, the check box and the
  // blink timer, and starts a blink.
  void start(Book book, Options options);
  // Shows the month of `today` and fills every list.
  void showBook(int today);

  void fillMonth();
  void fillRecommended();
  void fillMissing();
  void yearUp();
  void yearDown();
  void monthUp();
  void monthDown();
  // ckAllDays: every frame but the buttons hides while it is checked.
  void showFrames();

  void preview(const QString& dateText, int pages);
  // One tick of the caption's blink: four ticks, ending dark red.
  void blink();

  void add(corvex::reviewcal::AddTrigger trigger);
  void removeCurrent();
  void clear();
  void showChosen(int currentRow = -1);

  int year() const { return m_year; }
  int month() const { return m_month; }
  const corvex::reviewcal::ChosenDates& chosen() const { return m_chosen; }

 private:
  void listClick(QListWidget* list, const std::vector<corvex::reviewcal::DateItem>& items);
  void clearPreview();
  void showYearMonth();

  QDialog& m_owner;
  DateDialogControls& m_c;
  Book m_book;
  Options m_opt;
  std::vector<corvex::reviewcal::DateItem> m_monthItems;
  std::vector<corvex::reviewcal::DateItem> m_recommendItems;
  std::vector<corvex::reviewcal::DateItem> m_missingItems;
  corvex::reviewcal::ChosenDates m_chosen;
  int m_year = 0;
  int m_month = 0;
  int m_blink = 0;
};

// The handlers both dialogs answer alike, under the forms' names, with the
// controls they act on. A dialog inherits them next to QDialog (which it
// passes as the owner) and starts m_dates once its controls stand.
class DateDialogEvents : public DateDialogControls {
 public:
  void CountMissing() { m_dates.fillMissing(); }
  void btAdd_Click() { m_dates.add(corvex::reviewcal::AddTrigger::Add); }
  void btAddRecommend_Click() { m_dates.add(corvex::reviewcal::AddTrigger::AddRecommend); }
  void btAddAllRecommend_Click() { m_dates.add(corvex::reviewcal::AddTrigger::AddAllRecommend); }
  void btAddMissing_Click() { m_dates.add(corvex::reviewcal::AddTrigger::AddMissing); }
  void btAddAllMissing_Click() { m_dates.add(corvex::reviewcal::AddTrigger::AddAllMissing); }
  void lsSrcDate_DblClick() { m_dates.add(corvex::reviewcal::AddTrigger::DoubleMonth); }
  void lsRecommend_DblClick() { m_dates.add(corvex::reviewcal::AddTrigger::DoubleRecommend); }
  void lsMissing_DblClick() { m_dates.add(corvex::reviewcal::AddTrigger::DoubleMissing); }
  void btRemove_Click() { m_dates.removeCurrent(); }
  void btClear_Click() { m_dates.clear(); }
  void ckAllDays_Click() { m_dates.showFrames(); }
  void UdYear_UpClick() { m_dates.yearUp(); }
  void UdYear_DownClick() { m_dates.yearDown(); }
  void udMonth_UpClick() { m_dates.monthUp(); }
  void udMonth_DownClick() { m_dates.monthDown(); }
  // One tick of the preview caption's blink: four ticks, ending dark red.
  void timerBlink_Timer() { m_dates.blink(); }

  int shownYear() const { return m_dates.year(); }
  int shownMonth() const { return m_dates.month(); }
  const corvex::reviewcal::ChosenDates& chosen() const { return m_dates.chosen(); }

 protected:
  explicit DateDialogEvents(QDialog* owner) : m_dates(*owner, *this) {}
  ~DateDialogEvents() = default;

  DateChooser m_dates;
};

}  // namespace lexkit
