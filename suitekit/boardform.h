#pragma once
// BoardForm: the score board that the scored drills and the games program's
// shooting game show at their end. It shows the score it is given and one
// picture for its band. Keys are ignored for its first half second: an Enter
// typed for the last word of a game must not close the board unseen.
#include <QDialog>
#include <QElapsedTimer>

class QFrame;
class QLabel;
class QPushButton;

namespace lexkit {

// The four pictures of the board, by score band.
enum class BoardPicture { Excellent, Happy, Why, Sad };  // img100, imgHappyDog, imgWhyDog, imgdog
// 95 and more Excellent, 80-94 Happy, 60-79 Why, below 60 Sad.
BoardPicture boardPicture(int score);

class BoardForm final : public QDialog {
  Q_OBJECT
 public:
  // score: the program's ExerciseScore.
  explicit BoardForm(int score, QWidget* parent = nullptr);

  QFrame* Frame1 = nullptr;
  QLabel* lbScore = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* img100 = nullptr;
  QLabel* imgHappyDog = nullptr;
  QLabel* imgWhyDog = nullptr;
  QLabel* imgdog = nullptr;
  QPushButton* Command1 = nullptr;

  static constexpr int kDeafMs = 500;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QElapsedTimer m_shown;
};

}  // namespace lexkit
