// Opening the word and phrase dictionaries, as every program that shows
// meanings does at start, beside a plain read() of their two index files.
// Budget: within 2 times the read (the same reads the open makes, without
// the check). The indexes have the shipped counts
// (403,011 and 41,042 records); LEXOR_BENCH_DICTLIB=<folder> opens the
// shipped dictlib/ instead. Also: one phonetics look-up, one full look-up.
//
// Every timed open is a first open: the list of checked indexes lives in a
// cache folder of the run's own (the user's is never touched) and is removed,
// untimed, before each iteration, so the whole check and the listing that
// follows it are measured each time. The files are left to settle first, as
// shipped ones are; BM_OpenBothListedDictionaries shows the later opens.
#include "bench/benchdict.h"
#include "bench/ratio.h"
#include "platform/files.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct DictFolder {
  QTemporaryDir tmp;
  QString dir;
  std::vector<std::string> words;
  bool shipped = false;
  DictFolder() {
    // The list of checked indexes goes to this run's own cache folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/cache")));
    const QString shipped = qEnvironmentVariable("LEXOR_BENCH_DICTLIB");
    words = lexbench::benchHeadwords(403011);
    if (!shipped.isEmpty()) {
      dir = shipped;
      this->shipped = true;
      return;
    }
    makeDictionaries();
    // Index files are listed only once their times have settled (two
    // seconds); shipped ones have long since.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  }
  void makeDictionaries() {
    dir = tmp.path();
    std::vector<ktcomm::DictEntry> entries;
    entries.reserve(words.size());
    for (const std::string& w : words) entries.push_back(lexbench::minimalEntry(w));
    ktcomm::writeDictionary(ktcomm::DictKind::Word, std::move(entries), dir + QStringLiteral("/mivoec.idx"),
                            dir + QStringLiteral("/mivoec.lib"));
    std::vector<ktcomm::DictEntry> phrases;
    const auto second = lexbench::benchHeadwords(41042, 7);
    for (std::size_t i = 0; i < second.size(); ++i) {
      ktcomm::DictEntry e = lexbench::minimalEntry(words[i] + " " + second[i]);
      e.phonetics.clear();
      phrases.push_back(std::move(e));
    }
    ktcomm::writeDictionary(ktcomm::DictKind::Phrase, std::move(phrases), dir + QStringLiteral("/mivoexp.idx"),
                            dir + QStringLiteral("/mivoexp.lib"));
  }
  // The next open of either index is a first one again.
  static void forgetChecks() { QFile::remove(ktcomm::dictfile::checkListPath()); }
  std::string file(const char* name) const { return QFile::encodeName(dir + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
};

DictFolder& folder() {
  static auto* f = new DictFolder();  // kept for the whole run
  return *f;
}

template <bool Listed>
void BM_OpenBoth(benchmark::State& state) {
  DictFolder& f = folder();
  const std::string idx = f.file("mivoec.idx"), lib = f.file("mivoec.lib");
  const std::string expIdx = f.file("mivoexp.idx"), expLib = f.file("mivoexp.lib");
  DictFolder::forgetChecks();
  for (auto _ : state) {
    if (!Listed) {
      state.PauseTiming();
      DictFolder::forgetChecks();
      state.ResumeTiming();
    }
    ktcomm::DictObject word;
    ktcomm::ExpDictObject phrase;
    ktcomm::vcInitDictObject(word, idx, lib);
    ktcomm::vcInitExpDictObject(phrase, expIdx, expLib);
    if (ktcomm::vcCmOpenDict(word) != 0 || ktcomm::vcCmOpenExpDict(phrase) != 0) state.SkipWithError("open");
  }
}
BENCHMARK(BM_OpenBoth<false>)->Name("BM_OpenBothDictionaries")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBoth<true>)->Name("BM_OpenBothListedDictionaries")->Unit(benchmark::kMillisecond);

// The baseline: both index files read, nothing checked, in the same
// conditions as the open reads them: positioned reads of 512 KB into one
// buffer kept across iterations, which stays in the processor's caches.
// Reading each file whole into a buffer of its size (28 MB) instead writes
// every byte out to memory and evicts the caches: that costs twice as much
// (more on a machine whose memory is shared with busy neighbours) and made
// the first open look cheaper than its own read
// (BM_PlainWholeReadOfTheTwoIndexes, shown for comparison).
template <bool Whole>
void BM_PlainRead(benchmark::State& state) {
  DictFolder& f = folder();
  const std::string files[] = {f.file("mivoec.idx"), f.file("mivoexp.idx")};
  std::vector<std::uint8_t> kept[2];
  std::vector<std::uint8_t> block(ktcomm::dictfile::kCheckBlockRecords * ktcomm::dictfile::kRecordBytes);
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const int fd = ::open(files[k].c_str(), O_RDONLY);
      struct stat st {};
      if (fd < 0 || ::fstat(fd, &st) != 0) {
        state.SkipWithError("cannot read an index");
        break;
      }
      const auto size = static_cast<std::size_t>(st.st_size);
      if (Whole) {
        std::vector<std::uint8_t>& data = kept[k];
        if (data.size() != size) data.resize(size);
        if (::read(fd, data.data(), size) != static_cast<ssize_t>(size)) state.SkipWithError("short read");
        benchmark::DoNotOptimize(data.data());
      } else {
        for (std::size_t at = 0; at < size; at += block.size()) {
          const std::size_t n = std::min(block.size(), size - at);
          if (::pread(fd, block.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n))
            state.SkipWithError("short read");
        }
        benchmark::DoNotOptimize(block.data());
      }
      ::close(fd);
    }
  }
}
BENCHMARK(BM_PlainRead<false>)->Name("BM_PlainReadOfTheTwoIndexes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead<true>)->Name("BM_PlainWholeReadOfTheTwoIndexes")->Unit(benchmark::kMillisecond);

// The walk of the check alone over the word index's records in memory (in
// the open's blocks, each with the record before it), in each way of
// comparing the processor has: what each vector path earns.
void BM_CheckWalk(benchmark::State& state) {
  DictFolder& f = folder();
  static const std::vector<std::uint8_t> index = [&f] {
    const lexor::ReadResult r = lexor::readFile(QString::fromStdString(f.file("mivoec.idx")));
    return std::vector<std::uint8_t>(r.data.begin(), r.data.end());
  }();
  const auto way = static_cast<ktcomm::dictfile::RecordVectors>(state.range(0));
  if (ktcomm::dictfile::limitRecordVectorsForTesting(way) != way) {
    ktcomm::dictfile::limitRecordVectorsForTesting(std::nullopt);
    state.SkipWithError("not on this processor");
    return;
  }
  const std::uint64_t libSize = lexor::getU32(index.data() + 20);
  const std::span<const std::uint8_t> records(index.data() + ktcomm::dictfile::kHeaderBytes,
                                              index.size() - ktcomm::dictfile::kHeaderBytes);
  const std::size_t block = ktcomm::dictfile::kCheckBlockRecords * ktcomm::dictfile::kRecordBytes;
  for (auto _ : state) {
    for (std::size_t at = 0; at < records.size(); at += block) {
      const std::size_t from = at == 0 ? 0 : at - ktcomm::dictfile::kRecordBytes;
      const std::size_t to = std::min(records.size(), at + block);
      if (!ktcomm::dictfile::recordsSound(records.subspan(from, to - from), libSize)) state.SkipWithError("unsound");
    }
  }
  ktcomm::dictfile::limitRecordVectorsForTesting(std::nullopt);
}
BENCHMARK(BM_CheckWalk)
    ->ArgName("way")
    ->DenseRange(0, static_cast<int>(ktcomm::dictfile::RecordVectors::Avx2))
    ->Unit(benchmark::kMillisecond);

template <bool PhoneticsOnly>
void BM_LookUp(benchmark::State& state) {
  DictFolder& f = folder();
  ktcomm::DictObject word;
  ktcomm::vcInitDictObject(word, f.file("mivoec.idx"), f.file("mivoec.lib"));
  if (ktcomm::vcCmOpenDict(word) != 0) state.SkipWithError("open");
  std::size_t k = 0;
  std::string pron, meaning;
  for (auto _ : state) {
    const std::string& w = f.words[(k++ * 7919) % f.words.size()];
    const int r = PhoneticsOnly ? ktcomm::vcCmGetDictPron(word, w, pron)
                                : ktcomm::vcCmGetDictMeanAndPron(word, w, meaning, pron);
    if (r <= 0 && !f.shipped) state.SkipWithError("miss");
    benchmark::DoNotOptimize(pron.data());
  }
}
BENCHMARK(BM_LookUp<true>)->Name("BM_PhoneticsLookUp");
BENCHMARK(BM_LookUp<false>)->Name("BM_MeaningAndPhoneticsLookUp");

}  // namespace

int main(int argc, char** argv) {
  return lexbench::runWithRatios(argc, argv,
                                 {{"dictionary open against a plain read of its two indexes", "BM_OpenBothDictionaries",
                                   "BM_PlainReadOfTheTwoIndexes", 2}});
}
