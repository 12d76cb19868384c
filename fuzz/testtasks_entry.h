#pragma once
// One input read as test-task files and a test record: the reader of a task,
// the merge into a record (the input is the old record), the list of due
// tasks of a book (task files named after the input's first line) and their
// postponement. Shared by the fuzz program and the engine's seeded test.
#include "engine/state.h"
#include "engine/vcapi/vc_side_tasks.h"
#include "fuzz/fuzz_common.h"
#include "platform/files.h"
#include "platform/codepage.h"
#include "platform/records.h"

#include <QDir>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

// A file name from the input's bytes: no folder part, no NUL, at most 60
// bytes, and never the name of a save's temporary (".<target>~save.<pid>.
// <six>"), which the readers remove as stale when its process is gone.
inline std::string inputFileName(std::string_view text) {
  std::string name(text.substr(0, std::min<std::size_t>(text.size(), 60)));
  for (char& c : name)
    if (c == '/' || c == '\0' || c == '\\') c = '_';
  if (name.empty() || name == "." || name == "..") name = "_";
  if (name.front() == '.' && lexor::isSaveTempName(lexor::fromGbk(name))) name.front() = '_';
  return name;
}

inline bool readTestTasks(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  resetEngine();
  if (!clearUserFolder()) return false;
  const std::size_t eol = std::min(text.find('\n'), size);
  std::string named = inputFileName(text.substr(0, eol));
  // The files the entry itself reads and writes keep their own contents: an
  // input named like one of them (in any case, as the readers find names)
  // would only fail the entry's own checks.
  for (const char* own : {"record.tst", "fresh.tst", "missing.tes"})
    if (lexor::fromGbk(named).compare(QLatin1String(own), Qt::CaseInsensitive) == 0) named.front() = '_';
  for (const std::string& name :
       {std::string("200301011200zjfz006.tes"), std::string("200301011200fz-title006.tes"), named})
    writeInput(lexor::fromGbk(name), text);

  // The task reader gives every whole value of the file.
  std::vector<std::int32_t> buffer(3, 7);
  const int read = vcReadTestTask("200301011200zjfz006.tes", buffer);
  LEXOR_FUZZ_EXPECT(read == static_cast<int>(size / 4) && buffer.size() == size / 4);
  LEXOR_FUZZ_EXPECT(vcReadTestTask(named, buffer) == static_cast<int>(size / 4));
  LEXOR_FUZZ_EXPECT(vcReadTestTask("missing.tes", buffer) == -1);

  // The input as an old test record, merged with values taken from it.
  writeInput("record.tst", text);
  std::vector<std::int32_t> fresh;
  lexor::RecordReader r(data, size);
  for (std::size_t i = 0; i + 4 <= size && fresh.size() < (data[0] & 0x3F); i += 4) fresh.push_back(*r.i32(i));
  const int merged = vcAppendTestTask("record.tst", fresh);
  LEXOR_FUZZ_EXPECT(merged >= -3 && merged <= kMaxTestRecordEntries);
  if (merged >= 0) {
    const std::string after = readBack(QStringLiteral("record.tst"));
    LEXOR_FUZZ_EXPECT(after.size() == static_cast<std::size_t>(kTestRecordHeaderLongs) * 4 + merged * 4u);
    LEXOR_FUZZ_EXPECT(after.compare(0, kTestRecordHeaderLongs * 4u, text, 0, kTestRecordHeaderLongs * 4u) == 0);
    for (std::size_t at = kTestRecordHeaderLongs * 4u + 4; at + 4 <= after.size(); at += 4)
      LEXOR_FUZZ_EXPECT(lexor::getU32(reinterpret_cast<const std::uint8_t*>(after.data() + at - 4)) <
                        lexor::getU32(reinterpret_cast<const std::uint8_t*>(after.data() + at)));
  } else {
    LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("record.tst")) == text);
  }
  LEXOR_FUZZ_EXPECT(vcAppendTestTask("fresh.tst", fresh) == 0);

  // Due tasks of the books the names hold, and their postponement.
  const int today = size >= 4 ? static_cast<int>(lexor::getU32(data) % 100000) : 1000;
  for (std::string book : {std::string("zjfz"), std::string("fz"), inputFileName(text.substr(std::min<std::size_t>(12, size), 8))}) {
    std::vector<std::string> list;
    const int total = vcFindOldTestResult(today, size > 0 ? data[0] & 1 : 0, book, list);
    LEXOR_FUZZ_EXPECT(total >= 0 && list.size() <= 3);
    for (const std::string& entry : list) {
      const int delayed = vcDelayTestRecord(today, size % 24, entry, static_cast<int>(size % 2000) - 1000);
      LEXOR_FUZZ_EXPECT(delayed == 0 || delayed == -1);
    }
  }
  LEXOR_FUZZ_EXPECT(vcDelayTestRecord(today, 3, std::string("00001+") + named, 5) >= -1);
  LEXOR_FUZZ_EXPECT(visibleFileCount() <= 5);
  resetEngine();
  return limits.ok();
}

inline std::span<const std::string> testTaskSeeds() {
  static const std::string seeds[] = {
      std::string("\x10\0\0\0\x20\0\0\0\x30\0\0\0", 12),
      std::string(8000, '\0') + std::string("\x05\0\0\0\x01\0\0\0\x09\0\0\0", 12),
      std::string("200301011200zjfz001.tes\n") + std::string(8, '\x01'),
      std::string("200212311759fz-\xb2\xe2\xca\xd4" "999.tes\n", 27),
      // Inputs named like the entry's own files.
      std::string("fresh.tst"),
      std::string("frEsh.tst"),
      std::string("missing.tes\n\x02\0\0\0"),
      std::string("record.tst"),
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeTestTaskInput(std::mt19937& rng) {
  return mutateSeed(rng, testTaskSeeds(), std::string_view("0123456789.tes-zj\n", 18), 9000);
}

}  // namespace corvex::fuzz
