// Rebuilding notebooks: deleting chosen words, copying a book into a notebook,
// and the two repairs of index, library and tag file.
#include "engine/booklib.h"
#include "engine/collections_files.h"
#include "engine/notebooks.h"
#include "engine/vcapi/vc_base.h"

#include <algorithm>
#include <optional>

namespace corvex {

using namespace notes;

namespace {

// A record of the open book library is at most this long.
constexpr std::size_t kRecordRead = 64 * 1024;

}  // namespace

int vcDeleteNoteBookWords(int n, std::span<const std::int32_t> positions, std::span<const std::int32_t> tags,
                          std::span<const std::int32_t> flags) {
  const std::size_t count = positions.size();
  if (flags.size() < count || tags.size() < kTagHeaderLongs + count || !booklib::libraryOpen()) return -1;
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(n));
  if (!lock.locked()) {
    vcCloseBookLib();
    return -1;
  }
  lexor::Bytes lib, index;
  std::vector<std::int32_t> keptTags(kTagHeaderLongs, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (flags[i] != 0) continue;
    lexor::RecordWriter w;
    w.i32(static_cast<std::int32_t>(lib.size()));
    index.insert(index.end(), w.data().begin(), w.data().end());
    keptTags.push_back(tags[kTagHeaderLongs + i]);
    // Each kept record stands as '$', record, '$'. A position outside the
    // library would lose the word: the notebook is left as it is.
    const auto record = booklib::readRecord(positions[i], kRecordRead);
    if (!record) {
      vcCloseBookLib();
      return -1;
    }
    lib.push_back('$');
    lib.insert(lib.end(), record->begin(), record->end());
    lib.push_back('$');
  }
  vcCloseBookLib();
  // Words another program appended since the caller read the index (the test
  // centre's wrong words) are kept behind the others, with their tags.
  const auto indexNow = coll::readAll(indexPath(n));
  // Only an index that still begins with the caller's entries was appended
  // to; one rebuilt meanwhile is the caller's to replace.
  const std::vector<std::int32_t> entries =
      indexNow ? coll::i32Values(std::span(indexNow->data(), indexNow->size() / 4 * 4)) : std::vector<std::int32_t>{};
  const bool appended = entries.size() > count && std::equal(positions.begin(), positions.end(), entries.begin());
  std::optional<lexor::Bytes> libNow;
  std::optional<lexor::Bytes> tagsNow;
  for (std::size_t i = appended ? count : entries.size(); i < entries.size(); ++i) {
    if (!libNow) {
      libNow = coll::readAll(libPath(n));
      if (!libNow) return -1;
      tagsNow = coll::readAll(tagPath(n));
    }
    const auto at = static_cast<std::size_t>(entries[i]);
    if (entries[i] < 0 || at >= libNow->size()) continue;  // an entry outside the library has no word
    const auto begin = libNow->begin() + static_cast<std::ptrdiff_t>(at) + 1;
    const auto end = std::find(begin, libNow->end(), static_cast<std::uint8_t>('$'));
    lexor::RecordWriter w;
    w.i32(static_cast<std::int32_t>(lib.size()));
    index.insert(index.end(), w.data().begin(), w.data().end());
    const std::size_t tagAt = (kTagHeaderLongs + i) * 4;
    keptTags.push_back(tagsNow && tagAt + 4 <= tagsNow->size()
                           ? static_cast<std::int32_t>(lexor::getU32(tagsNow->data() + tagAt))
                           : 0);
    lib.push_back('$');
    lib.insert(lib.end(), begin, end);
    lib.push_back('$');
  }
  if (index.empty()) return emptyNotebook(indexPath(n), libPath(n), tagPath(n)) == 0 ? 0 : -1;
  coll::ReplaceSet set;
  set.add(indexPath(n), std::move(index));
  set.add(tagPath(n), coll::i32Bytes(keptTags));
  set.add(libPath(n), std::move(lib));
  return set.commit() ? 0 : -1;
}

