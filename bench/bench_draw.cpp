// Drawing a page of seven words as the learning window paints it: word,
// phonetics and meaning of each row, read from the book at every call.
// Budget: within 2 times the same seven rows of text drawn with drawText
// alone (texts ready, nothing read), measured in the same run.
#include "bench/ratio.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/phonetics.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_text.h"
#include "platform/codepage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using corvex::fixtures::gbk;

const std::vector<corvex::fixtures::Word>& pageWords() {
  static const std::vector<corvex::fixtures::Word> words{
      {"apple", "'9pl", gbk("n.苹果"), ""},
      {"think", "5i8k", gbk("{07}v.想,认为,思考"), ""},
      {"measure", "'me72", gbk("{12}n.措施；尺寸 v.测量"), ""},
      {"shoe", "6u:", gbk("n.鞋"), ""},
      {"father", "'f1:42", gbk("n.父亲"), ""},
      {"cup", "k3p", gbk("n.杯子"), ""},
      {"air", "/2", gbk("n.空气；大气"), ""},
  };
  return words;
}

corvex::fixtures::ProgramFolder& pageFolder() {
  static corvex::fixtures::ProgramFolder* prog = [] {
    auto* p = new corvex::fixtures::ProgramFolder();
    p->makeBook("page", pageWords());
    return p;
  }();
  return *prog;
}

QFont rowFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(14);
  return font;
}

void BM_DrawPage(benchmark::State& state) {
  pageFolder();
  corvex::resetEngine();
  if (corvex::vcOpenBookLib("page") < 0) state.SkipWithError("library");
  std::vector<std::int32_t> pos(7);
  if (corvex::vcOpenBookIdxAndReturnNum("page") != 7 || corvex::vcReadBookIndex(pos) != 0)
    state.SkipWithError("index");
  QImage img(600, 7 * 25, QImage::Format_RGB32);
  const QFont font = rowFont();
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

// The baseline: the texts of the same seven rows (word, IPA, meaning) drawn
// with drawText alone, in the same fonts and places.
void BM_DrawTextOnly(benchmark::State& state) {
  struct Row {
    QString word, ipa, meaning;
  };
  std::vector<Row> rows;
  for (const auto& w : pageWords()) {
    QString meaning = lexor::fromGbk(w.meaning);
    if (meaning.startsWith(QLatin1Char('{'))) meaning = meaning.mid(4);
    rows.push_back({QString::fromStdString(w.word), corvex::codesToIpa(w.pron), meaning});
  }
  QImage img(600, 7 * 25, QImage::Format_RGB32);
  const QFont font = rowFont();
  QFont ipaFont = font;
  ipaFont.setFamilies({QStringLiteral("Charis SIL"), QStringLiteral("DejaVu Sans")});
  ipaFont.setBold(true);
  const int ascent = QFontMetrics(font).ascent();
  const int ipaAscent = QFontMetrics(ipaFont).ascent();
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < 7; ++i) {
      const Row& r = rows[static_cast<std::size_t>(i)];
      p.setFont(font);
      p.drawText(QPoint(2, 25 * i + 3 + ascent), r.word);
      p.setFont(ipaFont);
      p.drawText(QPoint(150, 25 * i + 3 + ipaAscent), r.ipa);
      p.setFont(font);
      p.drawText(QPoint(300, 25 * i + 3 + ascent), r.meaning);
    }
  }
  benchmark::DoNotOptimize(img.constBits());
}
BENCHMARK(BM_DrawTextOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to paint on an image.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return lexbench::runWithRatios(
      argc, argv, {{"page drawing against drawText alone", "BM_DrawPage", "BM_DrawTextOnly", 2}});
}
