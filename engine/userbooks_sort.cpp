// Reordering a book's words and writing the reordered (or appended) index and tags.
#include "engine/booklib.h"
#include "engine/collections_files.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_userbooks.h"
#include "platform/services.h"

#include <algorithm>

namespace corvex {

namespace {

struct SortItem {
  std::string key;
  std::int32_t position;
  std::int32_t tag;
};

std::string bookWord(std::int32_t position) {
  return booklib::getterWord(booklib::readRecord(position, booklib::kWordSpan).value_or(std::string()));
}

}  // namespace

void vcSortBook(std::span<std::int32_t> positions, std::span<std::int32_t> tags, int order) {
  const std::size_t count = std::min(positions.size(), tags.size());
  if (order == 2) {
    // Element n is exchanged with one before it, never with itself.
    lexor::IRandom& random = lexor::rng();
    for (std::size_t n = count > 0 ? count - 1 : 0; n >= 2; --n) {
      const std::size_t j = random.below(static_cast<std::uint32_t>(n));
      std::swap(positions[n], positions[j]);
      std::swap(tags[n], tags[j]);
    }
    return;
  }
  if (order != 0 && order != 1) return;
  // Each word is read once; the comparisons fold ASCII letter case.
  std::vector<SortItem> items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string key = bookWord(positions[i]);
    if (order == 1) std::reverse(key.begin(), key.end());
    items.push_back({std::move(key), positions[i], tags[i]});
  }
  std::sort(items.begin(), items.end(),
            [](const SortItem& a, const SortItem& b) { return vcStrcmp(a.key, b.key) < 0; });
  for (std::size_t i = 0; i < count; ++i) {
    positions[i] = items[i].position;
    tags[i] = items[i].tag;
  }
}

int vcWriteSortedBook(std::string_view book, std::span<std::int32_t> positions, int append) {
  const QString index = coll::pathOf(book);
  if (append == 0)
    return coll::replaceFile(index, coll::i32Bytes(positions)) ? 0 : -3;
  // The library's length and the index it extends, under one hold of the lock.
  const lexor::FolderLock lock = coll::lockFolderOf(index);
  if (!lock.locked()) return -3;
  const std::int64_t libLength = lexor::fileSize(coll::pathOf(std::string(book) + ".lib"));
  if (libLength < 0) return -1;
  for (auto& p : positions) p += static_cast<std::int32_t>(libLength);
  return coll::appendFile(index, coll::i32Bytes(positions), true) ? 0 : -3;
}

int vcWriteSortedTagFile(std::string_view book, std::span<const std::int32_t> tags, int count, int append) {
  if (count < 0 || tags.size() < kTagHeaderLongs + static_cast<std::size_t>(count)) return -3;
  const QString tagFile = coll::pathOf(std::string(book) + ".tag");
  if (append == 0)
    return coll::replaceFile(tagFile, coll::i32Bytes(tags.first(kTagHeaderLongs + count))) ? 0 : -3;

  // Tags and pages are read and extended under one hold of the folder's lock.
  const lexor::FolderLock lock = coll::lockFolderOf(tagFile);
  if (!lock.locked()) return -3;
  lexor::Bytes tagBytes(kTagHeaderLongs * 4, 0);  // a missing tag file starts with its header
  if (coll::exists(tagFile)) {
    auto old = coll::readAll(tagFile);
    if (!old || old->size() < kTagHeaderLongs * 4) return -3;
    tagBytes = std::move(*old);
    tagBytes.resize(tagBytes.size() / 4 * 4);
  }
  const int oldWords = static_cast<int>(tagBytes.size() / 4) - kTagHeaderLongs;
  const lexor::Bytes added = coll::i32Bytes(tags.subspan(kTagHeaderLongs, static_cast<std::size_t>(count)));
  tagBytes.insert(tagBytes.end(), added.begin(), added.end());
  coll::ReplaceSet set;
  set.add(tagFile, std::move(tagBytes));

  // The new words first fill the old last page; whole new pages go before the
  // trailing record, which keeps where the user stopped.
  const QString pageFile = coll::pathOf(std::string(book) + ".pag");
  const int r = oldWords % kWordsPerPage;
  const int newWords = r != 0 ? count + r - kWordsPerPage : count;
  if (coll::exists(pageFile) && newWords > 0) {
    auto old = coll::readAll(pageFile);
    if (!old) return -3;
    std::vector<PageTag> pages = booklib::pageTagsFromBytes(*old);
    if (pages.empty()) return -3;
    const PageTag trailing = pages.back();
    pages.pop_back();
    pages.insert(pages.end(), static_cast<std::size_t>(pagesForWords(newWords)), PageTag{});
    pages.push_back(trailing);
    const std::string bytes = booklib::pageTagBytes(pages);
    set.add(pageFile, lexor::Bytes(bytes.begin(), bytes.end()));
  }
  return set.commit() ? 0 : -3;
}

}  // namespace corvex
