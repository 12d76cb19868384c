#pragma once
// Fixed little-endian records. All byte arithmetic on record files goes through
// these helpers: reads are bounds-checked, writes append or patch in place.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexor {

using Bytes = std::vector<std::uint8_t>;

// Plain decoders for already checked buffers.
inline std::uint16_t getU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t getU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bounds-checked reader over a byte span. Every getter returns false (or
// nullopt) instead of reading past the end. The getters are inline: whole
// files of tags and pages are read value by value. Runs of values are read in
// bulk by the array readers (a plain copy on little-endian hosts).
class RecordReader {
 public:
  RecordReader() = default;
  explicit RecordReader(std::span<const std::uint8_t> data) : m_data(data) {}
  RecordReader(const void* data, std::size_t size)
      : m_data(static_cast<const std::uint8_t*>(data), size) {}

  std::size_t size() const { return m_data.size(); }
  bool has(std::size_t offset, std::size_t len) const {
    return offset <= m_data.size() && len <= m_data.size() - offset;
  }
  std::optional<std::uint8_t> u8(std::size_t off) const {
    if (!has(off, 1)) return std::nullopt;
    return m_data[off];
  }
  std::optional<std::uint16_t> u16(std::size_t off) const {
    if (!has(off, 2)) return std::nullopt;
    return getU16(m_data.data() + off);
  }
  std::optional<std::int16_t> i16(std::size_t off) const {
    if (!has(off, 2)) return std::nullopt;
    return static_cast<std::int16_t>(getU16(m_data.data() + off));
  }
  std::optional<std::uint32_t> u32(std::size_t off) const {
    if (!has(off, 4)) return std::nullopt;
    return getU32(m_data.data() + off);
  }
  std::optional<std::int32_t> i32(std::size_t off) const {
    if (!has(off, 4)) return std::nullopt;
    return static_cast<std::int32_t>(getU32(m_data.data() + off));
  }
  // out.size() consecutive values from off; false (out unchanged) when they
  // do not all lie inside the data.
  bool u16s(std::size_t off, std::span<std::uint16_t> out) const { return array(off, out); }
  bool i16s(std::size_t off, std::span<std::int16_t> out) const { return array(off, out); }
  bool u32s(std::size_t off, std::span<std::uint32_t> out) const { return array(off, out); }
  bool i32s(std::size_t off, std::span<std::int32_t> out) const { return array(off, out); }
  // Raw bytes [off, off+len); nullopt when out of range.
  std::optional<std::string_view> bytes(std::size_t off, std::size_t len) const;
  // Zero-terminated text inside a fixed field of fieldLen bytes.
  std::optional<std::string> cstr(std::size_t off, std::size_t fieldLen) const;
  std::span<const std::uint8_t> span() const { return m_data; }

 private:
  template <typename T>
  bool array(std::size_t off, std::span<T> out) const {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    if (out.size() > m_data.size() / sizeof(T) || !has(off, out.size() * sizeof(T))) return false;
    const std::uint8_t* p = m_data.data() + off;
    if constexpr (std::endian::native == std::endian::little) {
      if (!out.empty()) std::memcpy(out.data(), p, out.size() * sizeof(T));
    } else {
      for (std::size_t i = 0; i < out.size(); ++i, p += sizeof(T))
        out[i] = static_cast<T>(sizeof(T) == 2 ? getU16(p) : getU32(p));
    }
    return true;
  }

  std::span<const std::uint8_t> m_data;
};

// Builder of records: appends little-endian values to a byte vector.
class RecordWriter {
 public:
  RecordWriter() = default;
  explicit RecordWriter(std::size_t reserve) { m_data.reserve(reserve); }
  RecordWriter& u8(std::uint8_t v);
  RecordWriter& u16(std::uint16_t v);
  RecordWriter& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
  RecordWriter& u32(std::uint32_t v);
  RecordWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  RecordWriter& bytes(std::string_view b);
  RecordWriter& bytes(std::span<const std::uint8_t> b);
  // Text in a fixed field: cut to fieldLen bytes, padded with zeros.
  RecordWriter& fixed(std::string_view text, std::size_t fieldLen);
  RecordWriter& zeros(std::size_t n);
  const Bytes& data() const { return m_data; }
  Bytes take() { return std::move(m_data); }
  std::size_t size() const { return m_data.size(); }

 private:
  Bytes m_data;
};

// Patch values inside an existing buffer; false when out of range.
bool putU16(Bytes& buf, std::size_t off, std::uint16_t v);
bool putU32(Bytes& buf, std::size_t off, std::uint32_t v);
inline bool putI32(Bytes& buf, std::size_t off, std::int32_t v) {
  return putU32(buf, off, static_cast<std::uint32_t>(v));
}


}  // namespace lexor
