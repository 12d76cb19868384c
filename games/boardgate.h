#pragma once
// Which keys the shooting game's score board takes. The board comes up from
// inside a tick while the player is still typing: an Enter typed for the
// last word, held down a little long (its repeats come after the board is
// up) or handled late must not close the board unseen. The board takes a key
// only when it was pressed at least kDeafMs after the board was exposed,
// judged by when the key was typed (the event's time stamp), not by when it
// is handled; the repeats of a key held down count from their first press.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QWidget;

namespace lexgame {

class BoardKeyGate {
 public:
  static constexpr int kDeafMs = 500;

  // Any input event: its time stamp (the window system's clock) and when it
  // was handled (this process's monotonic clock, ms). The smallest gap seen
  // relates the two clocks, whatever the window system's clock counts from.
  void seen(std::uint64_t stamp, std::int64_t handledAt);
  // A key press (or its shortcut override) or release; true when a board
  // exposed at exposedAt() takes it. Keeps track of keys held down.
  bool key(int key, bool press, std::uint64_t stamp, std::int64_t handledAt);
  // The board is on the screen from `at` (monotonic ms); nullopt: not yet.
  void setExposed(std::optional<std::int64_t> at) { m_exposedAt = at; }
  std::optional<std::int64_t> exposedAt() const { return m_exposedAt; }

 private:
  std::optional<std::int64_t> m_gap;        // handled minus stamped, the smallest seen
  std::optional<std::int64_t> m_exposedAt;
  std::set<int> m_down;                      // keys held down
  std::map<int, std::uint32_t> m_pressedAt;  // stamp of each key's first press (its repeats keep it)
  std::map<int, std::uint32_t> m_releasedAt;
};

// The gate at work: an application event filter for as long as its owner (the
// game window) lives. It watches every input event; while a board is armed,
// the board's keys that the gate refuses are dropped, and the board's first
// paint is its exposure.
class BoardKeyFilter final : public QObject {
 public:
  explicit BoardKeyFilter(QObject* owner, std::function<std::int64_t()> clock = {});
  ~BoardKeyFilter() override;
  // Monotonic milliseconds (tests set their own clock).
  void setClock(std::function<std::int64_t()> clock);
  // The board (or lose window) about to be shown, until disarm().
  void arm(QWidget* board);
  void disarm();
  BoardKeyGate& gate() { return m_gate; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BoardKeyGate m_gate;
  std::function<std::int64_t()> m_clock;
  QPointer<QWidget> m_board;
};

}  // namespace lexgame
