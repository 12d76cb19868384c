/*
 * Checks the in-memory line reader and the zeroed block allocator. A MemoryFileObj is loaded with
 * InitMemoryFileObj and read with repeated MemoryFgets calls until one returns -1; loading it
 * again restarts it on new text.
 */
#include "common/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ktcomm;

namespace {
// Checks the reader's contract on every call: the return value equals the line length, and at the
// end the line is emptied and further calls keep returning -1.
std::vector<std::string> allLines(std::string_view text) {
  MemoryFileObj obj;
  InitMemoryFileObj(obj, text);
  std::vector<std::string> out;
  std::string line = "junk";
  int n;
  while ((n = MemoryFgets(obj, line)) >= 0) {
    EXPECT_EQ(n, static_cast<int>(line.size()));
    out.push_back(line);
  }
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(MemoryFgets(obj, line), -1);  // stays at the end
  return out;
}
}  // namespace

TEST(MemoryText, ReadsLinesWithEveryLineEnd) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V lines;
  } cases[] = {
      {"one\r\ntwo\r\n", V{"one", "two"}},
      {"one\ntwo\n", V{"one", "two"}},
      {"one\rtwo\r", V{"one", "two"}},
      {"one\r\ntwo", V{"one", "two"}},
      {"a\r\n\r\n\nb", V{"a", "", "", "b"}},
      {"\r\n", V{""}},
      {"", V{}},
      {std::string("x\ny\0z\n", 6), V{"x", "y"}},  // the text ends at its zero byte
      {"\xD6\xD0\r\n\xCE\xC4", V{"\xD6\xD0", "\xCE\xC4"}},
  };
  for (const auto& c : cases) EXPECT_EQ(allLines(c.text), c.lines) << c.text;
}

TEST(MemoryText, KeepsItsOwnCopyAndRestarts) {
  std::string text = "first\nsecond\n";
  MemoryFileObj obj;
  InitMemoryFileObj(obj, text);
  // Overwriting the caller's string after loading does not change what is read, so the object must
  // hold its own copy.
  text.assign(100, 'z');  // the caller's buffer changes
  std::string line;
  ASSERT_EQ(MemoryFgets(obj, line), 5);
  EXPECT_EQ(line, "first");
  InitMemoryFileObj(obj, "again");
  ASSERT_EQ(MemoryFgets(obj, line), 5);
  EXPECT_EQ(line, "again");
}

TEST(MemoryBlock, AllocatesZeroedBlocksAndRefusesAbsurdSizes) {
  MemoryBlock b;
  ASSERT_NE(AllocMemory(b, 40), 0);
  ASSERT_EQ(b.size(), 40u);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b.data()[i], 0);
  b.data()[3] = 7;
  // Allocating again replaces the block, so byte 3, set to 7 above, reads 0 again.
  ASSERT_NE(AllocMemory(b, 8), 0);  // a new block replaces the old one, zeroed
  EXPECT_EQ(b.size(), 8u);
  EXPECT_EQ(b.data()[3], 0);
  // A size of zero, or any size above kMaxMemoryBlock, fails with 0 and leaves the block empty.
  EXPECT_EQ(AllocMemory(b, 0), 0);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(AllocMemory(b, kMaxMemoryBlock + 1), 0);
  EXPECT_EQ(b.size(), 0u);
  ASSERT_NE(AllocMemory(b, 4), 0);
  FreeMemory(b);
  EXPECT_EQ(b.size(), 0u);
}
