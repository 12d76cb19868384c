/*
 * Checks RecordReader over 16 known bytes. An array read must return the same values as the single
 * reads at the same offsets, and must fail when any part of the range falls outside the bytes. It
 * must leave the destination unchanged when it fails, and it must not let a huge count wrap the
 * size check.
 */
#include "platform/records.h"

#include <gtest/gtest.h>
#include <array>
#include <limits>

namespace lexor {
namespace {

// Bytes 0x00..0x0F: values read little-endian whatever the host.
const Bytes kSixteen = [] {
  Bytes b(16);
  // Byte i holds i * 0x11, so u32(0) reads bytes 00 11 22 33 little-endian as 0x33221100.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 0x11);
  return b;
}();

TEST(RecordReaderArrays, MatchTheSingleReadsAndStayInside) {
  const RecordReader in(kSixteen);
  struct Case {
    std::size_t off;
    std::size_t count;
    bool ok;
  } cases[] = {{0, 4, true}, {1, 3, true},   {4, 3, true},  {12, 1, true}, {16, 0, true},
               {13, 1, false}, {0, 5, false}, {17, 0, false}, {14, 1, false}};
  for (const auto& c : cases) {
    std::array<std::int32_t, 5> longs;
    longs.fill(-7);
    EXPECT_EQ(in.i32s(c.off, std::span(longs).first(c.count)), c.ok) << c.off << "+" << c.count;
    for (std::size_t i = 0; i < c.count; ++i) {
      if (c.ok)
        EXPECT_EQ(longs[i], *in.i32(c.off + 4 * i)) << c.off;
      else
        EXPECT_EQ(longs[i], -7) << "left alone when out of range";
    }
    std::array<std::uint16_t, 10> shorts;
    shorts.fill(7);
    // The expected result for 16-bit reads comes from has(), because count 16-bit values span half
    // as many bytes.
    const bool shortsOk = in.has(c.off, 2 * c.count);
    EXPECT_EQ(in.u16s(c.off, std::span(shorts).first(c.count)), shortsOk);
    for (std::size_t i = 0; i < c.count && shortsOk; ++i) EXPECT_EQ(shorts[i], *in.u16(c.off + 2 * i));
  }
  std::array<std::int16_t, 1> signedShorts{};
  ASSERT_TRUE(in.i16s(14, signedShorts));
  // Bytes 14 and 15 are 0xEE and 0xFF, read little-endian as 0xFFEE, a negative int16.
  EXPECT_EQ(signedShorts[0], static_cast<std::int16_t>(0xFFEE));
  EXPECT_EQ(*in.u32(0), 0x33221100u);
  EXPECT_FALSE(in.u32(13));
  EXPECT_FALSE(in.u16(std::numeric_limits<std::size_t>::max()));
}

TEST(RecordReaderArrays, HugeCountsDoNotWrapAround) {
  const RecordReader in(kSixteen);
  std::int32_t one = 0;
  // A span claiming more values than memory can hold: the size check must not overflow.
  const std::span<std::int32_t> huge(&one, std::numeric_limits<std::size_t>::max() / 2);
  EXPECT_FALSE(in.i32s(0, huge));
  EXPECT_EQ(one, 0);
}

}  // namespace
}  // namespace lexor
