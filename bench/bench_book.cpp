// Opening a 20,000-word book as the learning window does (library, index,
// tags, pages), and saving its tags and pages. Budget: open within 3 times a
// plain read of the three files it reads (index, tags, pages), measured in
// the same run.
#include "bench/benchbook.h"
#include "bench/ratio.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWords = 20000;

// One program folder with the book, its tags (random degrees) and its pages
// for the whole run; the current folder is its user folder.
corvex::fixtures::ProgramFolder& bookFolder() {
  static corvex::fixtures::ProgramFolder* prog = [] {
    auto* p = new corvex::fixtures::ProgramFolder();
    lexbench::makeDegreeBook(*p, "1b0", kWords);
    std::vector<corvex::PageTag> pages(static_cast<std::size_t>(corvex::pagesForWords(kWords)) + 1);
    for (std::size_t i = 0; i < pages.size() / 2; ++i) {
      pages[i].state = corvex::PageLearned;
      pages[i].learnDay = static_cast<std::uint16_t>(38000 + i);
    }
    pages.back().state = 0;
    p->writePages("1b0", pages);
    return p;
  }();
  return *prog;
}

// The caller's arrays are made once, as a window keeps its own: what is
// timed is the engine's open and read.
void BM_OpenBook(benchmark::State& state) {
  bookFolder();
  corvex::resetEngine();
  std::vector<std::int32_t> index(kWords);
  std::vector<std::int32_t> tags(static_cast<std::size_t>(corvex::kTagHeaderLongs + kWords));
  std::vector<corvex::PageTag> pages(static_cast<std::size_t>(corvex::pagesForWords(kWords)) + 1);
  for (auto _ : state) {
    if (corvex::vcOpenBookLib("1b0") < 0) state.SkipWithError("library");
    const int n = corvex::vcOpenBookIdxAndReturnNum("1b0");
    if (n != kWords || corvex::vcReadBookIndex(index) != 0) state.SkipWithError("index");
    corvex::vcCloseBookIdx();
    int t = -1, p = -1;
    {
      // Tags and pages of one save, as the learning window loads them.
      const corvex::BookFilesReadLock lock("1b0");
      t = corvex::vcOpenBookTagAndReturnNum("1b0");
      p = corvex::vcGetBookPageNumAndOpenPageFile("1b0");
    }
    if (t != kWords || corvex::vcReadWordTagThenCloseTag(tags) != 0) state.SkipWithError("tags");
    if (p + 1 != static_cast<int>(pages.size()) || corvex::vcReadPageTagThenCloseIt(pages) != 0)
      state.SkipWithError("pages");
    benchmark::DoNotOptimize(index.data());
    benchmark::DoNotOptimize(tags.data());
    benchmark::DoNotOptimize(pages.data());
    benchmark::ClobberMemory();
    corvex::vcCloseBookLib();
  }
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

// The baseline: the same three files read whole into memory, nothing decoded.
void BM_PlainReadOfTheThreeFiles(benchmark::State& state) {
  const auto& prog = bookFolder();
  std::vector<std::string> files;
  for (const QString& f : {prog.path(QStringLiteral("bdclib/1b0")), prog.userFolder() + QStringLiteral("/1b0.tag"),
                           prog.userFolder() + QStringLiteral("/1b0.pag")})
    files.push_back(QFile::encodeName(f).toStdString());
  lexbench::PlainReader reader(std::move(files));
  for (auto _ : state) {
    if (!reader.read(state)) break;
  }
}
BENCHMARK(BM_PlainReadOfTheThreeFiles)->Unit(benchmark::kMillisecond);

void BM_SaveTagsAndPages(benchmark::State& state) {
  bookFolder();
  corvex::resetEngine();
  std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + kWords, 3);
  std::vector<corvex::PageTag> pages(static_cast<std::size_t>(corvex::pagesForWords(kWords)) + 1);
  for (auto _ : state) {
    if (corvex::vcWriteWordTagFile("1b0", tags, kWords) != 0) state.SkipWithError("tags");
    if (corvex::vcWritePageTagFile("1b0", pages) != 0) state.SkipWithError("pages");
  }
}
BENCHMARK(BM_SaveTagsAndPages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return lexbench::runWithRatios(
      argc, argv, {{"book open against a plain read of its files", "BM_OpenBook", "BM_PlainReadOfTheThreeFiles", 3}});
}
