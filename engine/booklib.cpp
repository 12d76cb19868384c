/*
 * Serves the book library kept open in engine state: raw reads at word positions, and parsing of a
 * record's text into word, pronunciation, grade, meaning and comment parts, with formatRecord
 * building such text. It also bisects sorted files of fixed-size records, sizes book indexes and
 * builds book paths. The bisection core takes a read callback, so a QFile and an in-memory span
 * share one search loop. Each path is built as written first, and the resolved variants pass that
 * through lexor::resolvePath.
 */
#include "engine/booklib.h"

#include "engine/state.h"
#include "engine/userfile.h"
#include "platform/files.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace corvex::booklib {
namespace {

bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Length of text without a lone lead byte at its end.
std::size_t wholeCharLength(std::string_view text) {
  // Walks whole characters, a GBK lead byte taking two bytes: for "ab" plus a lone lead byte, i
  // reaches 2, the two-byte step would pass the end of 3 bytes, so 2 is returned.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t step = lexor::isGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > text.size()) break;
    i += step;
  }
  return i;
}

// Gives an empty string for a closed file, a negative offset or a failed seek, and fewer bytes at
// the end of the file; the bisection counts any short read as a missing record.
std::string readAtFile(QFile& file, std::int64_t offset, std::size_t len) {
  if (offset < 0 || !file.isOpen() || !file.seek(offset)) return {};
  std::string out(len, '\0');
  qint64 got = file.read(out.data(), static_cast<qint64>(len));
  out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return out;
}

}  // namespace

bool libraryOpen() { return engine().base.m_bookLib.isOpen(); }

// Gives 0 when no library is open, so a caller may compare a position against it without checking
// first.
std::int64_t libraryLength() { return libraryOpen() ? engine().base.m_bookLibLength : 0; }

std::optional<std::string> readBytes(std::int64_t offset, std::size_t len) {
  BaseState& s = engine().base;
  if (!s.m_bookLib.isOpen() || offset < 0 || offset >= s.m_bookLibLength) return std::nullopt;
  // Clamps len to the bytes left: in a 100-byte library, offset 90 with len 50 reads 10 bytes.
  len = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(len), s.m_bookLibLength - offset));
  std::string out(len, '\0');
  out.resize(s.m_bookLib.readAt(offset, out.data(), len));
  return out;
}

std::optional<std::string> readRecord(std::int64_t position, std::size_t maxBytes) {
  BaseState& s = engine().base;
  if (!s.m_bookLib.isOpen() || position < 0 || position >= s.m_bookLibLength) return std::nullopt;
  // The -1 skips the '$' at position itself: a position at the library's last byte leaves len 0,
  // so nothing is read and the record is "".
  const auto len = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(maxBytes), s.m_bookLibLength - position - 1));
  // Records are short: read into a local buffer and keep only up to the next '$'.
  char local[1024];
  std::string big;
  char* buf = local;
  // Only a request above 1024 bytes takes a heap buffer; big must outlive raw, which points into
  // it.
  if (len > sizeof local) {
    big.resize(len);
    buf = big.data();
  }
  const std::size_t got = len > 0 ? s.m_bookLib.readAt(position + 1, buf, len) : 0;
  std::string_view raw(buf, got);
  return std::string(raw.substr(0, raw.find('$')));
}