int vcConvertBookToNote(std::string_view book, int n) {
  auto index = coll::readAll(booklib::shippedIndexPath(book));
  if (!index) return 0;
  if (vcOpenBookLib(book) < 0) return 0;
  lexor::Bytes lib{'$'};
  std::vector<std::int32_t> entries;
  for (std::int32_t position : coll::i32Values(*index)) {
    const auto raw = booklib::readRecord(position, booklib::kGetterSpan);
    if (!raw) continue;  // an entry outside the library has no word
    const booklib::BookRecord rec = booklib::parseRecord(*raw);
    entries.push_back(static_cast<std::int32_t>(lib.size()) - 1);
    const std::string text =
        recordField(rec.word) + recordPron(rec.pron) + recordField(rec.meaning) + "$";
    lib.insert(lib.end(), text.begin(), text.end());
  }
  lib.push_back('$');  // the library ends in two '$'
  vcCloseBookLib();
  const std::string name = "note" + std::to_string(n);
  vcSetCurNoteBook(name);
  coll::ReplaceSet set;
  set.add(indexPath(n), coll::i32Bytes(entries));
  set.add(libPath(n), std::move(lib));
  set.add(tagPath(n), blankTagFile(entries.size()));
  return set.commit() ? static_cast<int>(entries.size()) : 0;
}

int vcRestoreNoteBook(int n) {
  // Read and fitted under one hold of the folder's lock: a word another
  // program appends meanwhile is neither lost nor cut off.
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(n));
  if (!lock.locked()) return -3;
  auto index = coll::readAll(indexPath(n));
  auto tags = coll::readAll(tagPath(n));
  auto lib = coll::readAll(libPath(n));
  if (!index || !tags || !lib) return -1;
  const std::int64_t k = static_cast<std::int64_t>(tags->size() / 4) - kTagHeaderLongs;
  const std::vector<std::int32_t> entries = coll::i32Values(*index);
  const std::int64_t words = static_cast<std::int64_t>(entries.size());
  if (k == words) return 0;
  if (k > words) {
    // More tags than words: the surplus tags belong to no word and go; the
    // index is never padded with repeated entries.
    tags->resize((kTagHeaderLongs + entries.size()) * 4);
    return coll::replaceFile(tagPath(n), *tags) ? 0 : -3;
  }
  lexor::Bytes newLib{'$'};
  std::vector<std::int32_t> kept;
  if (k > 0) {
    kept.assign(entries.begin(), entries.begin() + k);
    const std::int32_t lastEntry = kept.back();
    if (lastEntry >= 0 && static_cast<std::size_t>(lastEntry) < lib->size()) {
      const std::string_view lastRecord = recordText(*lib, lastEntry);
      newLib.assign(lib->begin(), lib->begin() + lastEntry + 1);
      newLib.insert(newLib.end(), lastRecord.begin(), lastRecord.end());
      newLib.push_back('$');
    } else {
      newLib = *lib;  // an entry outside the library: keep all of it
      if (newLib.empty() || newLib.back() != '$') newLib.push_back('$');
    }
  }
  coll::ReplaceSet set;
  set.add(indexPath(n), coll::i32Bytes(kept));
  set.add(libPath(n), std::move(newLib));
  return set.commit() ? 0 : -3;
}

int vcRecoverNoteBook(int n) {
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(n));
  if (!lock.locked()) return -1;
  auto lib = coll::readAll(libPath(n));
  if (!lib) return -1;  // the index stays as it was
  std::vector<std::int32_t> entries;
  std::int32_t pending = 0;
  // Every byte is data (0xFF too); a record not closed by '$' gets no entry.
  for (std::size_t i = 1; i < lib->size(); ++i) {
    if ((*lib)[i] != '$') continue;
    entries.push_back(pending);
    pending = static_cast<std::int32_t>(i);
    while (i + 1 < lib->size() && (*lib)[i + 1] == '$') pending = static_cast<std::int32_t>(++i);
    ++i;  // the byte after the run is the next record's first byte
  }
  coll::ReplaceSet set;
  set.add(indexPath(n), coll::i32Bytes(entries));
  const std::size_t count = entries.size();
  if (!coll::exists(tagPath(n))) {
    set.add(tagPath(n), blankTagFile(count));
  } else {
    auto tags = coll::readAll(tagPath(n));
    const bool whole = tags && tags->size() >= kTagHeaderLongs * 4 && tags->size() % 4 == 0;
    const std::size_t old = whole ? tags->size() / 4 - kTagHeaderLongs : 0;
    if (!whole || old != count) {
      lexor::Bytes fitted = blankTagFile(count);
      if (whole) {
        const std::size_t keep = std::min(count, old) * 4;
        std::copy_n(tags->begin() + kTagHeaderLongs * 4, keep, fitted.begin() + kTagHeaderLongs * 4);
      }
      set.add(tagPath(n), std::move(fitted));
    }
  }
  return set.commit() ? 0 : -1;
}

}  // namespace corvex
