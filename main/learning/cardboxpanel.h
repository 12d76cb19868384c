#pragma once
// The card-box panel: eight boxes that take the current word with one click,
// their card counts (a click lists a box's cards) and two options. Every
// window that shows a word list carries it; the host tells it the current
// word, its book position, and what to do before a word is stored.
#include "pageformwidgets.h"
#include "platform/services.h"

#include <QObject>
#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QMimeData;

namespace lexmain {

class CardBoxPanel final : public QObject {
  Q_OBJECT
 public:
  // The switch and the panel are made children of host at these places.
  CardBoxPanel(QWidget& host, QPoint switchPos, QPoint panelPos);

  std::function<QString()> currentWord;
  std::function<int()> currentPosition;
  std::function<void()> beforeStore;
  // Around a drag of a word from the host (timed browsing holds its word
  // meanwhile, so that the word dropped is the word dragged).
  std::function<void()> dragStarted;
  std::function<void()> dragEnded;
  // Text shown when a listed box is empty (the review windows have their own).
  QString emptyBoxText = QStringLiteral("这个卡片盒没有卡片。");
  lexor::MsgIcon emptyBoxIcon = lexor::MsgIcon::None;
  // False where the two options live only as long as the window (review).
  bool storeOptions = true;
  // The panel always shown, without its switch and options: every drop
  // checks for a duplicate and nothing hides the panel (timed browsing).
  void setAlwaysShown();

  void readSettings();     // the two options from the user's settings
  void refreshCounts();    // all eight counts
  void toggle();           // pnAllCardBox pressed
  void hidePanel();        // piCardBox_Click
  void pnCardBox_Click(int box);
  void pnCardNum_Click(int box);

  // Words dragged from the host onto a box. The source's own mouse-down makes
  // its word the current one; holdsCurrentWord says whether it did (an empty
  // row leaves the previous word current, so nothing is dragged from it). The
  // drop runs the box's click handler, so a drop stores exactly as a click.
  void addWordSource(QWidget& source, std::function<bool()> holdsCurrentWord);
  // The word rows (row i holds the current word once curRow() is i) and the
  // current word's own picture.
  void addWordRows(std::span<PagePicture* const> rows, PagePicture* current, std::function<int()> curRow);
  // What a drag from a source carries; only this panel's boxes take it.
  QMimeData* wordMime() const;
  bool takesDrop(const QMimeData* mime) const;

  PagePanel* pnAllCardBox = nullptr;
  QFrame* piCardBox = nullptr;
  std::array<PagePanel*, 8> pnCardBox{};
  std::array<PagePanel*, 8> pnCardNum{};
  QCheckBox* ckNorepeat = nullptr;
  QCheckBox* ckSaveHide = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startWordDrag(QWidget& source);
  bool filterSource(QObject* watched, QEvent* event);
  bool filterBox(int box, QEvent* event);

  bool m_alwaysShown = false;
  std::vector<std::pair<QWidget*, std::function<bool()>>> m_sources;
  QWidget* m_pressSource = nullptr;
  QPoint m_pressPos;
  bool m_dragging = false;
  int m_dropBox = -1;
};

}  // namespace lexmain
