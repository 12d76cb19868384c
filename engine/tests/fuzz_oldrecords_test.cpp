// Old-edition records through the fuzz entry of the conversions: hand-picked
// damaged files, then seeded random and mutated ones. None may crash, read out
// of bounds, return a code outside the documented ones or write anything but
// what the byte transformation makes of the old file.
#include "fuzz/oldrecords_entry.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(OldRecordsFuzz, DamagedFilesGiveCodesNotFaults) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty files", ""},
      {"one byte", "\x7f"},
      {"a 98 date record cut short", std::string("\x01\0\0\0\x02", 5)},
      {"a 2001 page file one byte short of its header", std::string(399, '\0')},
      {"a header and no pages", std::string(400, '\0')},
      {"a page word cut after two bytes", std::string(400, '\0') + "\x00\x80"},
      {"every bit set", std::string(420, '\xff')},
      {"date records naming negative and far pages", std::string("\x20", 1) + std::string(399, '\0') +
                                                         std::string(16, '\x80') + std::string(16, '\xff')},
  };
  corvex::fuzz::FuzzFolder folder;
  for (const Case& c : cases) {
    const auto input = bytesOf(c.bytes);
    EXPECT_TRUE(corvex::fuzz::readOldRecords(input.data(), input.size())) << c.what << ": " << corvex::fuzz::Limits::breach();
  }
}

TEST(OldRecordsFuzz, SeededInputsKeepEveryConversionInBounds) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(20012);
  for (const std::string& whole : corvex::fuzz::oldRecordsSeeds()) {
    const std::vector<std::uint8_t> input(whole.begin(), whole.end());
    ASSERT_TRUE(corvex::fuzz::readOldRecords(input.data(), input.size())) << corvex::fuzz::Limits::breach();
  }
  for (int i = 0; i < 110; ++i) {
    const auto input = corvex::fuzz::makeOldRecordsInput(rng);
    ASSERT_TRUE(corvex::fuzz::readOldRecords(input.data(), input.size())) << "input " << i << ": " << corvex::fuzz::Limits::breach();
  }
}

}  // namespace
