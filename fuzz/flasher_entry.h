#pragma once
// One input as the flasher's command line (the single string and the
// argument form) and as the hand-over file it names a count for: the count
// never sizes more than the file holds. Shared by the fuzz program and the
// flasher's seeded test.
#include "flasher/cmdline.h"
#include "flasher/wordlists.h"
#include "fuzz/fuzz_common.h"
#include "platform/codepage.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

namespace detail {
// A hand-over run never asks the chooser; if it did, nothing is chosen.
struct NoChoice final : tidelex::IRangeChooser {
  int SelectBook(int, QString&, QString&) override { return 0; }
  int SelectNotebook(QString&, QString&) override { return 0; }
  int SelectGroupRange(const QString&, int, int, int, int&, int&) override { return 0; }
  int SelectDateRange(const QString&, int, int, int, std::vector<std::int32_t>&) override { return 0; }
};
}  // namespace detail

inline bool runFlasherCommandLine(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  if (!clearUserFolder()) return false;
  MessagesScope quiet(std::make_shared<SilentMessages>());
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString line = lexor::fromGbk(bytes.substr(0, std::min<std::size_t>(bytes.size(), 200)));
  const tidelex::CommandLine one = tidelex::parseCommandLine(line);
  LEXOR_FUZZ_EXPECT(one.empty == line.trimmed().isEmpty());
  LEXOR_FUZZ_EXPECT(one.book.size() <= line.size() && one.title.size() <= line.size());
  const tidelex::CommandLine args = tidelex::parseArguments(line.split(QLatin1Char('\t')));
  LEXOR_FUZZ_EXPECT(args.book.size() <= line.size());

  // The count claimed against the file handed over: the list holds at most
  // what the file holds, whatever the count.
  writeInput("tdtask.dat", bytes);
  for (int count : {one.count, args.count, 2000000000}) {
    if (count <= 0) continue;
    tidelex::WordLists lists;
    lists.BookWordCount = 1 << 20;
    lists.HandOverCount = count;
    detail::NoChoice chooser;
    LEXOR_FUZZ_EXPECT(lists.BuildFirstList(0, chooser));
    LEXOR_FUZZ_EXPECT(lists.ListCount >= 0 && static_cast<std::size_t>(lists.ListCount) <= size / 4);
    LEXOR_FUZZ_EXPECT(lists.ListCount <= count);
  }
  return limits.ok();
}

inline std::span<const std::string> flasherSeeds() {
  static const std::string seeds[] = {
      std::string("1b0 CET4 3\x01\0\0\0\x02\0\0\0\x03\0\0\0", 22),
      "zjmybook 500000000",
      "2b0\t\xcb\xc4\xbc\xb6\t2e9",
      "7b0 title with blanks -5",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeFlasherInput(std::mt19937& rng) {
  return mutateSeed(rng, flasherSeeds(), std::string_view(" \t0123456789e.-+", 16), 400);
}

}  // namespace corvex::fuzz
