// Importing a 50,000-entry word file into a user book as the import tool does
// (the decoder's text in memory, then the engine's book conversion with a
// phonetics look-up per word), beside the minimum the job needs: the file read with
// one read() and decoded field by field in memory (no text file between),
// the phonetics looked up in the dictionary's order as the import does, the
// book's records and index built from the fields, and both files written
// with write() and made durable with fsync(), as the import's save is.
// Budget: the import within 5 times that minimum.
//
// The dictionary holds the file's words with entries of the shipped word
// dictionary's shape and size (meanings, explanations, examples, phrases,
// forms, roots, related words; about 1.3 KB each), so that a look-up that
// reads more of an entry than it needs shows. One file lists its words in
// alphabetical order, as word lists do; the other in no order, so that the
// look-ups cannot go forwards through the dictionary.
#include "bench/benchdict.h"
#include "bench/ratio.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/notebooks.h"
#include "engine/vcapi/vcapi.h"
#include "gdsimport/lib/gdsimport.h"
#include "platform/files.h"
#include "platform/records.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <random>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 50000;

// One program folder for the whole run: a word dictionary holding every word
// of the files, and the files themselves in the .gds layout.
std::vector<std::string> fileWords() {
  std::vector<std::string> words = lexbench::benchHeadwords(kEntries);
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return lexor::gbkToLowerAscii(a) < lexor::gbkToLowerAscii(b);
  });
  return words;
}

std::string gdsFile(const std::vector<std::string>& words) {
  const gdsimport::GdsLayout& l = gdsimport::kGdsLayout;
  std::string gds(l.header, '\0');
  const std::string explanation = corvex::fixtures::gbk("n. 单词；字 12");
  for (const std::string& w : words) {
    std::string rec = w + "  1";
    rec.resize(l.wordBytes + l.skipBytes, '\0');
    rec += explanation;
    rec.resize(l.recordBytes(), '\0');
    gds += rec;
  }
  return gds;
}

struct ImportFolder {
  corvex::fixtures::ProgramFolder prog;
  ktcomm::DictObject dict;
  std::string gds;
  ImportFolder() {
    std::vector<std::string> words = fileWords();
    std::vector<ktcomm::DictEntry> entries;
    entries.reserve(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) entries.push_back(lexbench::shippedShapeEntry(words[k], k));
    ktcomm::writeDictionary(ktcomm::DictKind::Word, std::move(entries), prog.path("dictlib/mivoec.idx"),
                            prog.path("dictlib/mivoec.lib"));
    ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
    ktcomm::vcCmOpenDict(dict);
    gds = gdsFile(words);
    lexor::saveFile(QStringLiteral("words.gds"), gds);
    std::mt19937 shuffle(2003);
    std::shuffle(words.begin(), words.end(), shuffle);
    lexor::saveFile(QStringLiteral("unsorted.gds"), gdsFile(words));
  }
};

const char* fileOf(bool sorted) { return sorted ? "words.gds" : "unsorted.gds"; }

ImportFolder& folder() {
  static auto* f = new ImportFolder();  // kept for the whole run
  return *f;
}

template <bool Sorted>
void BM_ImportGdsIntoUserBook(benchmark::State& state) {
  ImportFolder& f = folder();
  std::string text;
  for (auto _ : state) {
    if (gdsimport::DecodeWordFile(fileOf(Sorted), text) != 0) state.SkipWithError("decode");
    const corvex::VcReport r = corvex::vcConvertTextToBook(f.dict, "bench", text, corvex::TextSource::Gbk);
    if (r.result != kEntries) state.SkipWithError("book");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_ImportGdsIntoUserBook<true>)->Name("BM_ImportGdsIntoUserBook")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGdsIntoUserBook<false>)->Name("BM_ImportUnsortedGdsIntoUserBook")->Unit(benchmark::kMillisecond);

