#pragma once
// One input read as a dictionary (index and library) and as every collection
// file of a user folder: card boxes, card library, notebooks, root libraries
// and their texts. Shared by the fuzz program and the engine's seeded test.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/notebooks.h"
#include "engine/roots_writer.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_collections.h"
#include "fuzz/fuzz_common.h"
#include "platform/records.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvex::fuzz {

namespace detail {

inline bool zeroOrOne(int value) { return value == 0 || value == 1; }

// The input as two files: two bytes give the index's length, the rest after
// the index is the library.
struct DictParts {
  std::string_view index, library;
};
inline DictParts splitDictionary(std::string_view text) {
  if (text.size() < 2) return {text, {}};
  const std::size_t n = std::min<std::size_t>(
      static_cast<std::uint8_t>(text[0]) | static_cast<std::uint8_t>(text[1]) << 8, text.size() - 2);
  return {text.substr(2, n), text.substr(2 + n)};
}

// The index with its header made to fit: right kind, count and library size,
// so that the records and entries behind it are read.
inline std::string fittedIndex(std::string_view index, std::size_t librarySize, ktcomm::DictKind kind) {
  using namespace ktcomm::dictfile;
  std::string out(index.substr(0, std::min(index.size(), std::size_t{1} << 20)));
  if (out.size() < kHeaderBytes) out.resize(kHeaderBytes, '\0');
  const std::size_t count = (out.size() - kHeaderBytes) / kRecordBytes;
  out.resize(kHeaderBytes + count * kRecordBytes);
  auto put = [&out](std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<char>(v >> (8 * b));
  };
  std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
  put(4, kVersion);
  put(8, static_cast<std::uint32_t>(kind));
  put(12, static_cast<std::uint32_t>(count));
  put(16, kRecordBytes);
  put(20, static_cast<std::uint32_t>(librarySize));
  return out;
}

// Opens, searches and reads one dictionary; false when it broke its limits.
inline void readOneDictionary(Limits& limits, ktcomm::DictObject& dict, const char* idx, const char* lib,
                              std::string_view index, std::string_view probe) {
  dict.init(idx, lib);
  const int opened = ktcomm::vcCmOpenDict(dict);
  if (opened != 0) {
    LEXOR_FUZZ_EXPECT(opened == -1 && !dict.isOpen() && dict.entryCount() == 0);
    return;
  }
  LEXOR_FUZZ_EXPECT(dict.entryCount() >= 0);
  std::vector<std::string> queries = {std::string(probe), "a", "APPLE", " apple ", std::string(60, 'a')};
  using namespace ktcomm::dictfile;
  for (std::size_t i = 0; i < 12 && kHeaderBytes + (i + 1) * kRecordBytes <= index.size(); ++i) {
    const std::string_view field = index.substr(kHeaderBytes + i * kRecordBytes, kKeyField);
    queries.emplace_back(field.substr(0, field.find('\0')));
  }
  static constexpr int kAll[] = {0, 1, 2, 3, 4, 5, 6, 9, -1};
  for (const std::string& q : queries) {
    const int found = ktcomm::vcCmSearchWord(dict, q);
    LEXOR_FUZZ_EXPECT(found >= -1 && found <= ktcomm::kDictSectionCount && (found >= 0) == dict.hasEntry());
    std::string detail;
    const int bytes = ktcomm::vcCmGetDetail(dict, detail, kAll);
    LEXOR_FUZZ_EXPECT(bytes == static_cast<int>(detail.size()) && detail.size() <= ktcomm::kDictEntryBytes * 2);
    const std::string pron = dict.phonetics();
    LEXOR_FUZZ_EXPECT(found < 0 ? pron.empty() : pron.size() >= 2 && pron.front() == '[' && pron.back() == ']');
    LEXOR_FUZZ_EXPECT(dict.headword().size() <= ktcomm::kDictKeyBytes);
    std::string meaning, phonetics;
    if (ktcomm::vcCmGetDictMeanAndPron(dict, q, meaning, phonetics) == 1)
      LEXOR_FUZZ_EXPECT(phonetics.size() <= ktcomm::kDictPronBytes + 2);
    ktcomm::vcCmGetDictPron(dict, q, phonetics);
    LEXOR_FUZZ_EXPECT(phonetics.size() >= 2);
  }
  ktcomm::vcCmCloseDict(dict);
  LEXOR_FUZZ_EXPECT(!dict.isOpen());
}

}  // namespace detail

