// How often the process wakes while a word plays on a real sound device,
// as the flasher plays it (play, then wait for its end in an event loop) with
// its 66 ms label timer ticking. Compared in one run with the timer alone and
// with a bare QAudioSink playing the same samples (the sink's own period):
// the word with the timer must wake no more often than the two together (no
// tolerance: the median of the per-round ratios at most 1.0).
// Every thread of the process counts (the sound library's own threads too),
// each phase over the same window, which holds the sink's tail; the phases
// run in interleaved rounds; each round's ratio is taken and the median of
// the rounds' ratios is compared, with its spread.
// Needs a sound device: bench/flasher_wakeups.sh starts a PulseAudio null
// sink. Prints wake-ups per second; exit code 1 when over.
#include "bench/ratio.h"
#include "platform/services.h"
#include "platform/sounddevices.h"

#include <QApplication>
#include <QDir>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace {

constexpr int kRate = 11025;
constexpr double kSeconds = 3.0;
constexpr int kTickMs = 66;
// A sink goes on waking the process after its samples have been handed over,
// until the device reports their end (on a null sink well over a second).
// Every phase is measured over this same window, long enough for that tail,
// so that no phase is charged with the tail of the one before.
constexpr double kWindowSeconds = kSeconds + 3.0;
constexpr int kRounds = 5;

// Voluntary context switches of every thread of the process, by thread:
// a sound library's own threads wake the processor as much as the main one.
std::map<std::string, long> threadWakeUps() {
  std::map<std::string, long> out;
  QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream comm(("/proc/self/task/" + tid + "/comm").toStdString());
    std::string name;
    std::getline(comm, name);
    std::ifstream status(("/proc/self/task/" + tid + "/status").toStdString());
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) out[name + " (" + tid.toStdString() + ")"] = std::atol(line.c_str() + 24);
  }
  return out;
}

// Threads that ended since the last look still count: their switches stay in
// the process's total.
long processWakeUps() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw;
}

bool g_byThread = false;

// Wake-ups per second of the whole process while `run` runs, with or
// without the label timer; with --threads, each thread's share.
double measure(const char* what, bool ticks, const std::function<void()>& run) {
  QTimer tick;
  int n = 0;
  QObject::connect(&tick, &QTimer::timeout, [&n] { ++n; });
  if (ticks) tick.start(kTickMs);
  const auto threadsBefore = threadWakeUps();
  QElapsedTimer clock;
  clock.start();
  const long before = processWakeUps();
  run();
  const long after = processWakeUps();
  const double ms = static_cast<double>(clock.elapsed());
  if (g_byThread) {
    std::printf("%s, by thread:\n", what);
    for (const auto& [name, count] : threadWakeUps()) {
      const auto b = threadsBefore.find(name);
      const long d = count - (b == threadsBefore.end() ? 0 : b->second);
      if (d > 0) std::printf("  %-28s %6.1f/s\n", name.c_str(), static_cast<double>(d) * 1000.0 / ms);
    }
  }
  return static_cast<double>(after - before) * 1000.0 / ms;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void idleFor(double seconds) {
  if (seconds <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs `play`, then idles to the end of the measuring window.
std::function<void()> windowed(std::function<void()> play) {
  return [play = std::move(play)] {
    QElapsedTimer clock;
    clock.start();
    play();
    idleFor(kWindowSeconds - static_cast<double>(clock.elapsed()) / 1000.0);
  };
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
  g_byThread = app.arguments().contains(QStringLiteral("--threads"));
  lexor::ensureDefaultServices();
  lexor::installSystemSound();
  if (!lexor::soundOut().available()) {
    std::printf("no sound device: start a sound server first (bench/flasher_wakeups.sh)\n");
    return 2;
  }
  const lexor::Pcm p = tone();
  playAsTheFlasher(p);  // the first sink pays the connection to the server
  idleFor(kWindowSeconds - kSeconds);  // the first word's tail
  // One window of a phase varies by a fifth from the next (where the timer's
  // ticks fall among the sink's own): every phase is measured in each of
  // kRounds interleaved rounds and the medians are compared.
  std::vector<double> timers, sinks, words, boths;
  for (int round = 0; round < kRounds; ++round) {
    timers.push_back(measure("label timer alone", true, windowed([] {})));
    sinks.push_back(measure("bare sink", false, windowed([&] { playOnABareSink(p); })));
    words.push_back(measure("the word", false, windowed([&] { playAsTheFlasher(p); })));
    boths.push_back(measure("the word with the timer", true, windowed([&] { playAsTheFlasher(p); })));
  }
  const double timer = median(timers), sink = median(sinks), word = median(words), both = median(boths);
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) ratios.push_back(boths[round] / (timers[round] + sinks[round]));
  const lexbench::Spread r = lexbench::spreadOf(ratios);
  std::printf("medians of %d rounds:\n", kRounds);
  std::printf("label timer alone (%d ms):          %6.1f wake-ups/s\n", kTickMs, timer);
  std::printf("bare sink playing the word:         %6.1f wake-ups/s\n", sink);
  std::printf("the word as the flasher plays it:   %6.1f wake-ups/s\n", word);
  std::printf("the word with the label timer:      %6.1f wake-ups/s\n", both);
  const bool within = r.median <= 1.0;
  std::printf(
      "flasher playing a word: %.1f wake-ups/s against timer + sink %.1f (medians); median of %d per-round ratios "
      "%.2fx (min %.2f, quartiles %.2f-%.2f, max %.2f), budget 1.0x (no tolerance): %s\n",
      both, timer + sink, kRounds, r.median, r.min, r.q1, r.q3, r.max, within ? "within" : "OVER");
  char measured[32], baseline[32], ratio[16], spread[64];
  std::snprintf(measured, sizeof measured, "%.1f /s", both);
  std::snprintf(baseline, sizeof baseline, "%.1f /s", timer + sink);
  std::snprintf(ratio, sizeof ratio, "%.2fx", r.median);
  std::snprintf(spread, sizeof spread, "%.2f [%.2f-%.2f] %.2f (%d)", r.min, r.q1, r.q3, r.max, kRounds);
  lexbench::printTableRow("wake-ups, a word playing with the label timer", measured, baseline, ratio, spread, "1.0x",
                          within ? "within" : "OVER");
  return within ? 0 : 1;
}
