// Seeded random files for the readers of the collections: whatever the bytes,
// no crash, no read outside a file, and the files written stay consistent.
#include "common/dictionary.h"
#include "engine/vcapi/vc_collections.h"
#include "collections_fixture.h"

#include <random>

namespace corvex {
namespace {

using testing::CollectionsTest;
using testing::le32;

// Wraps one seeded Mersenne Twister, so every run of a test builds the same sequence of files.
// below, text and ints all draw from it, so adding or reordering a call changes every file made
// after it.
class RandomFiles {
 public:
  explicit RandomFiles(std::uint32_t seed) : m_rng(seed) {}
  // Uniform over [0, n - 1]. n must be at least 1, because std::uniform_int_distribution needs its
  // lower bound to be no greater than its upper.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
  // Text rich in the bytes that structure records.
  std::string text(int maxLen) {
    // The explicit length 14 takes the 13 listed bytes plus the literal's terminating zero, so
    // '\0' is one of the specials. '$' is listed three times and is drawn three times as often as
    // the others.
    static const std::string special = std::string("$$$[]~*\r\n\xFF\xB0\xA1 ", 14);
    std::string out(static_cast<std::size_t>(below(maxLen + 1)), '\0');
    for (char& c : out) {
      // On average one byte in four is a special and one in four is any byte; the other half are
      // lowercase letters.
      const int kind = below(4);
      c = kind == 0 ? special[static_cast<std::size_t>(below(static_cast<int>(special.size())))]
                    : kind == 1 ? static_cast<char>(below(256)) : static_cast<char>('a' + below(26));
    }
    return out;
  }
  // 32-bit values, mostly inside [0, limit).
  std::string ints(int maxCount, int limit) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(below(maxCount + 1)));
    // One value in eight is a raw generator word, often negative or far past limit. The rest lie
    // in [0, limit), and std::max keeps below's argument positive when limit is 0.
    for (auto& x : v) x = below(8) == 0 ? static_cast<std::int32_t>(m_rng()) : below(std::max(limit, 1));
    return le32(v);
  }

 private:
  std::mt19937 m_rng;
};

// Reads the bytes as native 32-bit values, four at a time; a trailing part shorter than four bytes
// is dropped.
std::vector<std::int32_t> values(const std::string& bytes) {
  std::vector<std::int32_t> out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) std::memcpy(&out[i], bytes.data() + 4 * i, 4);
  return out;
}

// An empty subclass gives these tests their own suite name over the same temporary folders.
class CollectionsRandomTest : public CollectionsTest {};

TEST_F(CollectionsRandomTest, CardFiles) {
  RandomFiles rnd(20030315);
  for (int round = 0; round < 150; ++round) {
    // The library always starts with '$', and its size bounds the ids written into the boxes.
    const std::string lib = "$" + rnd.text(300);
    put("card.lib", lib);
    for (int b = 0; b <= 8; ++b) {
      const int kind = rnd.below(5);
      // For each of card0 to card8, one chance in five gives a box of arbitrary text up to 44
      // bytes. Otherwise a 40-byte zero header is followed by up to six ids, most of them inside
      // the library.
      put(QStringLiteral("card%1").arg(b), kind == 0 ? rnd.text(44) : std::string(40, '\0') + rnd.ints(6, static_cast<int>(lib.size())));
    }
    ASSERT_EQ(vcOpenCardLib(), 0);
    // Follows the search from a random prefix through its next matches until an id is negative;
    // every id returned must lie inside the library.
    for (std::int32_t id = vcFindWordInCardLib(rnd.text(2)); id >= 0; id = vcFindNextWordInCardLib("a"))
      ASSERT_LT(static_cast<std::size_t>(id), lib.size());
    std::vector<std::string> words;
    // These calls take random box numbers from 0 to 8 and are checked only for not failing
    // outright.
    vcFillCardList(words, rnd.below(9));
    vcIfWordInCardBox(rnd.below(9), "abc");
    const int count = vcOpenAndGetCardNum(rnd.below(9));
    std::vector<std::int32_t> ids;
    std::int32_t pos = 0;
    if (count > 0) {
      EXPECT_EQ(vcReadCardFile(ids, pos), 0);
    }
    // Once the trash is dumped, the rewritten library and boxes must agree. Every id past the
    // 40-byte header in card0 to card7 must be positive, inside the new library and right after a
    // '$'.
    if (vcDumpCardTrash() == 0) {
      const std::string newLib = get("card.lib");
      for (int b = 0; b < 8; ++b) {
        for (std::int32_t id : values(get(QStringLiteral("card%1").arg(b)).substr(40))) {
          ASSERT_GT(id, 0);
          ASSERT_LT(static_cast<std::size_t>(id), newLib.size());
          EXPECT_EQ(newLib[static_cast<std::size_t>(id) - 1], '$') << "every card follows a '$'";
        }
      }
      EXPECT_EQ(newLib.back(), '$');
    }
    // The library is closed each round, so the next round opens the newly written files.
    vcCloseCardLib();
  }
}

