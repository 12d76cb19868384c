/*
 * Out-of-line parts of the record helpers. RecordReader turns bounds-checked ranges into byte
 * views and zero-terminated strings. RecordWriter appends values low byte first and pads text
 * fields. putU16 and putU32 overwrite values already inside a buffer.
 */
#include "records.h"

#include "codepage.h"

#include <algorithm>
#include <cstring>

namespace lexor {

std::optional<std::string_view> RecordReader::bytes(std::size_t off, std::size_t len) const {
  if (!has(off, len)) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(m_data.data() + off), len);
}
// The whole field is checked first, so a field running past the data gives nullopt even when a
// zero comes early. With no zero inside, find gives npos and substr keeps all fieldLen bytes.
std::optional<std::string> RecordReader::cstr(std::size_t off, std::size_t fieldLen) const {
  auto b = bytes(off, fieldLen);
  if (!b) return std::nullopt;
  std::size_t z = b->find('\0');
  return std::string(b->substr(0, z));
}

RecordWriter& RecordWriter::u8(std::uint8_t v) {
  m_data.push_back(v);
  return *this;
}
RecordWriter& RecordWriter::u16(std::uint16_t v) {
  m_data.push_back(static_cast<std::uint8_t>(v & 0xFF));
  m_data.push_back(static_cast<std::uint8_t>(v >> 8));
  return *this;
}
RecordWriter& RecordWriter::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m_data.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  return *this;
}
RecordWriter& RecordWriter::bytes(std::string_view b) {
  m_data.insert(m_data.end(), b.begin(), b.end());
  return *this;
}
RecordWriter& RecordWriter::bytes(std::span<const std::uint8_t> b) {
  m_data.insert(m_data.end(), b.begin(), b.end());
  return *this;
}
// gbkCutLength gives how many bytes of text are kept, and the rest of the field is zero-filled.
// For example, 7 kept bytes in a 10-byte field get 3 zeros.
RecordWriter& RecordWriter::fixed(std::string_view text, std::size_t fieldLen) {
  std::size_t n = gbkCutLength(text, fieldLen);
  bytes(text.substr(0, n));
  return zeros(fieldLen - n);
}
RecordWriter& RecordWriter::zeros(std::size_t n) {
  m_data.insert(m_data.end(), n, 0);
  return *this;
}

// Two comparisons instead of off + 2 > size, so a huge off cannot overflow. For example, size 5
// and off 4 leave 1 byte and return false without writing anything.
bool putU16(Bytes& buf, std::size_t off, std::uint16_t v) {
  if (off > buf.size() || buf.size() - off < 2) return false;
  buf[off] = static_cast<std::uint8_t>(v & 0xFF);
  buf[off + 1] = static_cast<std::uint8_t>(v >> 8);
  return true;
}
bool putU32(Bytes& buf, std::size_t off, std::uint32_t v) {
  if (off > buf.size() || buf.size() - off < 4) return false;
  for (int i = 0; i < 4; ++i) buf[off + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
  return true;
}

}  // namespace lexor