std::string dropTrailingHighBytes(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && isHigh(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string getterWord(std::string_view raw) {
  std::string_view span = raw.substr(0, std::min(raw.size(), kWordSpan));
  // A '[' counts only at index 30 or less: a '[' at index 35, or none within 40 bytes, gives the
  // first 29 bytes instead.
  std::size_t bracket = span.find('[');
  std::string_view word = (bracket != std::string_view::npos && bracket <= kWordWhole)
                              ? span.substr(0, bracket)
                              : span.substr(0, std::min(span.size(), kWordCut));
  return dropTrailingHighBytes(word);
}

BookRecord parseRecord(std::string_view raw) {
  BookRecord r;
  // A '$' ends the record even when the caller passed more.
  raw = raw.substr(0, std::min(raw.size(), raw.find('$')));
  r.word = getterWord(raw);
  std::string_view wordSpan = raw.substr(0, std::min(raw.size(), kWordSpan));
  // find gives npos when there is no '[', and the min then keeps the whole 40-byte span.
  r.fullWord = dropTrailingHighBytes(wordSpan.substr(0, std::min(wordSpan.size(), wordSpan.find('['))));

  // Pronunciation: the first '[' within 63 bytes, up to its ']' (supplied when
  // none stands within 62 bytes of the '$').
  std::string_view pronSpan = raw.substr(0, std::min(raw.size(), kPronSpan));
  std::size_t open = pronSpan.find('[');
  if (open != std::string_view::npos) {
    // The ']' is looked for in all of raw but accepted only at index kPronClose (61) or less.
    std::size_t close = raw.find(']', open + 1);
    if (close != std::string_view::npos && close <= kPronClose) {
      r.pron = std::string(raw.substr(open, close - open + 1));
    } else {
      // For '[' at 10 and ']' at 70, end is 61 and pron is bytes 10..60 plus ']'; a shorter raw
      // ends at its size, and max keeps at least the '['.
      std::size_t end = std::max(open + 1, std::min(raw.size(), kPronClose));
      r.pron = std::string(raw.substr(open, end - open)) + ']';
    }
  }

  // Meaning: after the first ']' and an optional '~'.
  std::size_t close = raw.find(']');
  // The meaning starts after the first ']' in raw; without one, only word and pronunciation are
  // filled.
  if (close == std::string_view::npos) return r;
  std::size_t start = close + 1;
  if (start < raw.size() && raw[start] == '~') {
    ++start;
    r.tildeAfterPron = true;
  }
  std::string_view rest = raw.substr(start);
  std::size_t stop = rest.find_first_of("~*");
  std::string_view meaning = rest.substr(0, stop);
  if (stop != std::string_view::npos) {
    r.restMark = rest[stop];
    r.rest = std::string(rest.substr(stop + 1));
  } else {
    // Only a meaning that runs to the end of raw is cut to whole characters; one ended by '~' or
    // '*' is kept as it is.
    meaning = meaning.substr(0, wholeCharLength(meaning));
  }
  // A grade needs exactly two digits in braces: "{05}apple" gives grade "{05}" and meaning
  // "apple".
  if (meaning.size() >= 4 && meaning[0] == '{' && meaning[1] >= '0' && meaning[1] <= '9' &&
      meaning[2] >= '0' && meaning[2] <= '9' && meaning[3] == '}') {
    r.grade = std::string(meaning.substr(0, 4));
    meaning.remove_prefix(4);
  }
  r.meaning = std::string(meaning);
  return r;
}

std::string formatRecord(std::string_view word, std::string_view pron, std::string_view meaning,
                         std::string_view comment) {
  std::string out;
  out.reserve(word.size() + pron.size() + meaning.size() + comment.size() + 4);
  out.append(word).append("[").append(pron).append("]");
  // A meaning may not start with '~' of its own: that would read as the separator.
  if (meaning.empty() && !comment.empty()) out.append("~");
  out.append(meaning);
  if (!comment.empty()) out.append("~").append(comment);
  return out;
}

// ---- bisection --------------------------------------------------------------------
std::int64_t findRecordInSortedFile(const ReadAt& read, std::int64_t fileLength, std::string_view key,
                                    std::size_t recordSize, std::size_t keyLength) {
  if (!read || recordSize == 0 || recordSize > 4096 || keyLength == 0 || keyLength > recordSize ||
      fileLength < static_cast<std::int64_t>(recordSize))
    return -1;
  // Record keys are compared on their first keyLength - 1 bytes up to the first zero byte.
  if (key.size() > keyLength) key = key.substr(0, keyLength - 1);
  const auto R = static_cast<std::int64_t>(recordSize);
  // pos is the record under comparison; behind and ahead are the bytes still searchable below and
  // from it.
  std::int64_t pos = 0, behind = 0, ahead = fileLength;
  for (;;) {
    std::string rec = read(pos, recordSize);
    if (rec.size() < recordSize) return -1;
    std::string_view recKey(rec.data(), keyLength - 1);
    recKey = recKey.substr(0, std::min(recKey.size(), recKey.find('\0')));
    int c = vcStrcmp(key, recKey);
    if (c == 0) return pos;
    std::int64_t step;
    // With 8-byte records in an 80-byte file, a greater key steps 8 * (10 / 2) = 40 to pos 40; a
    // smaller key next steps 8 * (5 / 2) = 16 back to pos 24.
    if (c > 0) {
      step = R * ((ahead / R) / 2);
      pos += step;
      behind = step;
      ahead -= step;
    } else {
      step = R * ((behind / R) / 2);
      pos -= step;
      behind -= step;
      ahead = step;
    }
    // A step of 0 means the span on the chosen side has fewer than two records, so the key is
    // absent.
    if (step == 0) return -1;
  }
}

std::int64_t findRecordInSortedFile(QFile& file, std::string_view key, std::size_t recordSize,
                                    std::size_t keyLength) {
  if (!file.isOpen()) return -1;
  return findRecordInSortedFile(
      [&file](std::int64_t off, std::size_t len) { return readAtFile(file, off, len); }, file.size(), key,
      recordSize, keyLength);
}

std::int64_t findRecordInSortedFile(std::span<const std::uint8_t> data, std::string_view key,
                                    std::size_t recordSize, std::size_t keyLength) {
  return findRecordInSortedFile(
      [data](std::int64_t off, std::size_t len) {
        // An offset outside the span gives an empty string, which the search counts as a missing
        // record.
        if (off < 0 || static_cast<std::size_t>(off) >= data.size()) return std::string();
        len = std::min(len, data.size() - static_cast<std::size_t>(off));
        return std::string(reinterpret_cast<const char*>(data.data()) + off, len);
      },
      static_cast<std::int64_t>(data.size()), key, recordSize, keyLength);
}

// ---- word counts ------------------------------------------------------------------
std::int64_t indexBytes(const QString& path) {
  struct stat st {};
  bool exists = false;
  lexor::resolvePath(path, st, exists);
  // A folder, device or missing file gives -1, so a word count is never taken from their size.
  return exists && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : -1;
}

int indexWordCount(const QString& path) {
  const std::int64_t len = indexBytes(path);
  if (len < 0) return -1;
  // Refused before narrowing to int; a 400-byte index holds 100 words, a remainder under 4 bytes
  // being dropped.
  if (static_cast<std::uint64_t>(len) > kMaxRecordFileBytes) return -2;
  return static_cast<int>(len / 4);
}

// ---- paths ----------------------------------------------------------------------
QString writtenShippedIndexPath(std::string_view book) {
  return lexor::slashPath(QStringLiteral("../bdclib/") + lexor::fromGbk(book));
}

QString writtenIndexPath(std::string_view book) {
  // With the notebook flag the book name is taken as a path of its own instead of a name under
  // ../bdclib.
  if (engine().base.m_reviewNoteBookFlag) return lexor::slashPath(lexor::fromGbk(book));
  return writtenShippedIndexPath(book);
}

QString writtenLibraryPath(std::string_view book) {
  std::string name(book);
  // The library takes the index's path plus ".lib", so it follows the same flag rule.
  name += ".lib";
  return writtenIndexPath(name);
}

QString writtenUserFilePath(std::string_view name, std::string_view extension) {
  std::string n(name);
  n += extension;
  return lexor::slashPath(lexor::fromGbk(n));
}

// Always the shared book folder, whatever the notebook flag.
QString shippedIndexPath(std::string_view book) { return lexor::resolvePath(writtenShippedIndexPath(book)); }

QString bookIndexPath(std::string_view book) { return lexor::resolvePath(writtenIndexPath(book)); }

QString bookLibraryPath(std::string_view book) { return lexor::resolvePath(writtenLibraryPath(book)); }

QString userFilePath(std::string_view name, std::string_view extension) {
  return lexor::resolvePath(writtenUserFilePath(name, extension));
}

}  // namespace corvex::booklib
