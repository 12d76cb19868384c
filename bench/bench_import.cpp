// Importing a 50,000-entry word file into a user book as the import tool does
// (decode to text, then the engine's book conversion with a phonetics
// look-up per word), beside the minimum the job needs: the same decode, the
// book's records and index built in memory, and both written with plain
// write(). Budget: the import within 5 times that minimum.
//
// The dictionary holds the file's words with entries of the shipped word
// dictionary's shape and size (meanings, explanations, examples, phrases,
// forms, roots, related words; about 1.3 KB each), so that a look-up that
// reads more of an entry than it needs shows. The file lists its words in
// alphabetical order, as word lists do.
#include "bench/benchdict.h"
#include "bench/ratio.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "gdsimport/lib/gdsimport.h"
#include "platform/files.h"
#include "platform/records.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 50000;

// One program folder for the whole run: a word dictionary holding every word
// of the file, and the file itself in the .gds layout.
std::vector<std::string> fileWords() {
  std::vector<std::string> words = lexbench::benchHeadwords(kEntries);
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return lexor::gbkToLowerAscii(a) < lexor::gbkToLowerAscii(b);
  });
  return words;
}

struct ImportFolder {
  corvex::fixtures::ProgramFolder prog;
  ktcomm::DictObject dict;
  std::string gds;
  ImportFolder() {
    const std::vector<std::string> words = fileWords();
    std::vector<ktcomm::DictEntry> entries;
    entries.reserve(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) entries.push_back(lexbench::shippedShapeEntry(words[k], k));
    ktcomm::writeDictionary(ktcomm::DictKind::Word, std::move(entries), prog.path("dictlib/mivoec.idx"),
                            prog.path("dictlib/mivoec.lib"));
    ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
    ktcomm::vcCmOpenDict(dict);
    const gdsimport::GdsLayout& l = gdsimport::kGdsLayout;
    gds.assign(l.header, '\0');
    const std::string explanation = corvex::fixtures::gbk("n. 单词；字 12");
    for (const std::string& w : words) {
      std::string rec = w + "  1";
      rec.resize(l.wordBytes + l.skipBytes, '\0');
      rec += explanation;
      rec.resize(l.recordBytes(), '\0');
      gds += rec;
    }
    lexor::saveFile(QStringLiteral("words.gds"), gds);
  }
};

ImportFolder& folder() {
  static auto* f = new ImportFolder();  // kept for the whole run
  return *f;
}

void BM_ImportGdsIntoUserBook(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state) {
    if (gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") != 0) state.SkipWithError("decode");
    const corvex::VcReport r = corvex::vcConvertTxtFileToBook(f.dict, "bench", "tmp.txt");
    if (r.result != kEntries) state.SkipWithError("book");
    QFile::remove(QStringLiteral("tmp.txt"));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_ImportGdsIntoUserBook)->Unit(benchmark::kMillisecond);

bool plainWrite(const char* name, const void* data, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size);
  return ::close(fd) == 0 && ok;
}

// The minimum: decode, then word[]meaning$ records and their positions
// built from the text, both files written plainly.
void BM_DecodeBuildAndWrite(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state) {
    if (gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") != 0) state.SkipWithError("decode");
    const lexor::ReadResult text = lexor::readFile(QStringLiteral("tmp.txt"));
    std::string_view rest(reinterpret_cast<const char*>(text.data.data()), text.data.size());
    std::string lib = "$";
    lexor::RecordWriter index(4 * kEntries);
    auto line = [&rest] {
      const auto end = rest.find('\n');
      std::string_view l = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (l.ends_with('\r')) l.remove_suffix(1);
      return l;
    };
    int words = 0;
    while (!rest.empty()) {
      const std::string_view word = line(), meaning = line();
      index.i32(static_cast<std::int32_t>(lib.size()) - 1);
      lib.append(word).append("[]").append(meaning).append("$");
      ++words;
    }
    if (words != kEntries) state.SkipWithError("lines");
    if (!plainWrite("plain.lib", lib.data(), lib.size()) ||
        !plainWrite("plain.idx", index.data().data(), index.data().size()))
      state.SkipWithError("write");
    QFile::remove(QStringLiteral("tmp.txt"));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_DecodeBuildAndWrite)->Unit(benchmark::kMillisecond);

void BM_DecodeGds(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state)
    if (gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") != 0) state.SkipWithError("decode");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_DecodeGds)->Unit(benchmark::kMillisecond);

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
                                 {{"import against decode + book build + plain write", "BM_ImportGdsIntoUserBook",
                                   "BM_DecodeBuildAndWrite", 5}});
}
