// Drawing a page of seven words as the learning window paints it: word,
// phonetics and meaning of each row, read from the book at every call.
// Budget: under 2 ms.
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_text.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using corvex::fixtures::gbk;

corvex::fixtures::ProgramFolder& pageFolder() {
  static corvex::fixtures::ProgramFolder* prog = [] {
    auto* p = new corvex::fixtures::ProgramFolder();
    p->makeBook("page", {
                            {"apple", "'9pl", gbk("n.苹果"), ""},
                            {"think", "5i8k", gbk("{07}v.想,认为,思考"), ""},
                            {"measure", "'me72", gbk("{12}n.措施；尺寸 v.测量"), ""},
                            {"shoe", "6u:", gbk("n.鞋"), ""},
                            {"father", "'f1:42", gbk("n.父亲"), ""},
                            {"cup", "k3p", gbk("n.杯子"), ""},
                            {"air", "/2", gbk("n.空气；大气"), ""},
                        });
    return p;
  }();
  return *prog;
}

void BM_DrawPage(benchmark::State& state) {
  pageFolder();
  corvex::resetEngine();
  if (corvex::vcOpenBookLib("page") < 0) state.SkipWithError("library");
  std::vector<std::int32_t> pos(7);
  if (corvex::vcOpenBookIdxAndReturnNum("page") != 7 || corvex::vcReadBookIndex(pos) != 0)
    state.SkipWithError("index");
  QImage img(600, 7 * 25, QImage::Format_RGB32);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    for (int i = 0; i < 7; ++i) {
      p.save();
      p.translate(0, 25 * i);
      corvex::vcDispWord(pos[static_cast<std::size_t>(i)], p, 2, 3);
      corvex::vcDispPronun(pos[static_cast<std::size_t>(i)], p, 150, 3);
      corvex::vcDispExplain(pos[static_cast<std::size_t>(i)], p, 300, 3);
      p.restore();
    }
  }
  benchmark::DoNotOptimize(img.constBits());
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to paint on an image.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
