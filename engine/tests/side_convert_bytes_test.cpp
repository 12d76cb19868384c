// Byte transformations of older editions' records.
#include "engine/tests/side_convert_fixture.h"
#include "engine/vcapi/vc_side_convert.h"

#include <gtest/gtest.h>

using namespace corvex;
using namespace corvex::test;

namespace {

// Copies converter output into a string so it can be compared with the expected bytes, which are
// built as strings.
std::string str(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }
// A view over the string's bytes without a copy. The string must live as long as the span is used,
// which each case's strings do.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Convert2000, HiddenDegreeRule) {
  // The degree is the low three bits of the old value with 6 and 7 capped at 5, and all higher
  // bits are dropped. So 0xFFFFFFF8 gives 0, and 0xFFFFFFFF gives 7, capped to 5.
  struct Case {
    std::uint32_t old;
    std::int32_t degree;
  } cases[] = {
      {0, 0}, {3, 3}, {5, 5}, {6, 5}, {7, 5},
      {0x12345673, 3},   // the edition's own marks above bit 2 are dropped
      {0xFFFFFFF8, 0},
      {0xFFFFFFFF, 5},
      {0x80000002, 2},
      {0x0F000004, 4},   // no notebook priority survives
  };
  std::vector<std::int32_t> tags;
  for (const Case& c : cases) {
    EXPECT_EQ(Convert2000TagValue(static_cast<std::int32_t>(c.old)), c.degree) << std::hex << c.old;
    tags.push_back(static_cast<std::int32_t>(c.old));
  }
  // The vector form applies the same rule to each value in place.
  vcConvert2000Tag(tags);
  for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i], cases[i].degree);
}

TEST(Convert2000, TagFiles) {
  // An old tag file becomes a new header followed by each converted tag, so 0x100003 turns into 3.
  // Input shorter than the old header yields just the new header, and a trailing part shorter than
  // a tag is dropped.
  struct Case {
    const char* name;
    std::string old, converted;
  } cases[] = {
      {"header replaced, tags converted", tag2000({0x100003, 7, 0}), tagFile({3, 5, 0})},
      {"only the header", tag2000({}), tagFile({})},
      {"shorter than the header", std::string(10, '\x11'), tagFile({})},
      {"a trailing part dropped", tag2000({2}) + "\x01\x02", tagFile({2})},
  };
  for (const Case& c : cases) EXPECT_EQ(str(convert2000TagBytes(bytes(c.old))), c.converted) << c.name;
}

TEST(Convert98, Files) {
  // The old header is 100 16-bit values (200 bytes), and it becomes 400 zero bytes whatever it
  // holds.
  std::vector<std::uint16_t> header(100, 0xABCD);
  std::string tag98;
  for (std::uint16_t h : header) tag98 += u16s({h});
  // Values widen from 16 to 32 bits without sign extension, so 0xFFFF stays 65535, and an odd
  // trailing byte is dropped. A tag shorter than the header gives zeros for its entries. The first
  // page value becomes 0, and an empty page file still gives one zero. A day record of a 32-bit
  // day and a 16-bit value becomes two 32-bit values, and fewer than six bytes are dropped.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> (*convert)(std::span<const std::uint8_t>);
    std::string old, converted;
  } cases[] = {
      {"tag of 103 entries", convert98TagBytes, tag98 + u16s({1, 5, 0xFFFF}),
       std::string(400, '\0') + u32s({1, 5, 0xFFFF})},
      {"tag with an odd byte", convert98TagBytes, tag98 + u16s({2}) + "\x07", std::string(400, '\0') + u32s({2})},
      {"short tag", convert98TagBytes, u16s({9, 9}), u32s({0, 0})},
      {"pag", convert98PagBytes, u16s({0x7777, 5, 0x8000}), u32s({0, 5, 0x8000})},
      {"empty pag", convert98PagBytes, "", u32s({0})},
      {"day records", convert98DayBytes, u32s({37000}) + u16s({3}) + u32s({0x12345678}) + u16s({0xFFFE}),
       u32s({37000, 3, 0x12345678, 0xFFFFFFFE})},
      {"day with a partial record", convert98DayBytes, u32s({1}) + u16s({2}) + "\x01\x02\x03\x04\x05",
       u32s({1, 2})},
  };
  for (const Case& c : cases) EXPECT_EQ(str(c.convert(bytes(c.old))), c.converted) << c.name;
}

