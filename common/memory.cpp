/*
 * Hands out and releases caller-owned byte blocks, and walks a private copy of a text line by
 * line. InitMemoryFileObj must run before MemoryFgets, which moves the read position past each
 * line end.
 */
#include "common/memory.h"

#include <new>

namespace ktcomm {

int AllocMemory(MemoryBlock& block, std::size_t bytes) {
  // Freeing first means a refused request leaves the record empty rather than keeping its old
  // block.
  FreeMemory(block);
  if (bytes == 0 || bytes > kMaxMemoryBlock) return 0;
  try {
    block.m_data.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    FreeMemory(block);
    return 0;
  }
  return 1;
}

void FreeMemory(MemoryBlock& block) { std::vector<std::uint8_t>().swap(block.m_data); }

void InitMemoryFileObj(MemoryFileObj& obj, std::string_view text) {
  std::size_t z = text.find('\0');
  obj.m_text.assign(z == std::string_view::npos ? text : text.substr(0, z));
  obj.m_pos = 0;
}

int MemoryFgets(MemoryFileObj& obj, std::string& line) {
  line.clear();
  const std::string& t = obj.m_text;
  if (obj.m_pos >= t.size()) return -1;
  std::size_t end = t.find_first_of("\r\n", obj.m_pos);
  if (end == std::string::npos) {
    line.assign(t, obj.m_pos, std::string::npos);
    obj.m_pos = t.size();
  } else {
    line.assign(t, obj.m_pos, end - obj.m_pos);
    // CR LF counts as one line end: in "a\r\nb" the first line ends at 1, and the position moves
    // to 3.
    obj.m_pos = end + ((t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n') ? 2 : 1);
  }
  return static_cast<int>(line.size());
}

}  // namespace ktcomm
