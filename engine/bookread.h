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

// The file's records into `records` (resized to the whole records the file
// holds; a remainder is dropped), little-endian on disk; `fileBytes` gets the
// file's size. Errors as lexor::readFile: CannotOpen for a missing file or
// one that is not a regular file, TooLarge, CannotRead.
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<std::int32_t>& records,
                               std::uint64_t& fileBytes);
lexor::ReadError readWholeFile(const QString& path, std::uint64_t maxBytes, RecordArray<PageTag>& records,
                               std::uint64_t& fileBytes);

}  // namespace corvex::booklib