TEST_F(CollectionsRandomTest, NotebookRepairs) {
  RandomFiles rnd(1999);
  for (int round = 0; round < 150; ++round) {
    const std::string lib = rnd.text(200);
    put("note1.lib", lib);
    put("note1", rnd.ints(8, static_cast<int>(lib.size())));
    // One tag file in four is short text with no full header. The others have the 400-byte header
    // and up to eight tags below 6.
    put("note1.tag", rnd.below(4) == 0 ? rnd.text(20) : std::string(400, '\0') + rnd.ints(8, 6));
    const int restored = vcRestoreNoteBook(1);
    EXPECT_TRUE(restored == 0 || restored == -1);
    if (restored == 0 && get("note1.tag").size() >= 400) {
      // The header is 100 ints, so the tag count is size / 4 - 100. A 412-byte tag file holds 3
      // tags, and the restored index may keep at most 3 entries.
      EXPECT_LE(get("note1").size() / 4, get("note1.tag").size() / 4 - 100);
    }
    if (vcRecoverNoteBook(1) == 0) {
      const std::string now = get("note1.lib");
      const auto entries = values(get("note1"));
      EXPECT_EQ(get("note1.tag").size() / 4 - 100, entries.size());
      for (std::int32_t e : entries) {
        ASSERT_GE(e, 0);
        ASSERT_LT(static_cast<std::size_t>(e), now.size());
        // An entry of 0 is compared with itself, so only its range is checked; every other entry
        // must land on a '$'.
        EXPECT_EQ(now[static_cast<std::size_t>(e)], e == 0 ? now[0] : '$');
      }
    }
    vcIfWordInNotebook(1, "abc");
  }
}

TEST_F(CollectionsRandomTest, TextImports) {
  RandomFiles rnd(4000);
  // Because nothing is opened, every record must still carry its "[]", as checked below.
  ktcomm::DictObject dict;  // closed: no pronunciations, no meanings
  vcSetCurNoteBook("note2");
  for (int round = 0; round < 150; ++round) {
    std::string text = rnd.text(400);
    // Adds four lines of "word" plus a letter, each between line ends and followed by random text,
    // so some pairs look importable among the noise.
    for (int i = 0; i < 4; ++i) text += "\r\nword" + std::string(1, static_cast<char>('a' + rnd.below(26))) + "\r\n" + rnd.text(30);
    put("in.txt", text);
    put("note2.lib", "$");
    const bool append = rnd.below(2) == 1;
    const VcReport r = append ? vcAppendFileToNoteBook(dict, "in.txt") : vcConvertFileToNoteBook(dict, "in.txt");
    ASSERT_GE(r.result, 0);
    const std::string lib = get("note2.lib");
    const auto entries = values(get("note2"));
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(r.result));
    // A 400-byte header plus four bytes per index entry.
    EXPECT_EQ(get("note2.tag").size(), 400 + 4 * entries.size());
    // Each record ends at the next '$' and keeps its "[...]"; '~', '[' and ']'
    // may stand as second bytes of double-byte characters, the others never.
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(entries[k]);
      ASSERT_LT(at, lib.size());
      ASSERT_EQ(lib[at], '$');
      const std::size_t end = lib.find('$', at + 1);
      ASSERT_NE(end, std::string::npos);
      const std::string record = lib.substr(at + 1, end - at - 1);
      EXPECT_NE(record.find("[]"), std::string::npos) << record;
      EXPECT_EQ(record.find_first_of("*\r\n"), std::string::npos) << record;
    }
    // Only the library is reset at the top of a round; removing the index and tags here keeps each
    // round's counts its own.
    QFile::remove("note2");
    QFile::remove("note2.tag");
  }
}

TEST_F(CollectionsRandomTest, RootLibraries) {
  RandomFiles rnd(56);
  for (int round = 0; round < 50; ++round) {
    const std::string bytes = rnd.text(400);
    put("root.mdb", bytes);
    const int count = vcOpenRootLib(4);
    // Records are 56 bytes and a partial one is not counted: 400 bytes give 7, 55 bytes give 0.
    ASSERT_EQ(count, static_cast<int>(bytes.size() / 56));
    RootRecord r{};
    for (int i = 0; i < count; ++i) ASSERT_EQ(vcReadRootLib(4, 0, r), 0);
    // One read past the last record returns -2.
    EXPECT_EQ(vcReadRootLib(4, 0, r), -2);
    vcCloseRootLib();
    put("../bdclib/rvkroot1.sea", rnd.text(100));
    // Opening returns 1 whatever bytes the search file holds.
    ASSERT_EQ(vcOpenRootSea(0), 1);
    // The arguments range over -1..1, -20..129 and -100..799, so negative and out-of-range values
    // reach the line builder.
    const std::string line = vcAddRootList(rnd.below(3) - 1, rnd.below(150) - 20, rnd.below(900) - 100);
    EXPECT_LE(line.size(), 599u);
    vcCloseRootSea();
  }
}

}  // namespace
}  // namespace corvex
