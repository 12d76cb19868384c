/*
 * Runs the side programs' date dialog. The constructor builds the layout, starts a DateChooser fed
 * from the selector state, then calls load. load reads the index, the interval table and the page
 * file, and refuses a book with no learned page. OK turns either every learned page or every page
 * of each chosen date into SelPages and SelPageCount. The destructor releases the page records and
 * the index that load left in the state.
 */
#include "selector/selectordateform.h"

#include "common/system.h"
#include "engine/reviewcalendar.h"
#include "engine/vcapi/vc_base.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "suitekit/datelists.h"
#include "suitekit/sidekit.h"

#include <QCheckBox>
#include <QPushButton>
#include <algorithm>

namespace lexsel {

using namespace lexkit;
namespace {

namespace rc = corvex::reviewcal;

// Shown when no page of the book has a learn date.
constexpr char kNotLearned[] =
    "本书在《澄心记》中没有学习记录，说明您还没有在《澄心记》中学过本书。您应该在《澄心记》中“单词初记”了本书，"
    "才能在本软件中考那些学过的单词";

void say(const QString& text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(text, lexor::MsgButtons::Ok, icon);
}

// The book's pages without the trailing record.
std::span<const corvex::PageTag> bookPages() {
  const SelectorState& s = selectorState();
  // The smaller of the page count (a negative count counts as 0) and the number of records held.
  // Example: 40 pages with 41 records give 40; a failed load with count -1 gives 0.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(s.SelPageFileCount, 0)),
                                              s.SelPageTags.size());
  return std::span<const corvex::PageTag>(s.SelPageTags.data(), n);
}

// The word at a place of the book, empty where the index has none.
QString bookWord(int position) {
  const SelectorState& s = selectorState();
  // A negative position converts to a huge size_t and so also counts as unknown.
  const bool known = static_cast<std::size_t>(position) < s.SelBookIndex.size();
  return known ? selectorWord(s.SelBookIndex[static_cast<std::size_t>(position)]) : QString();
}

}  // namespace

CSelectorDateRangeForm::CSelectorDateRangeForm(QWidget* parent) : QDialog(parent), DateDialogEvents(this) {
  buildLayout();
  DateChooser::Options options;
  options.captionColor = kDateDarkRed;
  options.previewClickText = QStringLiteral("在这个列表框上没有什么有意义的操作，就是看看而已。");
  options.selectFirstMonthRow = true;
  // The callbacks read the state and m_intervals when they are called, not now, so values that
  // load sets below are seen through them.
  m_dates.start({&bookPages, [this] { return m_intervals; }, [] { return selectorState().SelWordCount; }, &bookWord},
                std::move(options));
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
  connect(btReviewAll, &QPushButton::clicked, this, [this] { btReviewAll_Click(); });
  // Ready is set only when load succeeds; each failed load has already shown the user a warning.
  if (load()) selectorState().SelDialogReady = 1;
}

// Frees the memory of the page records and index that load filled into the state for this dialog.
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
  // The index is loaded first; loadSelectorIndex shows its own warning when it fails.
  if (!loadSelectorIndex()) return false;
  m_intervals = IntervalTable();
  if (!loadSelectorPages()) {
    say(QString::fromUtf8(kMsgPagesUnreadable), lexor::MsgIcon::Warning);
    return false;
  }
  const auto pages = bookPages();
  // A learn date of -1 means the page was not learned; a book with no learned page is refused.
  if (std::none_of(pages.begin(), pages.end(),
                   [](const corvex::PageTag& t) { return corvex::vcGetPageLearnDate(t) != -1; })) {
    say(QString::fromUtf8(kNotLearned), lexor::MsgIcon::Warning);
    return false;
  }
  m_dates.showBook(today);
  CenterForm(*this);
  return true;
}

// ---- the lists, the preview and the chosen list

void CSelectorDateRangeForm::FillMonthDates() { m_dates.fillMonth(); }
void CSelectorDateRangeForm::FillRecommended() { m_dates.fillRecommended(); }
void CSelectorDateRangeForm::ShowDatePreview(const QString& dateText, int pageCount) {
  m_dates.preview(dateText, pageCount);
}

void CSelectorDateRangeForm::btHelp_Click() {
  ktcomm::vcHttpPage(lexor::toGbk(sideState().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#SelectDateHelp")));
}

// ---- ending the dialog

void CSelectorDateRangeForm::btReviewAll_Click() {
  // Review-all is the all-days check followed by OK.
  ckAllDays->setChecked(true);
  btOk_Click();
}

void CSelectorDateRangeForm::btOk_Click() {
  SelectorState& s = selectorState();
  const auto pages = bookPages();
  std::vector<std::int32_t> chosen;
  if (ckAllDays->isChecked()) {
    // All days: every page with a learn date, numbered from 0.
    for (std::size_t p = 0; p < pages.size(); ++p)
      if (corvex::vcGetPageLearnDate(pages[p]) != -1) chosen.push_back(static_cast<std::int32_t>(p));
  } else {
    // An empty chosen list, or one totalling zero pages, gets the help text, and the dialog stays
    // open.
    if (m_dates.chosen().items().empty() || m_dates.chosen().total() == 0) {
      say(dateHelpText(QStringLiteral("我今天要练习的单词")), lexor::MsgIcon::Warning);
      return;
    }
    // Every page of each chosen date, the dates in the chosen list's order;
    // the count is the pages found, never a number read back from a row.
    for (int day : m_dates.chosen().days())
      for (int p : rc::pagesOfDay(pages, day)) chosen.push_back(p);
  }
  // Stored only on success. SelCancelled keeps the 0 that runRangeDialog set, so the entry reads
  // this as a choice.
  s.SelPages = std::move(chosen);
  s.SelPageCount = static_cast<int>(s.SelPages.size());
  done(QDialog::Accepted);
}

void CSelectorDateRangeForm::btCancel_Click() {
  // Escape reaches this too, through reject.
  selectorState().SelCancelled = -1;
  done(QDialog::Rejected);
}

void CSelectorDateRangeForm::reject() { btCancel_Click(); }

}  // namespace lexsel