// The dictionary readers: the entry parser, then the index and library as
// they come and with a fitted header, as word and as phrase dictionary.
inline bool readDictionary(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Limits limits;
  // An entry the parser takes is one the writer gives back byte for byte.
  if (auto entry = ktcomm::parseDictEntry(text)) LEXOR_FUZZ_EXPECT(ktcomm::formatDictEntry(*entry) == text);

  const auto parts = detail::splitDictionary(text);
  const std::string_view probe = parts.library.substr(0, 70);
  writeInput("../dictlib/fz.idx", parts.index);
  writeInput("../dictlib/fz.lib", parts.library);
  writeInput("../dictlib/fw.idx", detail::fittedIndex(parts.index, parts.library.size(), ktcomm::DictKind::Word));
  writeInput("../dictlib/fp.idx", detail::fittedIndex(parts.index, parts.library.size(), ktcomm::DictKind::Phrase));
  ktcomm::DictObject word;
  ktcomm::ExpDictObject phrase;
  detail::readOneDictionary(limits, word, "..\\dictlib\\fz.idx", "..\\dictlib\\fz.lib", parts.index, probe);
  detail::readOneDictionary(limits, word, "..\\dictlib\\fw.idx", "..\\dictlib\\fz.lib", parts.index, probe);
  detail::readOneDictionary(limits, phrase, "..\\dictlib\\fp.idx", "..\\dictlib\\fz.lib", parts.index, probe);
  phrase.init("..\\dictlib\\fp.idx", "..\\dictlib\\fz.lib");
  if (ktcomm::vcCmOpenExpDict(phrase) == 0) {
    std::string meaning;
    LEXOR_FUZZ_EXPECT(ktcomm::vcCmGetDictExpMean(phrase, probe, meaning) == static_cast<int>(meaning.size()));
  }
  return limits.ok();
}

// The groups of collection readers an input may run.
enum CollectionParts : unsigned {
  kCardReads = 1,      // card boxes and the card library read
  kCardMakes = 2,      // cards cut from a book
  kCardTrash = 4,      // the trash box emptied, the card library rebuilt
  kNoteReads = 8,      // notebooks read
  kNoteImports = 16,   // a text file imported into a notebook
  kNoteMerges = 32,    // notebooks merged
  kNoteRepairs = 64,   // notebooks restored, rebuilt, evaluated
  kRootReads = 128,    // root libraries and their texts read
  kRootDraws = 256,    // root texts drawn
  kCardParts = kCardReads | kCardMakes | kCardTrash,
  kNoteParts = kNoteReads | kNoteImports | kNoteMerges | kNoteRepairs,
  kRootParts = kRootReads | kRootDraws,
  kAllCollections = 511,
};

