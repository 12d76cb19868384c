#pragma once
// Memory blocks and a line reader over text held in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ktcomm {

// A block of bytes owned by the caller's record; empty until AllocMemory.
struct MemoryBlock {
  std::vector<std::uint8_t> m_data;
  std::size_t size() const { return m_data.size(); }
  std::uint8_t* data() { return m_data.data(); }
};

// The largest block handed out; larger requests fail instead of exhausting memory.
inline constexpr std::size_t kMaxMemoryBlock = std::size_t{256} << 20;

// Replaces the record's block with `bytes` zero bytes. Nonzero when done; 0 when
// the size is 0, above kMaxMemoryBlock or cannot be had (the record is then empty).
int AllocMemory(MemoryBlock& block, std::size_t bytes);
// Releases the block; the record can be used again.
void FreeMemory(MemoryBlock& block);

// Reads a text in memory line by line, as fgets reads a file. The object keeps
// its own copy of the text (up to its first zero byte), so the caller's buffer
// may change or go away meanwhile.
struct MemoryFileObj {
  std::string m_text;
  std::size_t m_pos = 0;
};

// Starts reading `text` from its beginning.
void InitMemoryFileObj(MemoryFileObj& obj, std::string_view text);
// The next line without its line end (CR LF, LF or a lone CR) in `line`; returns
// its length in bytes (0 for an empty line), or -1 with `line` empty when the
// text is used up. A last line without a line end is still a line; a line end
// at the very end does not start another one.
int MemoryFgets(MemoryFileObj& obj, std::string& line);

}  // namespace ktcomm
