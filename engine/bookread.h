#pragma once
// Whole record files read straight into the arrays the engine keeps: one
// read() into the array's own storage, no buffer in between and no filling
// of storage the read overwrites at once.
#include "engine/vcapi/vc_base_pages.h"
#include "platform/files.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvex::booklib {

// An allocator whose resize() without a value leaves the new elements as
// they are: only for plain records that a read fills at once. Growing with a
// value (resize(n, v), push_back) constructs as usual.
template <class T>
struct UninitAllocator : std::allocator<T> {
  using value_type = T;
  UninitAllocator() = default;
  template <class U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {
    static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The kept index, tags and pages. Never resize() one to add elements that
// must hold a value: give the value (resize(n, PageTag{})).
template <class T>
using RecordArray = std::vector<T, UninitAllocator<T>>;

// Where an open found its file: the path resolved regardless of letter case
// (the name as written where nothing is there, as a new file gets it), and
// whether nothing is there at all (a link leading nowhere included).
struct FoundFile {
  QString path;
  bool missing = false;
};

// Opens a record file for reading: a regular file only (a folder, FIFO or
// device is refused at once, the open never waits), after any set of files a
// crash left half replaced in its folder is finished. `path` is as written
// ('/' separators) or already resolved: it is opened as it stands and looked
// for regardless of letter case only when that fails, so the usual right
// name costs no lookup of its own. The descriptor (close it), its size in
// `size`; -1 with error CannotOpen or TooLarge (more than maxBytes).
int openRecordFile(const QString& path, std::uint64_t maxBytes, std::uint64_t& size, lexor::ReadError& error,
                   FoundFile* found = nullptr);

// The file's records into `records` (resized to the whole records the file
// holds; a remainder is dropped), little-endian on disk; `fileBytes` gets the
// file's size. The path as openRecordFile takes it. Errors as lexor::readFile:
// CannotOpen for a missing file or one that is not a regular file, TooLarge,
// CannotRead.
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<std::int32_t>& records,
                               std::uint64_t& fileBytes, FoundFile* found = nullptr);
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<PageTag>& records,
                               std::uint64_t& fileBytes, FoundFile* found = nullptr);

// A file kept open for reads at any offset (the book library): each read is
// one pread, with no position kept between reads.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : m_fd(fd) {}
  ~OpenFile() { close(); }
  OpenFile(OpenFile&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
  OpenFile& operator=(OpenFile&& o) noexcept {
    if (this != &o) {
      close();
      m_fd = std::exchange(o.m_fd, -1);
    }
    return *this;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool isOpen() const { return m_fd >= 0; }
  // Up to len bytes at offset into out; the bytes read (fewer at the end, 0 on an error).
  std::size_t readAt(std::int64_t offset, void* out, std::size_t len) const;
  void close();

 private:
  int m_fd = -1;
};

}  // namespace corvex::booklib