// The collection readers over a user folder whose every file is the input.
inline bool readCollections(const std::uint8_t* data, std::size_t size, unsigned parts = kAllCollections) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::span<const std::uint8_t> bytes(data, size);
  resetEngine();
  if (!clearUserFolder()) return false;
  Limits limits;
  if (parts & kCardParts) {
    for (int box = 0; box <= kTrashBox; ++box) writeInput(QStringLiteral("card%1").arg(box), text);
    writeInput("card.lib", text);
  }
  if (parts & kNoteParts)
    for (const char* name : {"note0", "note0.lib", "note0.tag", "note1", "note1.lib", "notebook.idx", "words.txt",
                             "../dictlib/wm20000.idx"})
      writeInput(name, text);
  for (int type = 0; type < kRootTypes && (parts & kRootParts); ++type) {
    writeInput(QString::fromLatin1(rootLibName(type)), text);
    if (type < 4) writeInput(QStringLiteral("../bdclib/") + QString::fromLatin1(rootSeaName(type)), text);
  }
  // Every box alike but the trash box: one group alone reads one of them and the trash box.
  std::vector<int> boxes;
  for (int box = 0; box <= kTrashBox; ++box)
    if (parts == kAllCollections || box == kTrashBox || box == static_cast<int>(size % kTrashBox)) boxes.push_back(box);
  const std::int32_t pick = size >= 4 ? static_cast<std::int32_t>(lexor::getU32(data)) : -1;
  const std::string probe(text.substr(size > 8 ? 4 : 0, 12));

  // Library records as the word getters cut them.
  for (std::int32_t pos : {-1, 0, 1, pick, pick & 0xFFFF, static_cast<std::int32_t>(size)}) {
    LEXOR_FUZZ_EXPECT(notes::GetLibRecordWord(bytes, pos).size() <= 40);
    LEXOR_FUZZ_EXPECT(notes::recordText(bytes, pos).find('$') == std::string_view::npos);
  }
  LEXOR_FUZZ_EXPECT(detail::zeroOrOne(notes::IsWordInIndexedLib(probe, bytes, bytes)));

  // Card boxes and the card library.
  for (int box : boxes) {
    if (!(parts & kCardReads)) break;
    const int n = vcOpenAndGetCardNum(box);
    LEXOR_FUZZ_EXPECT(n >= -2);
    if (n > 0) {
      std::vector<std::int32_t> ids;
      std::int32_t current = 0;
      LEXOR_FUZZ_EXPECT(vcReadCardFile(ids, current) == 0 && ids.size() == static_cast<std::size_t>(n));
    }
    vcCloseCardFile();
    std::vector<std::string> words;
    LEXOR_FUZZ_EXPECT(vcFillCardList(words, box) == 0 || words.empty());
    LEXOR_FUZZ_EXPECT(detail::zeroOrOne(vcIfWordInCardBox(box, probe)));
  }
  if ((parts & kCardReads) && vcOpenCardLib() == 0) {
    std::int32_t at = vcFindWordInCardLib(probe.substr(0, 3));
    for (int i = 0; i < 8 && at != -1; ++i) {
      LEXOR_FUZZ_EXPECT(at >= 0 && static_cast<std::size_t>(at) < std::max<std::size_t>(size, 1));
      at = vcFindNextWordInCardLib(probe.substr(0, 3));
    }
    vcCloseCardLib();
  }
  // Cards cut from the open book library.
  writeInput("../bdclib/fz.lib", text);
  if ((parts & kCardMakes) && vcOpenBookLib("fz") >= 0) {
    const auto within = static_cast<std::int32_t>(static_cast<std::uint32_t>(pick) % std::max<std::size_t>(size, 1));
    const int dragged = vcDragIntoCardBox(0, within);
    const std::int32_t positions[] = {0, within};
    const int made = vcBatMakeCards(1, positions);
    LEXOR_FUZZ_EXPECT((dragged == 0 || dragged == -3) && (made == 0 || made == -3));
  }
  const int dumped = parts & kCardTrash ? vcDumpCardTrash() : -1;
  LEXOR_FUZZ_EXPECT(dumped == 0 || dumped == -1 || dumped == -3);
  if (dumped == 0) {
    // Every card id kept names the start of a record of the rebuilt library.
    const std::string lib = readBack(QStringLiteral("card.lib"));
    for (int box = 0; box < kCardBoxes; ++box) {
      const std::string file = readBack(QStringLiteral("card%1").arg(box));
      for (std::size_t at = 40; at + 4 <= file.size(); at += 4) {
        const auto id =
            static_cast<std::int32_t>(lexor::getU32(reinterpret_cast<const std::uint8_t*>(file.data() + at)));
        LEXOR_FUZZ_EXPECT(id >= 1 && static_cast<std::size_t>(id) < lib.size() &&
                          lib[static_cast<std::size_t>(id) - 1] == '$');
      }
    }
  }

  // Notebooks.
  if (parts & kNoteReads) {
    LEXOR_FUZZ_EXPECT(detail::zeroOrOne(vcIfWordInNotebook(0, probe)));
    LEXOR_FUZZ_EXPECT(vcTmpGetNoteBookWordNum("note0") == static_cast<int>(size / 4));
    std::vector<std::uint8_t> index;
    const int readIndex = vcReadNoteBookIndex(index);
    LEXOR_FUZZ_EXPECT(readIndex == 0 ? index.size() == size : readIndex == -2);
    LEXOR_FUZZ_EXPECT(vcCheckFileFormat("words.txt") >= 0 && vcCheckFileFormatNoMean("words.txt") >= 0);
  }
  if (parts & kNoteImports) {
    ktcomm::DictObject noDict;
    vcSetCurNoteBook("note1");
    LEXOR_FUZZ_EXPECT(vcConvertFileToNoteBook(noDict, "words.txt").result >= -1);
  }
  if (parts & kNoteMerges) LEXOR_FUZZ_EXPECT(vcMergeNoteBook(0, "note0", "note2").result >= -1);
  if (parts & kNoteRepairs) {
    const int restored = vcRestoreNoteBook(0);
    LEXOR_FUZZ_EXPECT(restored == 0 || restored == -1 || restored == -3);
    LEXOR_FUZZ_EXPECT(vcRecoverNoteBook(0) >= -1 && vcRecoverNoteBook(0) <= 0);
    LEXOR_FUZZ_EXPECT(vcGenNote50ForEvaluate(3).result >= -1);
  }
  if (!(parts & kRootParts)) {
    resetEngine();
    return limits.ok();
  }

  // Root libraries and their texts.
  for (int type = 0; type < kRootTypes && (parts & kRootReads); ++type) {
    const int count = vcOpenRootLib(type);
    LEXOR_FUZZ_EXPECT(count == static_cast<int>(size / sizeof(RootRecord)));
    RootRecord record{};
    int read = 0;
    while (read <= count && vcReadRootLib(type, 0, record) == 0) ++read;
    LEXOR_FUZZ_EXPECT(read == count && vcCloseRootLib() == 0);
  }
  QImage image(160, 60, QImage::Format_RGB32);
  for (int type = 0; type < 4; ++type) {
    LEXOR_FUZZ_EXPECT(vcOpenRootSea(type) == 1);
    LEXOR_FUZZ_EXPECT(vcGetSeaWordNum() == static_cast<int>(size / 20));
    const std::int32_t lengths[] = {pick, pick & 0x3FF, 20};
    for (std::int32_t length : lengths) {
      const std::int32_t offset = size > 8 ? static_cast<std::int32_t>(lexor::getU32(data + 4)) & 0xFFFF : 0;
      if (parts & kRootReads)
        LEXOR_FUZZ_EXPECT(vcAddRootList(1, offset, length).size() <= std::max<std::size_t>(size, 1) + 1);
      // Laying out text costs more than the read: one of the lengths, as the input picks, is drawn.
      if (!(parts & kRootDraws) || (parts != kAllCollections && length != lengths[size % 3])) continue;
      QPainter painter(&image);
      LEXOR_FUZZ_EXPECT(vcDispRoot(painter, offset, length, type, image.width(), image.height()) >= 0);
    }
    vcCloseRootSea();
  }
  resetEngine();
  return limits.ok();
}

