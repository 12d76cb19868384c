// Opening the review-date dialog over a book of 2,900 pages learned across
// three years, with pages due today, missed and reviewed on time, so that all
// three lists fill. Budget: under 50 ms from load to filled lists.
#include "engine/fixtures/bookfixture.h"
#include "engine/reviewcalendar.h"
#include "main/review/selectdateform.h"
#include "main/shell/lexorglobals.h"
#include "platform/services.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 2900;
const int kToday = corvex::reviewcal::dayOfDate(2003, 3, 15);

class BenchClock final : public lexor::IClock {
 public:
  QDateTime now() const override { return QDateTime(lexor::dateOfDayNumber(kToday), QTime(10, 0)); }
};

// Page i is learned on one of 1,095 days before today; reviews are done on
// their planned days, except that every seventh page stops after its second.
std::vector<corvex::PageTag> threeYears() {
  std::vector<corvex::PageTag> pages(kPages + 1);
  const corvex::ReviewIntervals& iv = corvex::kDefaultWordIntervals;
  for (int i = 0; i < kPages; ++i) {
    corvex::PageTag& t = pages[static_cast<std::size_t>(i)];
    const int learned = kToday - 1095 + (i * 1095) / kPages;
    t.learnDay = static_cast<std::uint16_t>(learned);
    t.state = corvex::PageLearned;
    for (std::size_t k = 0; k < 7 && learned + iv[k] < kToday; ++k) {
      if (i % 7 == 0 && k >= 2) break;
      t.reviewDays[k] = static_cast<std::uint16_t>(learned + iv[k]);
      ++t.reviews;
    }
  }
  pages.back().state = 0;
  return pages;
}

corvex::fixtures::ProgramFolder& bookFolder() {
  static corvex::fixtures::ProgramFolder* prog = [] {
    auto* p = new corvex::fixtures::ProgramFolder();
    p->makeBook("1b0", corvex::fixtures::numberedWords(kPages * corvex::kWordsPerPage));
    p->writePages("1b0", threeYears());
    return p;
  }();
  return *prog;
}

void BM_OpenReviewDates(benchmark::State& state) {
  bookFolder();
  auto& g = lexmain::globals();
  g.UserDir = QStringLiteral("tester.ile");
  g.CurBookFile = QStringLiteral("1b0");
  g.Intervals = {0, 1, 4, 10, 30, 60, 100, 0};
  int filled = 0;
  for (auto _ : state) {
    lexmain::SelectDateForm form;
    filled = form.lsSrcDate->count() + form.lsRecommend->count() + form.lsMissing->count();
    benchmark::DoNotOptimize(filled);
    if (g.FormLoadOk != 1 || form.lsRecommend->count() == 0 || form.lsMissing->count() == 0 ||
        form.lsSrcDate->count() == 0)
      state.SkipWithError("a list stayed empty");
  }
  state.counters["items"] = filled;
}
BENCHMARK(BM_OpenReviewDates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  lexor::services().clock = std::make_shared<BenchClock>();
  lexor::ensureDefaultServices();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
