#pragma once
// The card-box icons of the result window: each takes the drop of a listed
// word (a drag of its own kind, carrying the row of the word cell) and shows a
// hand reaching into the box while such a word is over it.
#include <QLabel>
#include <functional>
#include <optional>

class QMimeData;

namespace lextest {

// The drag of a word cell: its row on the shown page. Only drags made by this
// process are read back, so a drop from another program never names a row.
QMimeData* wordDragMime(int row);
std::optional<int> wordDragRow(const QMimeData* mime);

// The box as it rests, and with the hand over it.
QPixmap cardBoxPicture(bool hand);

class BoxIcon final : public QLabel {
  Q_OBJECT
 public:
  BoxIcon(int box, QWidget* parent);
  int box() const { return m_box; }
  bool showsHand() const { return m_hand; }
  // The hand picture, or the resting one.
  void setHand(bool on);
  std::function<void(int row)> dropped;  // a word cell of this row was dropped here
  std::function<void()> doubleClicked;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int m_box;
  bool m_hand = false;
};

}  // namespace lextest
