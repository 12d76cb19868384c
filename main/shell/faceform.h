#pragma once
// The splash window. After 45 ticks of 100 ms, a key or a click on the
// picture it logs in the last user when that user's folder exists, else it
// opens the login window.
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

namespace lexmain {

class FaceForm final : public QWidget {
  Q_OBJECT
 public:
  explicit FaceForm(QWidget* parent = nullptr);

  QLabel* Picture1;
  QTimer* Timer1;

  // Ends the splash; runs once, whatever calls it first.
  void LeaveSplash();
  int ticks() const { return m_ticks; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A window without a frame takes the keyboard only when asked to.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Timer1_Timer();
  int m_ticks = 0;
  bool m_left = false;
};

// The splash picture: the product name on a plain ground. Painted into an
// image, which any thread may do; the start-up prepares it ahead
// (`prepareSplashPicture`).
QImage splashImage();
// splashImage in two steps: the ground, which fills the font database on
// the way (some milliseconds at its first use), then the name and the line
// below it in the regular face the windows use. Each thread loads faces for
// itself and loading is done one face at a time, so the start-up paints the
// ground on a thread of its own and the text on the thread that has loaded
// that face for its windows already. The two steps give splashImage's
// picture.
QImage splashGround();
void paintSplashText(QImage& ground);
// The picture the splash shows: the prepared one when there is one (taken
// once), else painted now.
QPixmap splashPicture();
// Hands over a picture painted by splashImage for the next splashPicture.
void prepareSplashPicture(QImage image);

}  // namespace lexmain
