// Importing a 50,000-entry word file into a user book as the import tool does
// (decode to text, then the engine's book conversion with dictionary
// look-ups), beside the plain decode of the same file and a plain write of
// the same number of bytes. Budget: the import within 5 times decode + write.
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "gdsimport/lib/gdsimport.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdio>

namespace {

constexpr int kEntries = 50000;

std::string wordOf(int k) {
  char w[16];
  std::snprintf(w, sizeof w, "word%05d", k);
  return w;
}

// One program folder for the whole run: a word dictionary holding every word
// of the file, and the file itself in the .gds layout.
struct ImportFolder {
  corvex::fixtures::ProgramFolder prog;
  ktcomm::DictObject dict;
  std::string gds;
  ImportFolder() {
    std::vector<ktcomm::DictEntry> entries(kEntries);
    for (int k = 0; k < kEntries; ++k) {
      entries[static_cast<std::size_t>(k)].headword = wordOf(k);
      entries[static_cast<std::size_t>(k)].phonetics = "w3:d";
      entries[static_cast<std::size_t>(k)].sections[ktcomm::SectionMeaning] = {corvex::fixtures::gbk("n. 单词")};
    }
    ktcomm::writeDictionary(ktcomm::DictKind::Word, std::move(entries), prog.path("dictlib/mivoec.idx"),
                            prog.path("dictlib/mivoec.lib"));
    ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
    ktcomm::vcCmOpenDict(dict);
    const gdsimport::GdsLayout& l = gdsimport::kGdsLayout;
    gds.assign(l.header, '\0');
    const std::string explanation = corvex::fixtures::gbk("n. 单词；字 12");
    for (int k = 0; k < kEntries; ++k) {
      std::string rec = wordOf(k) + "  1";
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
    if (r.result == -1) state.SkipWithError("book");
    state.counters["words"] = r.result;
    QFile::remove(QStringLiteral("tmp.txt"));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_ImportGdsIntoUserBook)->Unit(benchmark::kMillisecond);

void BM_DecodeGds(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state)
    if (gdsimport::ConvertPgyToTxt("words.gds", "tmp.txt") != 0) state.SkipWithError("decode");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_DecodeGds)->Unit(benchmark::kMillisecond);

void BM_PlainWriteSameBytes(benchmark::State& state) {
  ImportFolder& f = folder();
  for (auto _ : state)
    if (!lexor::saveFile(QStringLiteral("plain.bin"), f.gds)) state.SkipWithError("write");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.gds.size()));
}
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