TEST(Convert2001, PageWords) {
  // Bits 15 and 14 give the state: 11 is 3, 10 is 2, and both 00 and 01 are 1. Bit 13 is the mark
  // and is returned as 0x2000 itself.
  struct Case {
    std::uint32_t word;
    int state;
    bool marked;
  } cases[] = {
      {0xC000, 3, false}, {0x8000, 2, false}, {0x0000, 1, false},
      {0x4000, 1, false},                      // 01: never a learned page
      {0xA000, 2, true},  {0x2000, 1, true},   {0xE000, 3, true},
      {0xFFFF0000, 1, false},                  // only the low 16 bits count
      {0x1234C000, 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vc2001GetPageStatus(static_cast<std::int32_t>(c.word)), c.state) << std::hex << c.word;
    EXPECT_EQ(vc2001IsMarkedPage(static_cast<std::int32_t>(c.word)), c.marked ? 0x2000 : 0) << std::hex << c.word;
  }
}

TEST(Convert2001, PageFiles) {
  // Each old page word becomes a record of its day (0xFFFF when it has none), then 5 for a marked
  // page or 6 otherwise, then the state, with kTrailing after the last. Day records pair a day
  // with a page index. Indexes outside the pages, such as 2 and -1 for two pages, go to
  // ignoredPages in order, and the rest are counted in datesApplied. Only a day's low 16 bits are
  // kept, so 0x12345 becomes 0x2345.
  struct Case {
    const char* name;
    std::string pag, day, converted;
    std::vector<std::int32_t> ignored;
    int applied;
  } cases[] = {
      {"pages without dates", pag2001({0xC000, 0x8000 | 0x2000, 0}), "",
       page(0xFFFF, 6, 3) + page(0xFFFF, 5, 2) + page(0xFFFF, 6, 1) + kTrailing, {}, 0},
      {"only the header", pag2001({}), days({{37000, 0}}), kTrailing, {0}, 0},
      {"a date on page 4", pag2001({0x8000, 0x8000, 0x8000, 0x8000, 0x8000}), days({{37001, 4}}),
       page(0xFFFF, 6, 2) + page(0xFFFF, 6, 2) + page(0xFFFF, 6, 2) + page(0xFFFF, 6, 2) + page(37001, 6, 2) +
           kTrailing,
       {}, 1},
      {"dates beyond the pages are ignored", pag2001({0x8000, 0xC000}),
       days({{37002, 1}, {37003, 2}, {37004, -1}, {37005, 0}}),
       page(37005, 6, 2) + page(37002, 6, 3) + kTrailing, {2, -1}, 2},
      {"the low 16 bits of a day; a partial record dropped", pag2001({0x8000}),
       days({{0x12345, 0}}) + "\x01\x02\x03", page(0x2345, 6, 2) + kTrailing, {}, 1},
      {"a partial page word dropped", pag2001({0x8000}) + "\x01", days({}), page(0xFFFF, 6, 2) + kTrailing, {}, 0},
  };
  for (const Case& c : cases) {
    Convert2001Report report;
    EXPECT_EQ(str(convert2001PagBytes(bytes(c.pag), bytes(c.day), &report)), c.converted) << c.name;
    EXPECT_EQ(report.ignoredPages, c.ignored) << c.name;
    EXPECT_EQ(report.datesApplied, c.applied) << c.name;
  }
}

}  // namespace
