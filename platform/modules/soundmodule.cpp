// The sound module (liblexor_sound.so): sound out through QAudioSink and the
// microphone through QAudioSource. Loaded on first use by sounddevices.cpp,
// so Qt Multimedia and the sound server's client are linked only then.
#include "platform/services.h"
#include "platform/soundformat.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace lexor {
namespace {

QAudioFormat toQt(const PcmFormat& f) {
  QAudioFormat q;
  q.setSampleRate(f.sampleRate);
  q.setChannelCount(f.channels);
  switch (f.kind) {
    case SampleKind::UInt8: q.setSampleFormat(QAudioFormat::UInt8); break;
    case SampleKind::Int16: q.setSampleFormat(QAudioFormat::Int16); break;
    case SampleKind::Int32: q.setSampleFormat(QAudioFormat::Int32); break;
    case SampleKind::Float: q.setSampleFormat(QAudioFormat::Float); break;
  }
  return q;
}

std::optional<PcmFormat> fromQt(const QAudioFormat& q) {
  PcmFormat f;
  f.sampleRate = q.sampleRate();
  f.channels = q.channelCount();
  switch (q.sampleFormat()) {
    case QAudioFormat::UInt8: f.kind = SampleKind::UInt8; break;
    case QAudioFormat::Int16: f.kind = SampleKind::Int16; break;
    case QAudioFormat::Int32: f.kind = SampleKind::Int32; break;
    case QAudioFormat::Float: f.kind = SampleKind::Float; break;
    default: return std::nullopt;
  }
  if (!f.valid()) return std::nullopt;
  return f;
}

// The format to open a device with: the wanted one when the device takes it,
// else the device's preferred format (the samples are then converted).
std::optional<PcmFormat> deviceFormat(const QAudioDevice& dev, const PcmFormat& wanted) {
  if (dev.isFormatSupported(toQt(wanted))) return wanted;
  return fromQt(dev.preferredFormat());
}

// One sound being played; sounds started while another plays are mixed by
// the sound server, as the asynchronous effect sounds expect.
struct Voice {
  QByteArray data;
  QBuffer buffer;
  std::unique_ptr<QAudioSink> sink;
  bool done = false;
  qint64 durationMs = 0;
  QElapsedTimer clock;  // since the sink started
  // Its samples have all been played. The device may report idle long after
  // that (its buffer, the sound server): the sound is over for the program
  // when its own length has run, while the tail drains on its own.
  bool over() const { return done || (clock.isValid() && clock.elapsed() >= durationMs + kDrainMarginMs); }
  static constexpr qint64 kDrainMarginMs = 40;
};

class QtSoundOut final : public ISoundOut {
 public:
  explicit QtSoundOut(QAudioDevice device) : m_device(std::move(device)) {}
  ~QtSoundOut() override { stop(); }

  bool available() const override { return !m_device.isNull(); }

  bool play(const Pcm& pcm) override {
    if (m_device.isNull()) return false;
    reap();
    auto from = formatOf(pcm);
    if (!from) return false;
    auto to = deviceFormat(m_device, *from);
    if (!to) return false;
    std::vector<std::uint8_t> bytes = convertPcm(pcm.data, *from, *to);
    if (bytes.empty()) return true;  // nothing to hear
    auto v = std::make_unique<Voice>();
    v->data = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    v->buffer.setData(v->data);
    v->buffer.open(QIODevice::ReadOnly);
    v->durationMs = static_cast<qint64>(bytes.size()) * 1000 / (to->bytesPerFrame() * to->sampleRate);
    v->sink = std::make_unique<QAudioSink>(m_device, toQt(*to));
    Voice* raw = v.get();
    QObject::connect(raw->sink.get(), &QAudioSink::stateChanged, &m_context, [raw](QAudio::State s) {
      // Idle: the buffer has run out, the sound has ended.
      if (s == QAudio::IdleState) raw->sink->stop();
      if (s == QAudio::IdleState || s == QAudio::StoppedState) raw->done = true;
    });
    raw->sink->start(&raw->buffer);
    raw->clock.start();
    if (raw->sink->state() == QAudio::StoppedState && raw->sink->error() != QAudio::NoError) return false;
    m_voices.push_back(std::move(v));
    return true;
  }

  bool isPlaying() const override {
    return std::any_of(m_voices.begin(), m_voices.end(), [](const auto& v) { return !v->over(); });
  }

