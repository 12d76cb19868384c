// The 450 column levels of the word's voice and of the user's recording, and
// their drawing as vertical bars.
#include "engine/soundlib.h"
#include "platform/files.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/services.h"

#include <QFile>
#include <QPainter>
#include <bit>
#include <cstdlib>

namespace corvex {
namespace {

constexpr std::int64_t kShownSamples = 165750;  // 15 seconds
// Maps the mean of 16-bit magnitudes to 0..128 (the float with bits 0x3B800100).
const float kLevelScale = std::bit_cast<float>(0x3B800100u);

const QString kCaption = QStringLiteral("远航复读王");

int failWith(const char* text) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, lexor::MsgIcon::None, kCaption);
  return -1;
}

struct Chunk {
  std::string id;
  std::int64_t body = 0;
  std::uint32_t size = 0;
};

// The next chunk header at `pos` before `end`, or nullopt.
std::optional<Chunk> chunkAt(QFile& f, std::int64_t pos, std::int64_t end) {
  if (pos + 8 > end || !f.seek(pos)) return std::nullopt;
  QByteArray h = f.read(8);
  if (h.size() != 8) return std::nullopt;
  Chunk c;
  c.id = h.left(4).toStdString();
  c.size = lexor::getU32(reinterpret_cast<const std::uint8_t*>(h.constData()) + 4);
  c.body = pos + 8;
  return c;
}

std::optional<Chunk> findChunk(QFile& f, std::int64_t pos, std::int64_t end, const char* id) {
  while (auto c = chunkAt(f, pos, end)) {
    if (c->id == id) return c;
    pos = c->body + c->size + (c->size & 1u);
  }
  return std::nullopt;
}

void drawLevels(QPainter& p, int height, const std::array<std::int32_t, kWaveColumns>& levels) {
  const int half = height / 2;
  const float scale = static_cast<float>(half) * 0.0078125f;
  // Lines leave out their end point, as the bars were always drawn.
  for (int x = 1; x <= kWaveColumns; ++x) {
    const int b = static_cast<int>(static_cast<float>(levels[static_cast<std::size_t>(x - 1)]) * scale);
    if (b > 0) p.drawLine(QPoint(x, half + b), QPoint(x, half - b + 1));
    else if (b < 0) p.drawLine(QPoint(x, half + b), QPoint(x, half - b - 1));
  }
  p.drawLine(QPoint(0, half), QPoint(kWaveColumns - 1, half));
}

}  // namespace

void vcSetVisualWaveDataStandard(std::string_view word) {
  WordSamples w = readWordSamples(word);
  if (w.error != SampleError::None) return;
  auto& levels = engine().sound.standardWaveLevels;
  const std::size_t n = w.samples.size();
  const std::size_t k = n / kWaveColumns;
  for (std::size_t c = 0; c < static_cast<std::size_t>(kWaveColumns); ++c) {
    // Fewer samples than columns: one sample per column, the rest stay flat.
    const std::size_t from = k > 0 ? c * k : c;
    const std::size_t len = k > 0 ? k : (c < n ? 1 : 0);
    std::int64_t sum = 0;
    for (std::size_t i = from; i < from + len; ++i) sum += std::abs(static_cast<int>(w.samples[i]) - 128);
    levels[c] = len > 0 ? static_cast<std::int32_t>(sum / static_cast<std::int64_t>(len)) : 0;
  }
}

int vcSetVisualWaveDataMan(int clearFlag) {
  auto& levels = engine().sound.userWaveLevels;
  if (clearFlag != 0) {
    levels.fill(0);
    return 0;
  }
  QFile f(lexor::resolvePath(QStringLiteral("lexormic.wav")));
  if (!lexor::openForReading(f)) return failWith("临时文件打不开。ErrorNo 69");
  const std::int64_t fileEnd = f.size();
  auto riff = chunkAt(f, 0, fileEnd);
  if (!riff) return failWith("临时文件打不开。ErrorNo 70");
  if (riff->id != "RIFF" || f.read(4) != "WAVE") return failWith("不是wave声音文件,无法播放。ErrorNo 71");
  const std::int64_t riffEnd = std::min<std::int64_t>(riff->body + riff->size, fileEnd);
  auto fmt = findChunk(f, riff->body + 4, riffEnd, "fmt ");
  if (!fmt) return failWith("无效的wave声音文件,无法播放。ErrorNo 72");
  if (fmt->size < 16) return failWith("无效的wave声音文件,无法播放ErrorNo 73。");
  // The format is not checked further: the samples are taken as 16-bit mono.
  if (!f.seek(fmt->body) || f.read(16).size() != 16) return failWith("临时文件读出错。ErrorNo 74");
  const std::int64_t afterFmt = fmt->body + fmt->size + (fmt->size & 1u);
  if (afterFmt > fileEnd) return failWith("文件读出错。ErrorNo 75");
  auto data = findChunk(f, afterFmt, riffEnd, "data");
  if (!data) return failWith("文件读出错。ErrorNo 76");

  // A size that claims more than the file holds counts what is there.
  std::int64_t n = std::min<std::int64_t>(data->size, std::max<std::int64_t>(0, fileEnd - data->body)) / 2;
  int result = 0;
  if (n > kShownSamples) {
    n = kShownSamples;
    result = 1;
  }
  if (!f.seek(data->body)) return failWith("文件读出错。ErrorNo 76");
  const QByteArray bytes = f.read(n * 2);
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  n = bytes.size() / 2;
  const std::int64_t k = n / kWaveColumns;
  for (std::int64_t c = 0; c < kWaveColumns; ++c) {
    // Fewer samples than columns: one sample per column, the rest stay flat.
    const std::int64_t from = k > 0 ? c * k : c;
    const std::int64_t len = k > 0 ? k : (c < n ? 1 : 0);
    std::int64_t sum = 0;
    for (std::int64_t i = from; i < from + len; ++i)
      sum += std::abs(static_cast<std::int32_t>(static_cast<std::int16_t>(lexor::getU16(p + 2 * i))));
    const std::int64_t mean = len > 0 ? sum / len : 0;
    levels[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(static_cast<float>(mean) * kLevelScale);
  }
  return result;
}

void vcDrawSrcWave(QPainter& painter, int height) { drawLevels(painter, height, engine().sound.standardWaveLevels); }
void vcDrawManWave(QPainter& painter, int height) { drawLevels(painter, height, engine().sound.userWaveLevels); }

std::span<const std::int32_t> standardWaveLevels() { return engine().sound.standardWaveLevels; }
std::span<const std::int32_t> userWaveLevels() { return engine().sound.userWaveLevels; }

}  // namespace corvex
