#pragma once
// One input read as the record files of the 98, 2000 and 2001 editions by
// every conversion: the byte transformations themselves, then the folder
// conversions over a user folder holding the input as old tag, page and date
// files. Shared by the fuzz program and the engine's seeded test.
#include "engine/state.h"
#include "engine/vcapi/vc_side_convert.h"
#include "fuzz/fuzz_common.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::fuzz {

namespace detail {
inline bool oneOf(int value, std::initializer_list<int> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}
inline std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
}  // namespace detail

// The groups of folder conversions an input may run (the byte transformations
// always run).
enum OldRecordParts : unsigned {
  kOld2001 = 1,       // a 2001 book's records
  kOld98Files = 2,    // the 98 edition's tag, page and date files
  kOld98Books = 4,    // a 98 book's records, the review words of a 98 book
  kOld2000 = 8,       // the 2000 edition's folder
  kOld2000Back = 16,  // the 2000 edition's folder, the other way
  kOldVantor3 = 32,   // the folder changes of the third edition from a 98 folder
  kOldVantor3From2000 = 64,  // ... and from a 2000 folder
  kOldAll = 127,
};

// False when a conversion broke its limits: a degree above 5, a file that is
// not what the byte transformation makes of its old file, a result code
// outside the documented ones.
inline bool readOldRecords(const std::uint8_t* data, std::size_t size, unsigned parts = kOldAll) {
  using detail::asText;
  using detail::oneOf;
  const std::span<const std::uint8_t> all(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The date file is the input's tail, so that its records can name pages of
  // the page file (the whole input).
  const std::size_t split = size == 0 ? 0 : data[0] * size / 256;
  const std::span<const std::uint8_t> tail = all.subspan(split);
  resetEngine();
  if (!clearUserFolder({"old", "new"})) return false;
  Limits limits;

  // The byte transformations.
  for (std::size_t i = 0; i + 4 <= size && i < 64; i += 4) {
    std::int32_t v = static_cast<std::int32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                               static_cast<std::uint32_t>(data[i + 3]) << 24);
    const int d = Convert2000TagValue(v);
    LEXOR_FUZZ_EXPECT(d >= 0 && d <= 5 && oneOf(vc2001GetPageStatus(v), {1, 2, 3}));
    vcConvert2000Tag(std::span<std::int32_t>(&v, 1));
    LEXOR_FUZZ_EXPECT(v == d);
  }
  const auto tag2000 = convert2000TagBytes(all);
  LEXOR_FUZZ_EXPECT(tag2000.size() == 400 + (size > 400 ? (size - 400) / 4 * 4 : 0));
  for (std::size_t i = 400; i + 4 <= tag2000.size(); i += 4) LEXOR_FUZZ_EXPECT(tag2000[i] <= 5 && tag2000[i + 1] == 0);
  LEXOR_FUZZ_EXPECT(convert98TagBytes(all).size() == size / 2 * 4);
  LEXOR_FUZZ_EXPECT(convert98PagBytes(all).size() == std::max<std::size_t>(1, size / 2) * 4);
  LEXOR_FUZZ_EXPECT(convert98DayBytes(all).size() == size / 6 * 8);
  Convert2001Report report;
  const auto pag2001 = convert2001PagBytes(all, tail, &report);
  LEXOR_FUZZ_EXPECT(report.pages == static_cast<int>(size > 400 ? (size - 400) / 4 : 0));
  LEXOR_FUZZ_EXPECT(static_cast<std::size_t>(report.datesApplied) + report.ignoredPages.size() == tail.size() / 8);
  LEXOR_FUZZ_EXPECT(pag2001.size() % static_cast<std::size_t>(report.pages + 1) == 0);

  // The files of a 98 or 2001 user folder in old/ and in the program folder,
  // the 2000 edition's records in the user folder itself.
  QDir().mkdir(QStringLiteral("old"));
  QDir().mkdir(QStringLiteral("new"));
  for (const char* name : {"old/fz.tag", "old/fz.pag", "../fz.tag", "../fz.pag", "../fz.day", "0b1.tag", "0b2.tag",
                           "0b3.pag", "0b4.tag", "0b5.day", "7b0.tag", "../bdclib/root.mdb"})
    writeInput(name, text);
  writeInput("old/fz.day", text.substr(split));

  if (parts & kOld2001) {
    const int r2001 = vcConvert2001BookRecTo2003("fz", "old\\", "new\\", &report);
    LEXOR_FUZZ_EXPECT(oneOf(r2001, {0, -1, -2}));
    if (r2001 == 0) {
      LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("new/fz.tag")) == text);
      if (size >= 400)
        LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("new/fz.pag")) == asText(pag2001) && report.hadDateFile);
    }
  }
  if (parts & kOld98Files) {
    LEXOR_FUZZ_EXPECT(oneOf(vcConvertAll98TagFile("old", "new"), {0, -3}));
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("new/fz.tag")) == asText(convert98TagBytes(all)));
    LEXOR_FUZZ_EXPECT(oneOf(vcConvertAll98PagFile("old", "new"), {0, -3}));
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("new/fz.pag")) == asText(convert98PagBytes(all)));
    LEXOR_FUZZ_EXPECT(oneOf(vcConvertAll98DayFile("old", "new"), {0, -3}));
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("new/fz.day")) == asText(convert98DayBytes(tail)));
  }
  if (parts & kOld98Books) {
    LEXOR_FUZZ_EXPECT(vcConvert98Rec("fz") == 1 && readBack(QStringLiteral("fz.tag")) == asText(convert98TagBytes(all)));
    LEXOR_FUZZ_EXPECT(
        oneOf(vcAppendRvkwordsToSea("old\\fz.tag", "old\\fz.pag", "new\\fz.idx", "new\\fz.sea"), {0, -2, 2}));
  }
  if (parts & kOld2000) {
    LEXOR_FUZZ_EXPECT(oneOf(vcConvertRecord(0), {0, -1, -3}));
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("0b1.tag")) == asText(tag2000));
  }
  if (parts & kOldVantor3) {
    LEXOR_FUZZ_EXPECT(oneOf(vcConvertRecordToVantor3(1, "old", "new"), {0, -1, -3}));
  }
  if (parts & kOldVantor3From2000) LEXOR_FUZZ_EXPECT(oneOf(vcConvertRecordToVantor3(0, "", ""), {0, -1, -3}));
  if (parts & kOld2000Back) LEXOR_FUZZ_EXPECT(oneOf(vcConvertRecord(1), {0, -1, -3}));
  resetEngine();
  return limits.ok();
}

