// Word tags and degrees.
#include "engine/booklib.h"
#include "engine/bookread.h"
#include "engine/state.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"

#include "platform/files.h"
#include "platform/records.h"

#include <algorithm>
#include <limits>

namespace corvex {
namespace {

constexpr std::int64_t kHeaderBytes = 4 * kTagHeaderLongs;

lexor::Bytes tagBytes(std::span<const std::int32_t> longs) {
  lexor::RecordWriter out(longs.size() * 4);
  for (std::int32_t v : longs) out.i32(v);
  return out.take();
}

}  // namespace

int vcOpenBookTagAndReturnNum(std::string_view book) {
  BaseState& s = engine().base;
  vcCloseBookTag();
  s.m_tagReconcile = {};
  // The file is read straight into the kept tags, then cut or padded to the
  // book. Whether it is there is what the open says: a set of files a crash
  // left half replaced is finished first, so tags it brings are read, not
  // made anew over.
  std::uint64_t bytes = 0;
  booklib::FoundFile found;
  lexor::ReadError e =
      booklib::readWholeFile(booklib::writtenUserFilePath(book, ".tag"), kMaxRecordFileBytes, s.m_tags, bytes, &found);
  if (found.missing) {
    // A notebook's caller makes its tags itself.
    if (s.m_reviewNoteBookFlag) return 0;
    const int words = booklib::indexWordCount(booklib::writtenShippedIndexPath(book));
    if (words < 0) return -1;
    std::vector<std::int32_t> fresh(static_cast<std::size_t>(kTagHeaderLongs + words), InitialWordTag());
    if (!saveMissingUserFile(found.path, tagBytes(fresh))) return -1;
    e = booklib::readWholeFile(found.path, kMaxRecordFileBytes, s.m_tags, bytes);
  }
  if (e == lexor::ReadError::CannotOpen) {
    s.m_tags.clear();
    return -1;
  }
  if (e != lexor::ReadError::None || s.m_tags.size() < static_cast<std::size_t>(kTagHeaderLongs)) {
    s.m_tags.clear();
    return -2;
  }

  const int fileCount = static_cast<int>(s.m_tags.size()) - kTagHeaderLongs;
  const int bookCount = booklib::indexWordCount(s.m_reviewNoteBookFlag ? booklib::writtenIndexPath(book)
                                                                      : booklib::writtenShippedIndexPath(book));
  if (bookCount == -2) {  // an index too large to be a book's
    s.m_tags.clear();
    return -1;
  }
  s.m_tagReconcile = {fileCount, bookCount};
  const int count = bookCount >= 0 ? bookCount : fileCount;
  s.m_tags.resize(static_cast<std::size_t>(kTagHeaderLongs + count), InitialWordTag());
  s.m_tagOpen = true;
  return count;
}

int vcReadWordTagThenCloseTag(std::span<std::int32_t> tags) {
  BaseState& s = engine().base;
  if (!s.m_tagOpen) return -2;
  const std::size_t n = std::min(tags.size(), s.m_tags.size());
  std::copy_n(s.m_tags.begin(), n, tags.begin());
  std::fill(tags.begin() + static_cast<std::ptrdiff_t>(n), tags.end(), InitialWordTag());
  vcCloseBookTag();
  return 0;
}

void vcCloseBookTag() {
  BaseState& s = engine().base;
  s.m_tagOpen = false;
  s.m_tags.clear();
}

LoadReconcile lastTagReconcile() { return engine().base.m_tagReconcile; }

int vcWriteWordTagFile(std::string_view book, std::span<const std::int32_t> tags, int wordCount) {
  if (wordCount < 0 || tags.size() < static_cast<std::size_t>(kTagHeaderLongs) + static_cast<std::size_t>(wordCount))
    return -3;
  const lexor::Bytes bytes = tagBytes(tags.first(static_cast<std::size_t>(kTagHeaderLongs + wordCount)));
  return saveUserFile(booklib::userFilePath(book, ".tag"), bytes) ? 0 : -3;
}

int vcGetBookWordNumFromTagFile(std::string_view book) {
  std::int64_t len = lexor::fileSize(booklib::userFilePath(book, ".tag"));
  if (len <= 0) return -1;
  if (len < kHeaderBytes) return -2;
  return static_cast<int>(std::min<std::int64_t>(len / 4 - kTagHeaderLongs, std::numeric_limits<int>::max()));
}

int vcGetPriority(std::int32_t tag) {
  int degree = tag & 7;
  return degree > 5 ? 5 : degree;
}

void vcSetPriority(std::int32_t& tag, int degree) {
  // A degree outside 0 to 5 must never spill into the other fields.
  degree = std::clamp(degree, 0, 5);
  tag = static_cast<std::int32_t>((static_cast<std::uint32_t>(tag) & ~7u) | static_cast<std::uint32_t>(degree));
}

int vcGetTagQtWordPosition(std::int32_t tag) { return static_cast<int>((static_cast<std::uint32_t>(tag) >> 4) & 0xF); }
int vcGetTagQtNo(std::int32_t tag) { return static_cast<int>((static_cast<std::uint32_t>(tag) >> 16) & 0xFFF); }
int vcGetTagType(std::int32_t tag) { return static_cast<int>(static_cast<std::uint32_t>(tag) >> 28); }

}  // namespace corvex
