#pragma once
// Fixed little-endian records. All byte arithmetic on record files goes through
// these helpers: reads are bounds-checked, writes append or patch in place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexor {

using Bytes = std::vector<std::uint8_t>;

// Bounds-checked reader over a byte span. Every getter returns false (or
// nullopt) instead of reading past the end.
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
  std::optional<std::uint8_t> u8(std::size_t off) const;
  std::optional<std::uint16_t> u16(std::size_t off) const;
  std::optional<std::int16_t> i16(std::size_t off) const;
  std::optional<std::uint32_t> u32(std::size_t off) const;
  std::optional<std::int32_t> i32(std::size_t off) const;
  // Raw bytes [off, off+len); nullopt when out of range.
  std::optional<std::string_view> bytes(std::size_t off, std::size_t len) const;
  // Zero-terminated text inside a fixed field of fieldLen bytes.
  std::optional<std::string> cstr(std::size_t off, std::size_t fieldLen) const;
  std::span<const std::uint8_t> span() const { return m_data; }

 private:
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

// Plain decoders for already checked buffers.
inline std::uint16_t getU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t getU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace lexor
