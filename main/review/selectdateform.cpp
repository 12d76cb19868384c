/*
 * Runs the review-date dialog. The constructor builds the layout, gives the date chooser callbacks
 * that read the page tags, the active intervals, the book's word count and its words, then calls
 * load. load reads the book index into the globals, opens the book library, reads the page tags
 * and needs at least one learned page; on any failure it shows a message and returns false.
 * btOk_Click records the review on a copy of the tags and writes it, and only when the write
 * succeeds does it publish the pages in ReviewPages and set ReviewCancelled to 0. unload, reached
 * from done or the destructor, runs once and releases the index, the library and the tags.
 */
#include "selectdateform.h"

#include "common/system.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace lexmain {
namespace {

namespace rc = corvex::reviewcal;

// Shown by btRecommend_Click when neither the recommended nor the missed dates add anything; the
// dialog is then rejected.
constexpr char kNothingDue[] =
    "     按照学习计划，今天没有什么内容是要复习的。或者今天该复习的您都已经复习过了。所以您现在不用复习，可以轻松一下了。"
    "如果您还是想再复习一下的话，那么刚才在选复习方式的时候就不要选“让计算机自动选择要复习的单词”";
// Shown by btOk_Click when "all days" is off and the chosen list is empty or totals zero; the
// dialog stays open.
constexpr char kNothingChosen[] =
    "     看来您还没有学会怎么用本功能。请注意看界面底部的提示，以及按 “使用说明” 按钮看使用说明。"
    "如果您懒得学怎么用，就按 “按建议复习” 或者 “全部复习” 按钮好了";
constexpr char kPagesNotWritten[] = "学习记录文件写错误，这次复习没有记录下来，所以不能开始复习。";

// Every message here has a single Ok button; the icon defaults to none.
void say(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

// m_tags holds one tag per page plus a trailing record, so the span leaves out the last element; 6
// tags give 5 pages. An empty vector gives an empty span instead of letting size() - 1 wrap
// around.
std::span<const corvex::PageTag> bookPages(const std::vector<corvex::PageTag>& tags) {
  return std::span<const corvex::PageTag>(tags).first(tags.empty() ? 0 : tags.size() - 1);
}

// The word at a place of the book, empty where the index has none.
QString bookWord(int position) {
  const auto& index = globals().BookIndex;
  std::string word;
  // A negative position becomes a huge size_t after the cast, so it fails this check and the word
  // stays empty.
  if (static_cast<std::size_t>(position) < index.size())
    corvex::vcGetEnglishWordFromBook(index[static_cast<std::size_t>(position)], word);
  return lexor::fromGbk(CutAtNul(word));
}

}  // namespace

SelectDateForm::SelectDateForm(QWidget* parent) : QDialog(parent), DateDialogEvents(this) {
  // Must run before the options are filled, since forgetHeading takes lbForgetDays, which the
  // layout creates.
  buildLayout();
  lexkit::DateChooser::Options options;
  options.captionColor = Qt::red;
  options.previewClickText = QStringLiteral("在这个列表框就是给您看看而已，点它没什么用。");
  options.clearPreviewFirst = true;
  options.forgetHeading = lbForgetDays;
  // Each time the chooser shows a new chosen total, it is stored as ReviewPageCount.
  options.chosenShown = [](int total) { globals().ReviewPageCount = total; };
  // The lambdas read m_tags and the globals when they are called, so they see the tags that load
  // reads after this call.
  m_dates.start({[this] { return bookPages(m_tags); }, [] { return activeIntervals(globals()); },
                 [] { return globals().BookWordCount; }, &bookWord},
                std::move(options));
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btRecommend, &QPushButton::clicked, this, [this] { btRecommend_Click(); });
  connect(btReviewAll, &QPushButton::clicked, this, [this] { btReviewAll_Click(); });
  // The result is dropped; only a full success sets FormLoadOk to 1.
  load();
}

// The m_unloaded guard turns this into a no-op after done has already unloaded.
SelectDateForm::~SelectDateForm() { unload(); }

