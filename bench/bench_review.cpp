// The review list of a whole 20,000-word book (every page learned, degrees
// 0-5, shuffle on) and the opening of the review window on it. Budget: the
// list within 3 times a plain read() of the files it reads (index and tags)
// plus a plain shuffle of as many numbers.
#include "bench/benchbook.h"
#include "bench/ratio.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "main/review/reviewform.h"
#include "main/review/reviewlist.h"
#include "main/shell/lexorglobals.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fcntl.h>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWords = 20000;

corvex::fixtures::ProgramFolder& bookFolder() {
  static corvex::fixtures::ProgramFolder* prog = [] {
    auto* p = new corvex::fixtures::ProgramFolder();
    lexbench::makeDegreeBook(*p, "1b0", kWords);
    std::vector<corvex::PageTag> pages(static_cast<std::size_t>(corvex::pagesForWords(kWords)) + 1);
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
      pages[i].state = corvex::PageLearned;
      pages[i].learnDay = 38000;
    }
    p->writePages("1b0", pages);
    // A one-page book, to tell the window's fixed cost from the book's share.
    p->makeBook("1b1", corvex::fixtures::numberedWords(7));
    p->writeDegrees("1b1", std::vector<int>(7, 1));
    return p;
  }();
  return *prog;
}

void reviewEveryPage(const QString& book = QStringLiteral("1b0"), int words = kWords) {
  auto& g = lexmain::globals();
  g.CurBookFile = book;
  g.CurBookTitle = QStringLiteral("bench");
  g.ReviewNoteBookFlag = 0;
  g.IsRootBook = 0;
  g.ReviewPages.resize(static_cast<std::size_t>(corvex::pagesForWords(words)));
  std::iota(g.ReviewPages.begin(), g.ReviewPages.end(), 0);
  g.ReviewPageCount = static_cast<int>(g.ReviewPages.size());
}

// The baseline: the index and the tag file read whole, and the word numbers
// shuffled by the standard library.
void BM_PlainReadAndShuffle(benchmark::State& state) {
  const auto& prog = bookFolder();
  std::vector<std::string> files;
  for (const QString& f : {prog.bookFolder() + QStringLiteral("/1b0"), prog.userFolder() + QStringLiteral("/1b0.tag")})
    files.push_back(QFile::encodeName(f).toStdString());
  lexbench::PlainReader reader(std::move(files));
  std::minstd_rand random(2003);
  for (auto _ : state) {
    if (!reader.read(state)) break;
    std::vector<std::int32_t> list(kWords);
    std::iota(list.begin(), list.end(), 0);
    std::shuffle(list.begin(), list.end(), random);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_PlainReadAndShuffle)->Unit(benchmark::kMillisecond);

// Tags and index through the engine, the candidates of every page, both
// ranges 0-5, and the shuffle.
void BM_BuildReviewList(benchmark::State& state) {
  bookFolder();
  corvex::resetEngine();
  reviewEveryPage();
  lexmain::ReviewSource source;
  source.kind = lexmain::ReviewSource::Kind::Pages;
  source.pages = lexmain::globals().ReviewPages;
  for (auto _ : state) {
    const int t = corvex::vcOpenBookTagAndReturnNum("1b0");
    std::vector<std::int32_t> tags(corvex::kTagHeaderLongs + static_cast<std::size_t>(std::max(t, 0)));
    if (t != kWords || corvex::vcReadWordTagThenCloseTag(tags) != 0) state.SkipWithError("tags");
    const int n = corvex::vcOpenBookIdxAndReturnNum("1b0");
    std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
    if (n != kWords || corvex::vcReadBookIndex(index) != 0) state.SkipWithError("index");
    corvex::vcCloseBookIdx();
    std::vector<std::int32_t> tmp(tags.size(), 0);
    auto result = lexmain::buildReviewList(lexmain::reviewCandidates(source, std::min(n, t)), tags, tmp, {});
    lexmain::shuffleList(result.list);
    if (result.list.size() != kWords) state.SkipWithError("list");
    benchmark::DoNotOptimize(result.list.data());
  }
}
BENCHMARK(BM_BuildReviewList)->Unit(benchmark::kMillisecond);

// The window's whole load (files, note store, list, first page with its
// details), the shuffle, and the unload without saving.
// Argument: the words of the book (20,000, or the one-page book).
void BM_OpenReviewWindow(benchmark::State& state) {
  bookFolder();
  corvex::resetEngine();
  const int words = static_cast<int>(state.range(0));
  const QString book = words == kWords ? QStringLiteral("1b0") : QStringLiteral("1b1");
  for (auto _ : state) {
    reviewEveryPage(book, words);
    lexmain::globals().FormLoadOk = 0;
    lexmain::ReviewForm form;
    if (lexmain::globals().FormLoadOk != 1 || lexmain::globals().ListWordCount != words) state.SkipWithError("load");
    form.ToResort(0);
    form.Returning = 1;
  }
}
BENCHMARK(BM_OpenReviewWindow)->Arg(kWords)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return lexbench::runWithRatios(
      argc, argv,
      {{"review list against a plain read of its files and a plain shuffle", "BM_BuildReviewList",
        "BM_PlainReadAndShuffle", 3}});
}
