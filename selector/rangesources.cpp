/*
 * Adapts the word-range panel's RangeSources interface to engine calls and selector entries. Each
 * override forwards to a single function, and book ids are converted to GBK before they reach the
 * engine.
 */
#include "selector/rangesources.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_base_tags.h"
#include "platform/codepage.h"
#include "selector/cmselectormain.h"
#include "suitekit/sidekit.h"

namespace lexsel {

using namespace lexkit;

int SelectorRangeSources::openTags(const QString& book) { return openOwnTags(lexor::toGbk(book)); }
int SelectorRangeSources::readTags(std::span<std::int32_t> tags) { return corvex::vcReadWordTagThenCloseTag(tags); }
int SelectorRangeSources::openIndex(const QString& book) { return corvex::vcOpenBookIdxAndReturnNum(lexor::toGbk(book)); }
int SelectorRangeSources::readIndex(std::span<std::int32_t> positions) { return corvex::vcReadBookIndex(positions); }
void SelectorRangeSources::closeIndex() { corvex::vcCloseBookIdx(); }
void SelectorRangeSources::setNotebookFlag(int flag) { corvex::vcSetReviewNoteBookFlag(flag); }

int SelectorRangeSources::selectBook(int autoRun, QString& book, QString& title) {
  return SelectBook(autoRun, book, title);
}
int SelectorRangeSources::selectNotebook(QString& book, QString& title) { return SelectNotebook(book, title); }
int SelectorRangeSources::selectGroupRange(const QString& book, int notebookMode, int& firstWord, int& lastWord) {
  // Always passes bookIsOpen 0, so the selector opens the book library for the dialog and closes
  // it afterwards.
  return SelectGroupRange(book, 0, 0, notebookMode, firstWord, lastWord);
}
int SelectorRangeSources::selectDateRange(const QString& book, int useDefault, std::vector<std::int32_t>& pages) {
  // -1 takes today's due pages without a dialog, and bookIsOpen is not used on that path. Any
  // other value runs the dialog with bookIsOpen 0, so the library is opened for it.
  return useDefault == -1 ? SelectDateRange(book, -1, -1, 0, pages) : SelectDateRange(book, 0, 0, 0, pages);
}

}  // namespace lexsel