bool SelectDateForm::load() {
  auto& g = globals();
  // Only a confirmed OK starts a review; every other way out leaves this.
  g.ReviewCancelled = -1;
  m_today = lexor::clock().today();
  setWindowTitle(QStringLiteral("澄心记2003  今日：") + rc::dateText(m_today));
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int words = corvex::vcOpenBookIdxAndReturnNum(book);
  // -1 is reported as an open error and any other negative value as a read error. The index is
  // closed in both cases.
  if (words < 0) {
    corvex::vcCloseBookIdx();
    say(words == -1 ? "本书的索引文件打开错误." : "本书的索引文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  g.BookWordCount = words;
  // The vector is sized to the word count and zero-filled before the read fills it.
  g.BookIndex.assign(static_cast<std::size_t>(words), 0);
  const bool indexRead = corvex::vcReadBookIndex(g.BookIndex) == 0;
  // Closed whether the read succeeded or not, and before the result is checked.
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
  // From here on unload closes the library, including when a later step fails.
  m_libOpen = true;
  g.ReviewPageCount = 0;
  const int pages = corvex::vcGetBookPageNumAndOpenPageFile(book);
  if (pages < 0) {
    g.BookPageCount = 0;
    say("学习记录文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  g.BookPageCount = pages;
  // One extra tag for the trailing record that follows the pages.
  m_tags.assign(static_cast<std::size_t>(pages) + 1, corvex::PageTag{});
  if (corvex::vcReadPageTagThenCloseIt(m_tags) != 0) {
    m_tags.clear();
    say("学习记录文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  const auto learned = [](const corvex::PageTag& t) { return corvex::vcGetPageLearnDate(t) != -1; };
  // end() - 1 skips the trailing record. m_tags has at least that one record, so the range is
  // valid even when pages is 0. A page counts as learned when its learn date is not -1.
  if (std::none_of(m_tags.begin(), m_tags.end() - 1, learned)) {
    say("没有您的学习记录，说明您还没有学过本书。您应该先“初记”了本书，才能复习。", lexor::MsgIcon::Warning);
    return false;
  }
  g.FormLoadOk = 1;
  m_dates.showBook(m_today);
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
  // Any result but Accepted, including reject from the error paths, resets the flag, so only
  // btOk_Click's accept leaves it at 0.
  if (result != QDialog::Accepted) globals().ReviewCancelled = -1;
  unload();
  QDialog::done(result);
}

// ---- the lists, the preview and the chosen set

void SelectDateForm::FillMonthList() { m_dates.fillMonth(); }
void SelectDateForm::FillRecommendList() { m_dates.fillRecommended(); }
void SelectDateForm::PreviewDate(const QString& dateText, int pages) { m_dates.preview(dateText, pages); }

void SelectDateForm::btHelp_Click() {
  // The help page path is built from AppPath with Windows separators and converted to GBK for the
  // call.
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#SelectDateHelp")));
}

// ---- ending the dialog

void SelectDateForm::btRecommend_Click() {
  // Recommended dates are added first, then the missed ones. The chosen set is empty only when
  // both add nothing.
  m_dates.add(AddTrigger::AddAllRecommend);
  m_dates.add(AddTrigger::AddAllMissing);
  if (m_dates.chosen().total() == 0 || m_dates.chosen().items().empty()) {
    say(kNothingDue);
    reject();
    return;
  }
  // Clearing "all days" makes btOk_Click review only the dates just added.
  ckAllDays->setChecked(false);
  btOk_Click();
}

void SelectDateForm::btReviewAll_Click() {
  // With "all days" on, btOk_Click skips the chosen-list check and reviews every learned page.
  ckAllDays->setChecked(true);
  btOk_Click();
}

void SelectDateForm::btOk_Click() {
  auto& g = globals();
  // Empty when load failed before the tags were read or after unload; OK then does nothing.
  if (m_tags.empty()) return;
  const bool all = ckAllDays->isChecked();
  if (!all && (m_dates.chosen().items().empty() || m_dates.chosen().total() == 0)) {
    say(kNothingChosen, lexor::MsgIcon::Warning);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Reviews are recorded on a copy: only records that reached the disk count.
  std::vector<corvex::PageTag> recorded = m_tags;
  // The span covers only the pages and leaves out the trailing record, but the write below sends
  // the whole copy, trailing record included.
  const std::span<corvex::PageTag> pages(recorded.data(), recorded.size() - 1);
  const int today = lexor::clock().today();
  const auto intervals = activeIntervals(g);
  // Both calls update the tags through the span and return the pages taken for review.
  std::vector<int> taken = all ? rc::reviewAllLearned(pages, today, intervals)
                               : rc::reviewDays(pages, m_dates.chosen().days(), today, intervals);
  const bool written = corvex::vcWritePageTagFile(lexor::toGbk(g.CurBookFile), recorded) == 0;
  // Restored before any message appears, so a warning never shows with the wait cursor.
  QApplication::restoreOverrideCursor();
  if (!written) {
    // The recorded copy is dropped: the review starts only on saved records.
    say(kPagesNotWritten, lexor::MsgIcon::Warning);
    reject();
    return;
  }
  // m_tags takes the recorded copy only after it has been written.
  m_tags = std::move(recorded);
  // The count is read before taken is moved, since the move leaves taken in an unspecified state.
  g.ReviewPageCount = static_cast<std::int32_t>(taken.size());
  g.ReviewPages = std::move(taken);
  g.ReviewCancelled = 0;
  accept();
}

}  // namespace lexmain
