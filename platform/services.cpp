/*
 * The process-wide service registry and the defaults it falls back on. services() holds one
 * Services struct, and each shorthand accessor hands its slot to need. On first use of an empty
 * slot, need fills every empty slot through ensureDefaultServices, and it aborts only if the slot
 * stays empty. Defaults include the system clock, a small PCG generator seeded from the current
 * time, and messages written to stderr and answered with the set's default button. Day numbers and
 * audio length are plain helpers.
 */
#include "services.h"

#include "defaults.h"

#include <QDate>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace lexor {

namespace {
// Day 0 of the day-number scale. dayNumber is the signed day count from here, so 1900-01-01 gives
// 2 and earlier dates give negative numbers.
const QDate kDayZero(1899, 12, 30);
}

MsgAnswer firstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo: case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    // These sets answer with the cautious choice, not their first-listed button.
    case MsgButtons::YesNoDefaultNo: case MsgButtons::YesNoCancelDefaultNo: return MsgAnswer::No;
    case MsgButtons::OkCancelDefaultCancel: return MsgAnswer::Cancel;
  }
  return MsgAnswer::Ok;
}

int dayNumber(const QDate& date) { return static_cast<int>(kDayZero.daysTo(date)); }
QDate dateOfDayNumber(int day) { return kDayZero.addDays(day); }

int IClock::today() const { return dayNumber(now().date()); }
int IClock::hour() const { return now().time().hour(); }

double Pcm::seconds() const {
  // Bytes per frame, e.g. 2 channels of 16 bits give 4. 44100 bytes of 8-bit mono at 11025 Hz last
  // 4 seconds. A zero rate, or bitsPerSample below 8, returns 0 instead of dividing by zero.
  const int frame = channels * (bitsPerSample / 8);
  if (sampleRate <= 0 || frame <= 0) return 0.0;
  return static_cast<double>(data.size()) / frame / sampleRate;
}

namespace {

class SystemClock final : public IClock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A small permuted congruential generator (PCG-XSH-RR, 64-bit state, 32-bit
// output): several times faster than the Mersenne twister, which made up
// half the time of shuffling a long review list, and good enough for
// shuffles and quizzes. Bounded draws use the multiply-and-shift method
// with rejection, so every value below the bound is equally likely.
class StdRandom final : public IRandom {
 public:
  StdRandom() { seed(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())); }
  // Clears the state, advances, adds the seed and advances again, so the same seed always restarts
  // the same sequence.
  void seed(std::uint32_t s) override {
    m_state = 0;
    next();
    m_state += s;
    next();
  }
  // The result is the high 32 bits of next() times bound. Only draws whose low half falls below
  // 2^32 mod bound are over-represented, and those are drawn again. The modulo is computed only
  // when low < bound, keeping the common case free of division. For example, with bound 3 the
  // threshold is 1, so only a low half of 0 retries.
  std::uint32_t below(std::uint32_t bound) override {
    if (bound == 0) return 0;
    std::uint64_t m = std::uint64_t(next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      const std::uint32_t threshold = (0u - bound) % bound;
      while (low < threshold) {
        m = std::uint64_t(next()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32);
  }

 private:
  std::uint32_t next() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
  }
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t m_state = 0;
};

// Used until a program installs the window-based service: writes the message
// and answers with the first button.
class StderrMessages final : public IMessages {
 public:
  MsgAnswer show(const QString& text, MsgButtons buttons, MsgIcon, const QString& title) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return firstButton(buttons);
  }
};

template <typename T>
T& need(const std::shared_ptr<T>& p, const char* what) {
  if (!p) {
    ensureDefaultServices();
  }
  if (!p) {
    std::fprintf(stderr, "lexor: service '%s' is not available\n", what);
    std::abort();
  }
  return *p;
}

}  // namespace

Services& services() {
  static Services s;
  return s;
}

void ensureDefaultServices() {
  Services& s = services();
  if (!s.messages) s.messages = std::make_shared<StderrMessages>();
  if (!s.clock) s.clock = std::make_shared<SystemClock>();
  if (!s.random) s.random = std::make_shared<StdRandom>();
  if (!s.sound) s.sound = makeNullSoundOut();
  if (!s.microphone) s.microphone = makeNullMicrophone();
  if (!s.dialogs) s.dialogs = makeNonInteractiveDialogs();
  if (!s.settings) s.settings = makeSystemSettings();
  if (!s.processes) s.processes = makeSystemProcesses();
  if (!s.opener) s.opener = makeSystemOpener();
  if (!s.speech) s.speech = makeSystemSpeech();
}

IMessages& messages() { return need(services().messages, "messages"); }
IDialogs& dialogs() { return need(services().dialogs, "dialogs"); }
IClock& clock() { return need(services().clock, "clock"); }
IRandom& rng() { return need(services().random, "random"); }
ISettings& settings() { return need(services().settings, "settings"); }
IProcesses& processes() { return need(services().processes, "processes"); }
IOpener& opener() { return need(services().opener, "opener"); }
ISoundOut& soundOut() { return need(services().sound, "sound"); }
IMicrophone& microphone() { return need(services().microphone, "microphone"); }
ISpeech& speech() { return need(services().speech, "speech"); }

}  // namespace lexor
