#pragma once
// One input as a word list handed in for import and as the files of a
// notebook and a book: the book build of the importer
// (vcConvertTxtFileToBook), the notebook import (vcAppendFileToNoteBook),
// copying a notebook (vcCopyNoteBook) and a book made a notebook
// (vcConvertBookToNote), then the recording's chunk walk over the same bytes
// as lexormic.wav (vcSetVisualWaveDataMan). Shared by the fuzz program and
// the engine's seeded test.
#include "common/dictionary.h"
#include "engine/state.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_sound.h"
#include "engine/vcapi/vc_userbooks.h"
#include "fuzz/fuzz_common.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

// The groups of imports an input may run.
enum ImportParts : unsigned {
  kImportNotebook = 1,  // a word list appended to a notebook
  kImportBook = 2,      // a word list made a user book
  kImportCopy = 4,      // a notebook copied
  kImportBookNote = 8,  // a book made a notebook
  kImportWave = 16,     // the recording's chunk walk
  kImportAll = 31,
};

inline bool runImports(const std::uint8_t* data, std::size_t size, unsigned parts = kImportAll) {
  Limits limits;
  resetEngine();
  if (!clearUserFolder()) return false;
  MessagesScope quiet(std::make_shared<SilentMessages>());
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  writeInput("in.txt", bytes);
  for (const char* f : {"note1", "note1.lib", "note1.tag", "../bdclib/fzbook", "../bdclib/fzbook.lib"})
    writeInput(f, bytes);
  writeInput("note0.lib", "$");
  writeInput("note0", "");
  writeInput("note0.tag", std::string(400, '\0'));

  ktcomm::DictObject dict;  // no dictionary: meanings come from the file alone
  if (parts & kImportNotebook) {
    LEXOR_FUZZ_EXPECT(vcSetCurNoteBook("note0") >= -1);
    const VcReport appended = vcAppendFileToNoteBook(dict, "in.txt");
    LEXOR_FUZZ_EXPECT(appended.result >= -1);
    if (appended.result >= 0) {
      const std::string lib = readBack(QStringLiteral("note0.lib"));
      LEXOR_FUZZ_EXPECT(!lib.empty() && lib.front() == '$' && lib.back() == '$');
      LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("note0")).size() % 4 == 0);
    }
  }
  if (parts & kImportBook) {
    const VcReport book = vcConvertTxtFileToBook(dict, "fz", "in.txt");
    LEXOR_FUZZ_EXPECT(book.result >= -1);
    if (book.result > 0) LEXOR_FUZZ_EXPECT(QFileInfo::exists(QStringLiteral("../bdclib/zjfz.lib")));
  }
  if (parts & kImportCopy) {
    const int copied = vcCopyNoteBook("note1", "note2");
    LEXOR_FUZZ_EXPECT(copied == 0 || copied == -3);
    if (copied == 0) LEXOR_FUZZ_EXPECT(readBack(QStringLiteral("note2.lib")) == std::string(bytes));
  }
  if (parts & kImportBookNote) LEXOR_FUZZ_EXPECT(vcConvertBookToNote("fzbook", 3) >= 0);

  if (parts & kImportWave) {
    writeInput("lexormic.wav", bytes);
    const int levels = vcSetVisualWaveDataMan(0);
    LEXOR_FUZZ_EXPECT(levels == 0 || levels == 1 || levels == -1);
    LEXOR_FUZZ_EXPECT(vcSetVisualWaveDataMan(1) == 0);
  }
  resetEngine();
  return limits.ok();
}

// For the fuzz program: the input's last byte picks one group, so that every
// input runs fast and the fuzzer still reaches all of them.
inline bool runImportsGroup(const std::uint8_t* data, std::size_t size) {
  return runImports(data, size, size == 0 ? kImportAll : 1u << (data[size - 1] % 5));
}

inline std::span<const std::string> importsSeeds() {
  static const std::string seeds[] = {
      "apple\r\n\xc6\xbb\xb9\xfb\r\npear\r\nn. x\r\n",
      "$apple[a]fruit$pear[p]x$",
      std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x22\x56\0\0\x02\0\x10\0data\x08\0\0\0", 44) +
          std::string("\x00\x80\xff\x7f\x10\x00\x00\x01", 8),
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeImportsInput(std::mt19937& rng) {
  return mutateSeed(rng, importsSeeds(), std::string_view("\r\n$[]~*\0\xff", 10), 1500);
}

}  // namespace corvex::fuzz
