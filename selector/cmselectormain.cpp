/*
 * Implements the selector's entries over one program-wide SelectorState. Each entry writes its
 * inputs into the state and constructs a dialog. The dialog's constructor loads the data and sets
 * SelDialogReady or SelCancelled. The entry then runs the dialog modally through the dialogs
 * service and, once the dialog is destroyed, copies the results from the state into the caller's
 * outputs. The load helpers fill SelBookIndex and SelPageTags from the engine's files, and
 * CollectDefaultReviewPages works out today's due pages without a dialog.
 */
#include "selector/cmselectormain.h"

#include "engine/reviewcalendar.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "selector/selectorbookform.h"
#include "selector/selectordateform.h"
#include "selector/selectorgroupform.h"
#include "selector/selectorlogic.h"
#include "selector/selectornotebookform.h"
#include "suitekit/sidekit.h"

#include <QApplication>

namespace lexsel {

using namespace lexkit;

SelectorState& selectorState() {
  // Function-local static: created on first use and shared by every entry and dialog.
  static SelectorState state;
  return state;
}

// Assigns a default-constructed state, which empties the strings and vectors and zeroes every
// counter.
void resetSelectorState() { selectorState() = SelectorState{}; }

namespace {

void warn(const char* text) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
}

// Steps shared by the group and date entries: open the library unless the
// caller keeps it open, load the dialog, show it when it has something to
// show, close the library again. False when nothing was chosen.
template <typename Form>
bool runRangeDialog(int bookIsOpen) {
  SelectorState& s = selectorState();
  // With bookIsOpen 0 this call owns the library, opening it here and closing it at the end; any
  // nonzero value leaves both to the caller.
  if (bookIsOpen == 0 && corvex::vcOpenBookLib(lexor::toGbk(s.SelBookFile)) == -1) {
    lexor::messages().show(QString::fromUtf8(kMsgBookWontOpen), lexor::MsgButtons::Ok, lexor::MsgIcon::None);
    return false;
  }
  // Both flags are cleared before construction because the form's constructor sets them while it
  // loads.
  s.SelCancelled = 0;
  s.SelDialogReady = 0;
  {
    // The inner block destroys the form before the library is closed.
    Form form;
    if (s.SelDialogReady != 0)
      lexor::dialogs().exec(form);
    else
      s.SelCancelled = -1;
  }
  if (bookIsOpen == 0) corvex::vcCloseBookLib();
  // False when the form had nothing to show or set SelCancelled to -1 while it ran.
  return s.SelCancelled != -1;
}

}  // namespace

// With autoRun nonzero, btOk_Click confirms the saved book without showing the dialog, unless that
// book has no words.
int SelectBook(int autoRun, QString& book, QString& title) {
  SelectorState& s = selectorState();
  // Saved before the form is built, because the form's load sets the flag to 0; a cancel puts it
  // back.
  const int hostFlag = corvex::vcGetReviewNoteBookFlag();
  s.SelCancelled = 0;
  {
    CSelectorBookForm form;
    if (autoRun != 0)
      form.btOk_Click();
    else
      form.runModal();
  }
  // Outputs change only on this path; -1 means a book was chosen.
  if (s.SelCancelled == 0) {
    book = s.SelBookFile;
    title = s.SelBookTitle;
    return -1;
  }
  // The dialog set the flag for books; the host's content is unchanged.
  corvex::vcSetReviewNoteBookFlag(hostFlag);
  return 0;
}

int SelectNotebook(QString& book, QString& title) {
  SelectorState& s = selectorState();
  s.SelCancelled = 0;
  {
    CSelectorNotebookForm form;
    lexor::dialogs().exec(form);
  }
  // Unlike SelectBook, the dialog is always shown, and any nonzero SelCancelled counts as a
  // cancel.
  if (s.SelCancelled != 0) return 0;
  book = s.SelBookFile;
  title = s.SelBookTitle;
  return -1;
}

int SelectGroupRange(const QString& book, int, int bookIsOpen, int notebookMode, int& firstWord, int& lastWord) {
  SelectorState& s = selectorState();
  s.SelBookFile = book;
  // Stored so the group form can read it during its load.
  s.SelNotebookMode = notebookMode;
  if (!runRangeDialog<CSelectorGroupRangeForm>(bookIsOpen)) return 0;
  // pagesWordRange turns the chosen pages into word positions, using the book's word count.
  const WordSpan range = pagesWordRange(s.SelStartPage, s.SelEndPage, s.SelWordCount);
  firstWord = range.first;
  lastWord = range.last;
  return 1;
}