bool durableWrite(const char* name, const void* data, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// The minimum: the file read whole, each record's word and explanation
// decoded in place (the decoder's own field rule), every word's phonetics
// looked up in the dictionary's order (the import's own look-up pass),
// word[phonetics]meaning$ records and their positions built from them in
// the file's order, both files written durably.
template <bool Sorted>
void BM_DirectDecodeBuildAndWrite(benchmark::State& state) {
  ImportFolder& f = folder();
  const gdsimport::GdsLayout& l = gdsimport::kGdsLayout;
  for (auto _ : state) {
    const lexor::ReadResult file = lexor::readFile(QString::fromLatin1(fileOf(Sorted)));
    const std::string_view gds(reinterpret_cast<const char*>(file.data.data()), file.data.size());
    std::vector<std::string> words;
    std::vector<std::string_view> meanings;
    for (std::size_t at = l.header; at + l.recordBytes() <= gds.size(); at += l.recordBytes()) {
      words.emplace_back(gdsimport::fieldText(gds.substr(at, l.wordBytes)));
      meanings.push_back(gdsimport::fieldText(gds.substr(at + l.wordBytes + l.skipBytes, l.explainBytes)));
    }
    std::vector<std::string> prons(words.size());
    corvex::notes::inDictionaryOrder(words, [&](std::size_t i) { ktcomm::vcCmGetDictPron(f.dict, words[i], prons[i]); });
    std::string lib = "$";
    lib.reserve(gds.size());
    lexor::RecordWriter index(4 * kEntries);
    for (std::size_t i = 0; i < words.size(); ++i) {
      index.i32(static_cast<std::int32_t>(lib.size()) - 1);
      lib.append(words[i]).append(prons[i]).append(meanings[i]).append("$");
    }
    if (words.size() != kEntries) state.SkipWithError("records");
    if (!durableWrite("plain.lib", lib.data(), lib.size()) ||
        !durableWrite("plain.idx", index.data().data(), index.data().size()))
      state.SkipWithError("write");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_DirectDecodeBuildAndWrite<true>)->Name("BM_DirectDecodeBuildAndWrite")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectDecodeBuildAndWrite<false>)
    ->Name("BM_DirectDecodeBuildAndWriteUnsorted")
    ->Unit(benchmark::kMillisecond);

// The import as it was, through a text file: the decoder writes it durably,
// the book conversion reads it back (the sorted file).
void BM_ImportThroughATextFile(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state) {
    if (gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") != 0) state.SkipWithError("decode");
    const corvex::VcReport r = corvex::vcConvertTxtFileToBook(f.dict, "bench", "tmp.txt", corvex::TextSource::Gbk);
    if (r.result != kEntries) state.SkipWithError("book");
    QFile::remove(QStringLiteral("tmp.txt"));
  }
}
BENCHMARK(BM_ImportThroughATextFile)->Unit(benchmark::kMillisecond);

// The decoder alone, in memory and to its text file.
template <bool ToFile>
void BM_Decode(benchmark::State& state) {
  std::string text;
  for (auto _ : state)
    if ((ToFile ? gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") : gdsimport::DecodeWordFile("words.gds", text)) != 0)
      state.SkipWithError("decode");
}
BENCHMARK(BM_Decode<false>)->Name("BM_DecodeGds")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode<true>)->Name("BM_DecodeGdsToATextFile")->Unit(benchmark::kMillisecond);

// The phonetics of every word of the file, alone.
void BM_PhoneticsOfEveryWord(benchmark::State& state) {
  ImportFolder& f = folder();
  const std::vector<std::string> words = fileWords();
  std::string pron;
  for (auto _ : state)
    for (const std::string& w : words)
      if (ktcomm::vcCmGetDictPron(f.dict, w, pron) <= 0) state.SkipWithError("miss");
}
BENCHMARK(BM_PhoneticsOfEveryWord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return lexbench::runWithRatios(argc, argv,
                                 {{"import (sorted file) against a direct decode + book build + durable write",
                                   "BM_ImportGdsIntoUserBook", "BM_DirectDecodeBuildAndWrite", 5},
                                  {"import (unsorted file) against a direct decode + book build + durable write",
                                   "BM_ImportUnsortedGdsIntoUserBook", "BM_DirectDecodeBuildAndWriteUnsorted", 5}});
}
