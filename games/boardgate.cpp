#include "games/boardgate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

namespace lexgame {

namespace {

// Time stamps are milliseconds of a 32-bit clock (X11's server time wraps
// every 49.7 days); differences are taken modulo 2^32, as the protocol does.
std::int32_t after(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

std::int64_t monotonicMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  return clock.elapsed();
}

}  // namespace

void BoardKeyGate::seen(std::uint64_t stamp, std::int64_t handledAt) {
  if (stamp == 0) return;  // an event made by the program itself carries no time
  const std::uint32_t gap = static_cast<std::uint32_t>(handledAt) - static_cast<std::uint32_t>(stamp);
  // An event handled late shows a larger gap; the smallest is the clocks' relation.
  if (!m_gap || after(gap, static_cast<std::uint32_t>(*m_gap)) < 0) m_gap = gap;
}

bool BoardKeyGate::key(int key, bool press, std::uint64_t stamp, std::int64_t handledAt) {
  seen(stamp, handledAt);
  const auto time = static_cast<std::uint32_t>(stamp);
  std::uint32_t typed = time;  // when the key that makes this event went down
  if (press) {
    // A key still down, or pressed again at the very moment of its release
    // (the window system's repeat: release and press with one time stamp),
    // repeats its first press.
    const auto released = m_releasedAt.find(key);
    const bool againAtRelease = released != m_releasedAt.end() && std::abs(after(time, released->second)) <= 1;
    const bool repeat = m_pressedAt.count(key) && (m_down.count(key) || againAtRelease);
    if (repeat)
      typed = m_pressedAt[key];
    else
      m_pressedAt[key] = time;
    m_down.insert(key);
  } else {
    if (const auto it = m_pressedAt.find(key); it != m_pressedAt.end()) typed = it->second;
    m_down.erase(key);
    m_releasedAt[key] = time;
  }
  if (!m_exposedAt) return false;
  // Without a time stamp, or without a relation of the clocks, when it is handled.
  const std::uint32_t typedHere =
      stamp != 0 && m_gap ? typed + static_cast<std::uint32_t>(*m_gap) : static_cast<std::uint32_t>(handledAt);
  return after(typedHere, static_cast<std::uint32_t>(*m_exposedAt)) >= kDeafMs;
}

BoardKeyFilter::BoardKeyFilter(QObject* owner, std::function<std::int64_t()> clock)
    : QObject(owner), m_clock(clock ? std::move(clock) : std::function<std::int64_t()>(monotonicMs)) {
  QCoreApplication::instance()->installEventFilter(this);
}

BoardKeyFilter::~BoardKeyFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void BoardKeyFilter::setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

void BoardKeyFilter::arm(QWidget* board) {
  m_board = board;
  m_gate.setExposed(std::nullopt);
}

void BoardKeyFilter::disarm() {
  m_board = nullptr;
  m_gate.setExposed(std::nullopt);
}

bool BoardKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  const bool keyEvent = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
  if (keyEvent) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool taken = m_gate.key(k->key(), t != QEvent::KeyRelease, k->timestamp(), m_clock());
    auto* w = qobject_cast<QWidget*>(watched);
    if (m_board && w && w->window() == m_board && !taken) return true;
  } else if (event->isInputEvent()) {
    m_gate.seen(static_cast<QInputEvent*>(event)->timestamp(), m_clock());
  } else if (t == QEvent::Paint && m_board && watched == m_board && !m_gate.exposedAt()) {
    m_gate.setExposed(m_clock());  // its first paint puts it on the screen
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lexgame