int SelectDateRange(const QString& book, int useDefault, int bookIsOpen, int, std::vector<std::int32_t>& pages) {
  SelectorState& s = selectorState();
  s.SelBookFile = book;
  // With -1 no dialog is shown: today's due pages are collected directly, and their count is
  // returned even when it is 0.
  if (useDefault == -1) {
    const int n = CollectDefaultReviewPages();
    pages = s.SelPages;
    // Emptied after the copy, so the state keeps no page list between calls.
    s.SelPages.clear();
    return n;
  }
  if (!runRangeDialog<CSelectorDateRangeForm>(bookIsOpen)) return 0;
  pages = s.SelPages;
  s.SelPages.clear();
  return s.SelPageCount;
}

corvex::ReviewIntervals IntervalTable() {
  const auto read = corvex::reviewcal::readIntervalSettings(
      [](const QString& key, const QString& def) { return GetUserSetting(key, def); });
  selectorState().SelUseDefaultInterval = read.useDefault;
  return read.active;
}

bool loadSelectorPages() {
  SelectorState& s = selectorState();
  s.SelPageTags.clear();
  const int pages = corvex::vcGetBookPageNumAndOpenPageFile(lexor::toGbk(s.SelBookFile));
  if (pages < 0) {
    // A negative count from the engine is kept as the error result, and SelPageTags stays empty.
    s.SelPageFileCount = pages;
    return false;
  }
  s.SelPageFileCount = pages;
  // One record more than the page count: 5 pages give 6 records, the last one following the pages.
  s.SelPageTags.resize(static_cast<std::size_t>(pages) + 1);
  // The engine reads into the vector and closes the page file; a nonzero result is a failure and
  // leaves the tags empty.
  if (corvex::vcReadPageTagThenCloseIt(s.SelPageTags) != 0) {
    s.SelPageTags.clear();
    return false;
  }
  return true;
}

int CollectDefaultReviewPages() {
  SelectorState& s = selectorState();
  const int today = lexor::clock().today();
  s.SelPageCount = 0;
  s.SelPages.clear();
  // If the page file cannot be read, this returns 0 with SelPages left empty.
  const corvex::ReviewIntervals intervals = IntervalTable();
  if (!loadSelectorPages()) return 0;
  // Only the first SelPageFileCount records are passed, which leaves out the trailing record.
  const std::span<const corvex::PageTag> pages(s.SelPageTags.data(), static_cast<std::size_t>(s.SelPageFileCount));
  for (int p : corvex::reviewcal::defaultReviewPages(pages, intervals, today)) s.SelPages.push_back(p);
  s.SelPageCount = static_cast<int>(s.SelPages.size());
  // The page records are released after use; only the page numbers stay in the state.
  s.SelPageTags.clear();
  s.SelPageTags.shrink_to_fit();
  return s.SelPageCount;
}

bool loadSelectorIndex() {
  SelectorState& s = selectorState();
  s.SelBookIndex.clear();
  const int words = corvex::vcOpenBookIdxAndReturnNum(lexor::toGbk(s.SelBookFile));
  if (words < 0) {
    // Takes back one level of override cursor, so the warning does not appear under a busy cursor.
    QApplication::restoreOverrideCursor();
    // An index that opens but cannot be read whole is a read error.
    warn(words == -2 ? kMsgIndexUnreadable : kMsgIndexWontOpen);
    return false;
  }
  s.SelWordCount = words;
  // One library position per word of the book.
  s.SelBookIndex.resize(static_cast<std::size_t>(words));
  if (corvex::vcReadBookIndex(s.SelBookIndex) != 0) {
    // After a successful open, the index is closed on both the failure and success paths.
    corvex::vcCloseBookIdx();
    s.SelBookIndex.clear();
    warn(kMsgIndexUnreadable);
    return false;
  }
  corvex::vcCloseBookIdx();
  return true;
}

QString selectorWord(std::int32_t position) {
  std::string word;
  corvex::vcGetEnglishWordFromBook(position, word);
  return lexor::fromGbk(CutAtNul(word));
}

}  // namespace lexsel
