// How often the main thread wakes while a word plays on a real sound device,
// as the flasher plays it (play, then wait for its end in an event loop) with
// its 66 ms label timer ticking. Compared in one run with the timer alone and
// with a bare QAudioSink playing the same samples (the sink's own period):
// the word with the timer must wake no more often than the two together.
// Needs a sound device: bench/flasher_wakeups.sh starts a PulseAudio null
// sink. Prints wake-ups per second; exit code 1 when over.
#include "platform/services.h"
#include "platform/sounddevices.h"

#include <QApplication>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kRate = 11025;
constexpr double kSeconds = 3.0;
constexpr int kTickMs = 66;

long wakeUps() {
  struct rusage u {};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw;
}

// Wake-ups per second of the calling thread while `run` runs, with or
// without the label timer.
double measure(bool ticks, const std::function<void()>& run) {
  QTimer tick;
  int n = 0;
  QObject::connect(&tick, &QTimer::timeout, [&n] { ++n; });
  if (ticks) tick.start(kTickMs);
  QElapsedTimer clock;
  clock.start();
  const long before = wakeUps();
  run();
  const long after = wakeUps();
  return static_cast<double>(after - before) * 1000.0 / static_cast<double>(clock.elapsed());
}

void idleFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

lexor::Pcm tone() {
  lexor::Pcm p;
  p.data.resize(static_cast<std::size_t>(kRate * kSeconds));
  for (std::size_t i = 0; i < p.data.size(); ++i)
    p.data[i] = static_cast<std::uint8_t>(128 + std::lround(60 * std::sin(2 * 3.14159265 * 440 * i / kRate)));
  return p;
}

void playAsTheFlasher(const lexor::Pcm& p) {
  lexor::soundOut().play(p);
  lexor::soundOut().waitUntilDone();
}

void playOnABareSink(const lexor::Pcm& p) {
  QAudioFormat f;
  f.setSampleRate(kRate);
  f.setChannelCount(1);
  f.setSampleFormat(QAudioFormat::UInt8);
  const QAudioDevice dev = QMediaDevices::defaultAudioOutput();
  if (!dev.isFormatSupported(f)) f = dev.preferredFormat();
  QByteArray bytes(reinterpret_cast<const char*>(p.data.data()), static_cast<qsizetype>(p.data.size()));
  if (f.sampleFormat() != QAudioFormat::UInt8 || f.sampleRate() != kRate || f.channelCount() != 1) {
    // Silence of the same length in the device's format: only the period matters.
    bytes = QByteArray(static_cast<qsizetype>(f.bytesForDuration(static_cast<qint64>(kSeconds * 1e6))), '\0');
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QAudioSink sink(dev, f);
  QEventLoop loop;
  QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State s) {
    if (s == QAudio::IdleState || s == QAudio::StoppedState) loop.quit();
  });
  QTimer::singleShot(static_cast<int>(kSeconds * 1000) + 3000, &loop, &QEventLoop::quit);
  sink.start(&buffer);
  loop.exec();
  sink.stop();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lexor::ensureDefaultServices();
  lexor::installSystemSound();
  if (!lexor::soundOut().available()) {
    std::printf("no sound device: start a sound server first (bench/flasher_wakeups.sh)\n");
    return 2;
  }
  const lexor::Pcm p = tone();
  playAsTheFlasher(p);  // the first sink pays the connection to the server
  const double timer = measure(true, [] { idleFor(kSeconds); });
  const double sink = measure(false, [&] { playOnABareSink(p); });
  const double word = measure(false, [&] { playAsTheFlasher(p); });
  const double both = measure(true, [&] { playAsTheFlasher(p); });
  const double budget = timer + sink;
  std::printf("label timer alone (%d ms):          %6.1f wake-ups/s\n", kTickMs, timer);
  std::printf("bare sink playing the word:         %6.1f wake-ups/s\n", sink);
  std::printf("the word as the flasher plays it:   %6.1f wake-ups/s\n", word);
  std::printf("the word with the label timer:      %6.1f wake-ups/s\n", both);
  const bool within = both <= budget * 1.1;
  std::printf("flasher playing a word: %.1f wake-ups/s against timer + sink %.1f = %.2fx: %s\n", both, budget,
              both / budget, within ? "within" : "OVER");
  return within ? 0 : 1;
}
