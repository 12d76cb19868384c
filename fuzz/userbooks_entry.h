#pragma once
// One input read as two books and a user book's records, by the readers of
// the user-book commands: merging and subtracting books, sorting a book, and
// appending to a user book's tags and pages. Three 16-bit lengths give the
// sizes of index 1, library 1 and index 2; library 2 is the rest. The tag and
// page files are the whole input. Shared by the fuzz program and the engine's
// seeded test.
#include "engine/booklib.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_userbooks.h"
#include "fuzz/fuzz_common.h"
#include "platform/records.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

namespace detail {
// Every entry of a new book's index names a '$' of its library.
inline bool indexNamesRecords(const std::string& index, const std::string& lib) {
  if (index.size() % 4 != 0) return false;
  for (std::size_t at = 0; at < index.size(); at += 4) {
    const std::uint32_t pos = lexor::getU32(reinterpret_cast<const std::uint8_t*>(index.data() + at));
    if (pos >= lib.size() || lib[pos] != '$') return false;
  }
  return true;
}
}  // namespace detail

// The commands an input may run.
enum UserBookParts : unsigned { kMerge = 1, kSubtract = 2, kSortAndAppend = 4, kAllUserBookParts = 7 };

inline bool readUserBooks(const std::uint8_t* data, std::size_t size, unsigned parts = kAllUserBookParts) {
  Limits limits;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  resetEngine();
  if (!clearUserFolder()) return false;
  std::size_t cut[5] = {std::min<std::size_t>(6, size), 0, 0, 0, size};
  for (int i = 0; i < 3; ++i) {
    const std::size_t len = size >= 6 ? static_cast<std::size_t>(data[2 * i] | data[2 * i + 1] << 8) : 0;
    cut[i + 1] = std::min(size, cut[i] + len);
  }
  auto part = [&](int i) { return text.substr(cut[i], cut[i + 1] - cut[i]); };
  writeInput("../bdclib/fa", part(0));
  writeInput("../bdclib/fa.lib", part(1));
  writeInput("../bdclib/fb", part(2));
  writeInput("../bdclib/fb.lib", part(3));
  writeInput("zjfz.tag", text);
  writeInput("zjfz.pag", text);

  const std::string lib1(part(1));
  if (parts & kMerge) {
    const VcReport merged = vcMergeTwoBook("../bdclib/fa", "../bdclib/fa.lib", "../bdclib/fb", "../bdclib/fb.lib",
                                           "../bdclib/zjm", "../bdclib/zjm.lib");
    LEXOR_FUZZ_EXPECT(merged.result >= static_cast<int>(lib1.size() / 4) && merged.messages.size() <= 1);
    const std::string mIndex = readBack(QStringLiteral("../bdclib/zjm"));
    const std::string mLib = readBack(QStringLiteral("../bdclib/zjm.lib"));
    LEXOR_FUZZ_EXPECT(mLib.compare(0, lib1.size(), lib1) == 0);
    LEXOR_FUZZ_EXPECT(mIndex.compare(0, part(0).size() / 4 * 4, part(0).substr(0, part(0).size() / 4 * 4)) == 0);
  }
  if (parts & kSubtract) {
    const VcReport sub = vcSubOneBook("../bdclib/fa", "../bdclib/fa.lib", "../bdclib/fb", "../bdclib/fb.lib",
                                      "../bdclib/zjs", "../bdclib/zjs.lib");
    LEXOR_FUZZ_EXPECT(sub.result >= 0 && sub.result <= static_cast<int>(part(0).size() / 4));
    if (sub.result > 0) {
      const std::string index = readBack(QStringLiteral("../bdclib/zjs"));
      LEXOR_FUZZ_EXPECT(index.size() == 4u * sub.result &&
                        detail::indexNamesRecords(index, readBack(QStringLiteral("../bdclib/zjs.lib"))));
    }
  }

  // Sorting book 1: the same positions and tags, paired as before.
  const std::string index1(part(0).substr(0, part(0).size() / 4 * 4));
  if ((parts & kSortAndAppend) && vcOpenBookLib("fa") >= 0) {
    const std::string& mIndex = index1;
    std::vector<std::int32_t> positions(mIndex.size() / 4), tags(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      positions[i] = static_cast<std::int32_t>(lexor::getU32(reinterpret_cast<const std::uint8_t*>(mIndex.data() + 4 * i)));
      tags[i] = static_cast<std::int32_t>(i);
    }
    for (int order : {0, 1}) {
      std::vector<std::int32_t> p = positions, t = tags;
      vcSortBook(p, t, order);
      for (std::size_t i = 0; i < p.size(); ++i)
        LEXOR_FUZZ_EXPECT(t[i] >= 0 && static_cast<std::size_t>(t[i]) < p.size() && positions[t[i]] == p[i]);
      std::sort(t.begin(), t.end());
      LEXOR_FUZZ_EXPECT(t == tags);
    }
    vcCloseBookLib();
  }

  // Appending words to the user book whose tag and page files are the input.
  if (!(parts & kSortAndAppend)) {
    resetEngine();
    return limits.ok();
  }
  const int count = size > 0 ? data[0] % 20 : 0;
  std::vector<std::int32_t> add(kTagHeaderLongs + count, 3);
  const int appended = vcWriteSortedTagFile("zjfz", add, count, 1);
  LEXOR_FUZZ_EXPECT(appended == 0 || appended == -3);
  const std::string tagsAfter = readBack(QStringLiteral("zjfz.tag"));
  if (appended == 0)
    LEXOR_FUZZ_EXPECT(tagsAfter.size() == size / 4 * 4 + 4u * count && tagsAfter.compare(0, size / 4 * 4, text, 0, size / 4 * 4) == 0);
  else
    LEXOR_FUZZ_EXPECT(tagsAfter == text && readBack(QStringLiteral("zjfz.pag")) == text);
  resetEngine();
  return limits.ok();
}

// For the fuzz program: the input's last byte picks one command, so that
// every input runs fast and the fuzzer still reaches all of them.
inline bool readUserBooksOne(const std::uint8_t* data, std::size_t size) {
  return readUserBooks(data, size, size == 0 ? kAllUserBookParts : 1u << (data[size - 1] % 3));
}

inline std::span<const std::string> userBookSeeds() {
  static const std::vector<std::string> seeds = [] {
    auto book = [](std::initializer_list<const char*> words, std::string& index, std::string& lib) {
      for (const char* w : words) {
        lexor::RecordWriter at;
        at.u32(static_cast<std::uint32_t>(lib.size()));
        index.append(reinterpret_cast<const char*>(at.data().data()), 4);
        lib += "$" + booklib::formatRecord(w, "p", "n. x");
      }
      lib += "$";
    };
    std::string i1, l1, i2, l2;
    book({"apple", "pear", "Plum"}, i1, l1);
    book({"plum", "zoo", "apple", "zoo"}, i2, l2);
    std::string head;
    for (std::size_t len : {i1.size(), l1.size(), i2.size()}) {
      head.push_back(static_cast<char>(len & 0xFF));
      head.push_back(static_cast<char>(len >> 8));
    }
    return std::vector<std::string>{head + i1 + l1 + i2 + l2,
                                    std::string("\x08\0\x10\0\x04\0", 6) + std::string(420, '\0')};
  }();
  return seeds;
}
inline std::vector<std::uint8_t> makeUserBookInput(std::mt19937& rng) {
  return mutateSeed(rng, userBookSeeds(), std::string_view("$[]~*\0\x80", 7));
}

}  // namespace corvex::fuzz
