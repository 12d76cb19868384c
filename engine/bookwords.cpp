// What a user's records of a book were made for: a digest of the book's
// first words, read from its index and library without touching the book
// the engine has open.
#include "engine/booklib.h"
#include "engine/bookread.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"

#include <limits>
#include <string>

namespace corvex {

int vcGetBookWordsDigest(std::string_view book, int words, std::uint64_t& digest) {
  if (words < 0) return -2;
  booklib::RecordArray<std::int32_t> index;
  std::uint64_t indexBytes = 0;
  const lexor::ReadError e =
      booklib::readWholeFile(booklib::writtenShippedIndexPath(book), kMaxRecordFileBytes, index, indexBytes);
  if (e == lexor::ReadError::CannotOpen) return -1;
  if (e != lexor::ReadError::None || index.size() < static_cast<std::size_t>(words)) return -2;

  std::uint64_t size = 0;
  lexor::ReadError libError;
  // Always the shared book folder, as the index, whatever the notebook flag.
  const QString shippedLib = booklib::writtenShippedIndexPath(std::string(book) + ".lib");
  const int fd = booklib::openRecordFile(shippedLib, std::numeric_limits<std::int32_t>::max(), size, libError);
  if (fd < 0) return -1;
  booklib::OpenFile lib(fd);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (lib.readAt(0, text.data(), text.size()) != text.size()) return -2;

  // FNV-1a over each word, ASCII letters folded, each ended by a separator
  // that no word holds: the order counts, a changed meaning does not.
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (int k = 0; k < words; ++k) {
    const std::int64_t position = index[static_cast<std::size_t>(k)];
    if (position < 0 || static_cast<std::uint64_t>(position) >= size) return -2;
    std::string_view raw(text);
    raw = raw.substr(static_cast<std::size_t>(position) + 1);
    raw = raw.substr(0, std::min(raw.size(), raw.find('$')));
    for (char c : booklib::getterWord(raw)) mix(static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    mix('$');
  }
  digest = h;
  return 0;
}

}  // namespace corvex