// For the fuzz program: the input's last byte picks the dictionary or one
// group of collection readers, so that every input runs fast and the fuzzer
// still reaches all of them.
inline bool readDictionaryFiles(const std::uint8_t* data, std::size_t size) {
  const unsigned pick = size == 0 ? 0 : data[size - 1] % 10;
  if (pick == 9 || size == 0) {
    const bool dictionary = readDictionary(data, size);
    if (size != 0) return dictionary;
    return readCollections(data, size) && dictionary;
  }
  return readCollections(data, size, 1u << pick);
}

// Inputs for runs without a coverage-guided fuzzer: random bytes, or a small
// dictionary (two bytes of index length, index, library) or collection files
// mutated.
inline std::span<const std::string> dictionarySeeds() {
  static const std::vector<std::string> seeds = [] {
    std::vector<std::string> out;
    QTemporaryDir dir;
    const QString idx = dir.filePath(QStringLiteral("s.idx")), lib = dir.filePath(QStringLiteral("s.lib"));
    ktcomm::DictEntry apple;
    apple.headword = "apple";
    apple.phonetics = "'aepl";
    apple.sections[ktcomm::SectionMeaning] = {"n.\xc6\xbb\xb9\xfb"};
    apple.sections[ktcomm::SectionExamples] = {"an apple", "\xd2\xbb\xb8\xf6"};
    ktcomm::DictEntry be = apple;
    be.headword = "Be";
    be.phonetics = "bi:";
    be.sections[ktcomm::SectionForms] = {"was", "been"};
    ktcomm::DictEntry be2 = be;
    be2.headword = "be";
    if (ktcomm::writeDictionary(ktcomm::DictKind::Word, {apple, be, be2}, idx, lib)) {
      const std::string i = readBack(idx), l = readBack(lib);
      out.push_back(std::string{static_cast<char>(i.size() & 0xFF), static_cast<char>(i.size() >> 8)} + i + l);
      out.push_back(ktcomm::formatDictEntry(be));
    }
    // A box of two cards over a card library, and notebook records.
    std::string box(40, '\0');
    box[4] = 1;
    box += std::string("\x01\0\0\0\x1a\0\0\0", 8);
    out.push_back(box + "$apple['aepl]n.\xc6\xbb\xb9\xfb$be[bi:]v.$");
    out.push_back(std::string("\x04\0\0\0\x10\0\0\0$apple[]n.$cat[k&t]n.$", 31));
    out.push_back(std::string("12") + std::string(18, ' ') + "ab" + std::string(18, '\0') +
                  std::string("\x01\0\0\0\x05\0\0\0\0\0\0\0\xff\xff\xff\xff", 16) + "ab-cd root text$@");
    return out;
  }();
  return seeds;
}
inline std::vector<std::uint8_t> makeDictionaryInput(std::mt19937& rng) {
  return mutateSeed(rng, dictionarySeeds(), std::string_view("$[]~*\r\n\0<>\x80", 11), 900);
}

}  // namespace corvex::fuzz
