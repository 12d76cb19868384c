// The review list of a whole 20,000-word book (every page learned, degrees
// 0-5, shuffle on) and the opening of the review window on it, beside a plain
// read of the same files (library, index, tags). Aim: within 10 times the read.
#include "bench/benchbook.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "main/review/reviewform.h"
#include "main/review/reviewlist.h"
#include "main/shell/lexorglobals.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <numeric>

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

void BM_PlainRead(benchmark::State& state) {
  const auto& prog = bookFolder();
  for (auto _ : state) {
    for (const QString& f : {prog.bookFolder() + QStringLiteral("/1b0.lib"), prog.bookFolder() + QStringLiteral("/1b0"),
                             prog.userFolder() + QStringLiteral("/1b0.tag")}) {
      QFile file(f);
      if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("read");
      const QByteArray bytes = file.readAll();
      benchmark::DoNotOptimize(bytes.constData());
    }
  }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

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
    if (corvex::vcOpenBookLib("1b0") < 0) state.SkipWithError("library");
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
    corvex::vcCloseBookLib();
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