// For the fuzz program: the input's last byte picks one group of folder
// conversions, so that every input runs fast and the fuzzer still reaches all.
inline bool readOldRecordsGroup(const std::uint8_t* data, std::size_t size) {
  return readOldRecords(data, size, size == 0 ? kOldAll : 1u << (data[size - 1] % 7));
}

// Inputs for runs without a coverage-guided fuzzer: random bytes, or small
// valid old records mutated.
inline std::span<const std::string> oldRecordsSeeds() {
  auto le32 = [](std::initializer_list<std::uint32_t> values) {
    std::string out;
    for (std::uint32_t v : values)
      for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(v >> (8 * b)));
    return out;
  };
  static const std::string seeds[] = {
      // 2001 page file: header, four page words (learned, marked, being learned, new).
      std::string(400, '\0') + le32({0x8000, 0x2000, 0xC000, 0, 0x4000}),
      // the same with date records naming pages 0, 2 and one beyond the file
      std::string("\x30", 1) + std::string(399, '\0') + le32({0x8000, 0xA000, 0xC000, 37000, 0, 37001, 2, 37002, 9}),
      // 2000 tag file: header, degrees with the old marks above them
      std::string(400, '\0') + le32({0x13, 0xFF07, 0x6, 1, 0x80000005}),
      // 98 files: 16-bit values, 6-byte date records
      std::string("\x01\0\x02\0\x03\0\xff\xff\x10\x27\x05\0", 12),
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeOldRecordsInput(std::mt19937& rng) {
  return mutateSeed(rng, oldRecordsSeeds(), std::string_view("\0\x80\xff\xc0\x20", 5), 1200);
}

}  // namespace corvex::fuzz
