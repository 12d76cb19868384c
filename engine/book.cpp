// Book library, book index and meaning library.
#include "engine/booklib.h"
#include "engine/bookread.h"
#include "engine/state.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace corvex {
namespace {

// A library longer than this cannot be addressed by 32-bit positions.
constexpr std::int64_t kMaxLibraryBytes = std::numeric_limits<std::int32_t>::max();

// Opens a regular file read-only; null when it cannot be opened.
std::unique_ptr<QFile> openReadOnly(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
  auto f = std::make_unique<QFile>(path);
  // Every read seeks first: a read-ahead buffer would only be thrown away.
  if (!lexor::openForReading(*f, QIODevice::Unbuffered)) return nullptr;
  return f;
}

// path as written or resolved (openRecordFile): a descriptor of our own,
// read with pread, so an open costs the open and one fstat.
int openLibraryAt(const QString& path) {
  BaseState& s = engine().base;
  vcCloseBookLib();
  std::uint64_t size = 0;
  lexor::ReadError error;
  const int fd = booklib::openRecordFile(path, kMaxLibraryBytes, size, error);
  if (fd < 0) return -1;
  s.m_bookLib = booklib::OpenFile(fd);
  s.m_bookLibLength = static_cast<std::int64_t>(size);
  return static_cast<int>(s.m_bookLibLength);
}

}  // namespace

int vcOpenBookLib(std::string_view book) { return openLibraryAt(booklib::writtenLibraryPath(book)); }

int vcOpenOldBookLib(std::string_view path) {
  QString p = engine().base.m_reviewNoteBookFlag ? booklib::writtenLibraryPath(path)
                                                 : QStringLiteral("../bdclib/sea.lib");
  return openLibraryAt(p) < 0 ? -1 : 0;
}

void vcCloseBookLib() {
  BaseState& s = engine().base;
  s.m_bookLib.close();
  s.m_bookLibLength = 0;
}

int vcOpenBookIdxAndReturnNum(std::string_view book) {
  BaseState& s = engine().base;
  vcCloseBookIdx();
  // A remainder of bytes that makes no whole position is ignored.
  std::uint64_t bytes = 0;
  const lexor::ReadError e =
      booklib::readWholeFile(booklib::writtenIndexPath(book), kMaxRecordFileBytes, s.m_index, bytes);
  if (e != lexor::ReadError::None) {
    s.m_index.clear();
    return e == lexor::ReadError::CannotOpen ? -1 : -2;
  }
  const std::size_t count = s.m_index.size();
  s.m_indexRead = 0;
  s.m_indexOpen = true;
  return static_cast<int>(count);
}

int vcReadBookIndex(std::span<std::int32_t> positions) {
  BaseState& s = engine().base;
  if (!s.m_indexOpen) return -2;
  const std::size_t left = s.m_index.size() - s.m_indexRead;
  const std::size_t n = std::min(left, positions.size());
  std::copy_n(s.m_index.begin() + static_cast<std::ptrdiff_t>(s.m_indexRead), n, positions.begin());
  s.m_indexRead += n;
  return n == positions.size() ? 0 : -2;
}

void vcCloseBookIdx() {
  BaseState& s = engine().base;
  s.m_indexOpen = false;
  s.m_index.clear();
  s.m_indexRead = 0;
}

int vcWriteBookIndex(std::string_view book, std::span<const std::int32_t> positions) {
  lexor::RecordWriter out(positions.size() * 4);
  for (std::int32_t p : positions) out.i32(p);
  return saveUserFile(booklib::bookIndexPath(book), out.data()) ? 0 : -1;
}

int vcGetBookWordNum(std::string_view book) {
  const std::int64_t bytes = booklib::indexBytes(booklib::writtenShippedIndexPath(book));
  if (bytes <= 0 || static_cast<std::uint64_t>(bytes) > kMaxRecordFileBytes) return -1;
  return static_cast<int>(bytes / 4);
}

int vcIsWordToFindInBook(std::int32_t position, std::string_view word) {
  auto raw = booklib::readRecord(position, booklib::kWordSpan);
  if (!raw) return 0;
  return vcStrcmp(booklib::getterWord(*raw), word) == 0 ? 1 : 0;
}

int vcOpenMeanLib(std::string_view path) {
  BaseState& s = engine().base;
  vcCloseMeanLib();
  s.m_meanLib = openReadOnly(lexor::resolveGbkPath(path));
  return s.m_meanLib ? 1 : -1;
}

void vcCloseMeanLib() { engine().base.m_meanLib.reset(); }

int vcGetExplainFromMeanLib(std::string_view word, std::string& meaning) {
  constexpr std::size_t kRecord = 224, kKey = 64, kMeaning = 160;
  BaseState& s = engine().base;
  if (!s.m_meanLib) return -1;
  std::int64_t at = booklib::findRecordInSortedFile(*s.m_meanLib, word, kRecord, kKey);
  if (at < 0 || !s.m_meanLib->seek(at)) return -1;
  QByteArray rec = s.m_meanLib->read(kRecord);
  if (rec.size() != static_cast<qsizetype>(kRecord)) return -1;
  lexor::RecordReader in(rec.constData(), static_cast<std::size_t>(rec.size()));
  meaning = *in.cstr(kKey, kMeaning - 1);  // at most 159 bytes, even without its zero
  return static_cast<int>(meaning.size());
}

}  // namespace corvex
