// Dictionaries and collection files through the fuzz entries of their
// readers: hand-picked damaged files, then seeded random and mutated ones.
// None may crash, read out of bounds or break a reader's limits.
#include "fuzz/dictionary_entry.h"

#include <gtest/gtest.h>

namespace {

// The fuzz entries take a pointer and a size, so each string is first copied into bytes.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// A label for failure messages, and the bytes given to the entry.
struct Case {
  const char* what;
  std::string bytes;
};

// A dictionary input: two bytes of index length, the index, the library.
std::string dictionaryInput(const std::string& index, const std::string& library) {
  // The length is written low byte first: a 20-byte index gives the bytes 20 and 0.
  return std::string{static_cast<char>(index.size() & 0xFF), static_cast<char>(index.size() >> 8)} + index + library;
}

TEST(DictionaryFuzz, DamagedFilesGiveCodesNotFaults) {
  // Built with an explicit length so that the embedded zero bytes stay in the string.
  const std::string header = std::string("LXDX\x01\0\0\0\x01\0\0\0\x01\0\0\0\x40\0\0\0", 20);
  // Each case is one whole input. Its first two bytes are read as the index length, so the second
  // case claims 65535 index bytes when only four follow.
  const Case cases[] = {
      {"empty", ""},
      {"an index length beyond the input", "\xff\xff" "LXDX"},
      {"a header only", dictionaryInput(header, "")},
      {"a record naming bytes past the library",
       dictionaryInput(header + std::string("\x05\0\0\0", 4) + std::string(8, '\0') + "apple" +
                           std::string(51, '\0') + std::string("\x00\0\0\0\xff\0\0\0", 8),
                       "apple\r\n[]\r\n")},
      {"an entry without its line end", "apple\r\n[x]"},
      {"a heading twice", "a\r\n[]\r\n<<<\xb4\xca\xd2\xe5>>>\r\nx\r\n<<<\xb4\xca\xd2\xe5>>>\r\ny\r\n"},
  };
  corvex::fuzz::FuzzFolder folder;
  for (const Case& c : cases) {
    const auto input = bytesOf(c.bytes);
    // EXPECT rather than ASSERT, so every case runs and each failure names its case and the broken
    // limit.
    EXPECT_TRUE(corvex::fuzz::readDictionary(input.data(), input.size())) << c.what << ": " << corvex::fuzz::Limits::breach();
  }
}

TEST(CollectionsFuzz, DamagedFilesGiveCodesNotFaults) {
  const Case cases[] = {
      {"empty files", ""},
      {"shorter than a box header", std::string(39, '\x01')},
      {"card ids past the library", std::string(40, '\0') + std::string("\xff\xff\xff\x7f\x00\x00\x00\x80", 8)},
      {"a record mark at the very end", std::string(56, 'a') + "$"},
      {"a root record cut short", std::string(111, '9')},
      {"a two-line text file with high bytes", "apple\r\n\xc6\xbb\xb9\xfb\r\n\xff\xfe\n"},
  };
  corvex::fuzz::FuzzFolder folder;
  for (const Case& c : cases) {
    const auto input = bytesOf(c.bytes);
    EXPECT_TRUE(corvex::fuzz::readCollections(input.data(), input.size())) << c.what << ": " << corvex::fuzz::Limits::breach();
  }
}

// The mutations start from a dictionary that opens, so they reach the
// records and entries behind a sound header.
TEST(DictionaryFuzz, TheFirstSeedIsASoundDictionary) {
  corvex::fuzz::FuzzFolder folder;
  // The first seed is split into index and library and written as files, to be opened directly
  // outside the fuzz entry.
  const auto parts = corvex::fuzz::detail::splitDictionary(corvex::fuzz::dictionarySeeds().front());
  corvex::fuzz::writeInput("../dictlib/s.idx", parts.index);
  corvex::fuzz::writeInput("../dictlib/s.lib", parts.library);
  ktcomm::DictObject dict;
  // The files are written with '/' and opened with '\\' separators, so a successful open shows the
  // reader accepts backslash paths.
  dict.init("..\\dictlib\\s.idx", "..\\dictlib\\s.lib");
  ASSERT_EQ(dict.open(), 0);
  EXPECT_EQ(dict.entryCount(), 3);
  // The upper-case query must still match, and phonetics then gives the bracketed phonetics of the
  // entry found.
  EXPECT_EQ(dict.search("APPLE"), 2);
  EXPECT_EQ(dict.phonetics(), "['aepl]");
}

TEST(DictionaryFuzz, SeededInputsKeepEveryReaderInBounds) {
  corvex::fuzz::FuzzFolder folder;
  // With a fixed seed, a failing "input i" reproduces on the next run.
  std::mt19937 rng(20033);
  // The unmutated seeds go first, so a failure here comes from a seed itself rather than a
  // mutation.
  for (const std::string& whole : corvex::fuzz::dictionarySeeds()) {
    const std::vector<std::uint8_t> input(whole.begin(), whole.end());
    ASSERT_TRUE(corvex::fuzz::readDictionary(input.data(), input.size())) << corvex::fuzz::Limits::breach();
  }
  for (int i = 0; i < 300; ++i) {
    const auto input = corvex::fuzz::makeDictionaryInput(rng);
    ASSERT_TRUE(corvex::fuzz::readDictionary(input.data(), input.size())) << "input " << i << ": " << corvex::fuzz::Limits::breach();
  }
}

TEST(CollectionsFuzz, SeededInputsKeepEveryReaderInBounds) {
  corvex::fuzz::FuzzFolder folder;
  std::mt19937 rng(20034);
  // The collection readers are given the same dictionary seeds and generated inputs as raw bytes.
  for (const std::string& whole : corvex::fuzz::dictionarySeeds()) {
    const std::vector<std::uint8_t> input(whole.begin(), whole.end());
    ASSERT_TRUE(corvex::fuzz::readCollections(input.data(), input.size())) << corvex::fuzz::Limits::breach();
  }
  for (int i = 0; i < 55; ++i) {
    const auto input = corvex::fuzz::makeDictionaryInput(rng);
    ASSERT_TRUE(corvex::fuzz::readCollections(input.data(), input.size())) << "input " << i << ": " << corvex::fuzz::Limits::breach();
  }
}

}  // namespace
