#pragma once
// The card-box panel: eight boxes that take the current word with one click,
// their card counts (a click lists a box's cards) and two options. Every
// window that shows a word list carries it; the host tells it the current
// word, its book position, and what to do before a word is stored.
#include "pageformwidgets.h"

#include <QObject>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;

namespace lexmain {

class CardBoxPanel final : public QObject {
  Q_OBJECT
 public:
  // The switch and the panel are made children of host at these places.
  CardBoxPanel(QWidget& host, QPoint switchPos, QPoint panelPos);

  std::function<QString()> currentWord;
  std::function<int()> currentPosition;
  std::function<void()> beforeStore;
  // Text shown when a listed box is empty (the review windows have their own).
  QString emptyBoxText = QStringLiteral("这个卡片盒没有卡片。");

  void readSettings();     // the two options from the user's settings
  void refreshCounts();    // all eight counts
  void toggle();           // pnAllCardBox pressed
  void hidePanel();        // piCardBox_Click
  void pnCardBox_Click(int box);
  void pnCardNum_Click(int box);

  PagePanel* pnAllCardBox = nullptr;
  QFrame* piCardBox = nullptr;
  std::array<PagePanel*, 8> pnCardBox{};
  std::array<PagePanel*, 8> pnCardNum{};
  QCheckBox* ckNorepeat = nullptr;
  QCheckBox* ckSaveHide = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lexmain