  void waitUntilDone() override {
    if (isPlaying()) {
      qint64 longest = 0;
      for (const auto& v : m_voices) longest = std::max(longest, v->durationMs);
      // The loop ends when the last voice reports its end; nothing polls, so
      // between the sink's own wake-ups and the caller's timers the thread
      // sleeps. A device that never reports the end must not hang the program.
      QEventLoop loop;
      const auto quitWhenOver = [&] {
        if (!isPlaying()) loop.quit();
      };
      for (const auto& v : m_voices)
        QObject::connect(v->sink.get(), &QAudioSink::stateChanged, &loop, quitWhenOver);
      // One look when the last voice's own length has run (see Voice::over):
      // the device may report its end much later.
      qint64 lastEnd = 0;
      for (const auto& v : m_voices)
        lastEnd = std::max(lastEnd, v->durationMs + Voice::kDrainMarginMs - (v->clock.isValid() ? v->clock.elapsed() : 0));
      QTimer::singleShot(std::max<qint64>(lastEnd, 0) + 1, &loop, quitWhenOver);
      QTimer::singleShot(longest + 3000, &loop, &QEventLoop::quit);
      if (isPlaying()) loop.exec();
      if (isPlaying()) stop();
    }
    reap();
  }

  void stop() override {
    for (auto& v : m_voices) {
      if (v->sink) v->sink->stop();
      v->done = true;
    }
    reap();
  }

 private:
  void reap() {
    std::erase_if(m_voices, [](const auto& v) { return v->done; });
  }

  QAudioDevice m_device;
  QObject m_context;  // owner of the connections, gone with this object
  std::vector<std::unique_ptr<Voice>> m_voices;
};

class QtMicrophone final : public IMicrophone {
 public:
  explicit QtMicrophone(QAudioDevice device) : m_device(std::move(device)) {}
  ~QtMicrophone() override { stop(); }

  bool available() const override { return !m_device.isNull(); }

  bool start(int sampleRate, int bitsPerSample, int channels,
             std::function<void(const std::vector<std::uint8_t>&)> onBuffer) override {
    stop();
    if (m_device.isNull()) return false;
    Pcm want;
    want.sampleRate = sampleRate;
    want.bitsPerSample = bitsPerSample;
    want.channels = channels;
    auto wanted = formatOf(want);
    if (!wanted) return false;
    auto dev = deviceFormat(m_device, *wanted);
    if (!dev) return false;
    m_converter = std::make_unique<PcmConverter>(*dev, *wanted);
    m_onBuffer = std::move(onBuffer);
    m_source = std::make_unique<QAudioSource>(m_device, toQt(*dev));
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError) {
      reset();
      return false;
    }
    QObject::connect(m_io, &QIODevice::readyRead, &m_context, [this] { drain(); });
    return true;
  }

  void stop() override {
    if (!m_source) return;
    drain();
    // The source owns its reading device and may delete it on stop.
    if (m_io) QObject::disconnect(m_io, nullptr, &m_context, nullptr);
    m_io = nullptr;
    m_source->stop();
    if (m_converter && m_onBuffer) {
      std::vector<std::uint8_t> tail = m_converter->finish();
      if (!tail.empty()) m_onBuffer(tail);
    }
    reset();
  }

 private:
  void drain() {
    if (!m_io || !m_converter) return;
    const QByteArray got = m_io->readAll();
    if (got.isEmpty()) return;
    std::vector<std::uint8_t> out = m_converter->push(
        std::span(reinterpret_cast<const std::uint8_t*>(got.constData()), static_cast<std::size_t>(got.size())));
    if (!out.empty() && m_onBuffer) m_onBuffer(out);
  }

  void reset() {
    if (m_io) QObject::disconnect(m_io, nullptr, &m_context, nullptr);
    m_io = nullptr;
    m_source.reset();
    m_converter.reset();
    m_onBuffer = nullptr;
  }

  QAudioDevice m_device;
  QObject m_context;
  std::unique_ptr<QAudioSource> m_source;
  QIODevice* m_io = nullptr;  // owned by m_source
  std::unique_ptr<PcmConverter> m_converter;
  std::function<void(const std::vector<std::uint8_t>&)> m_onBuffer;
};

}  // namespace
}  // namespace lexor

// The module's entry points: a new service on the default device, nullptr
// when there is none.
extern "C" __attribute__((visibility("default"))) lexor::ISoundOut* lexorMakeSoundOut() {
  QAudioDevice dev = QMediaDevices::defaultAudioOutput();
  if (dev.isNull()) return nullptr;
  return new lexor::QtSoundOut(dev);
}

extern "C" __attribute__((visibility("default"))) lexor::IMicrophone* lexorMakeMicrophone() {
  QAudioDevice dev = QMediaDevices::defaultAudioInput();
  if (dev.isNull()) return nullptr;
  return new lexor::QtMicrophone(dev);
}
