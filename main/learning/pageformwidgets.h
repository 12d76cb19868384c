#pragma once
// The picture boxes and 3D panels of the learning windows: a picture paints
// through a callback (the engine draws into it) and reports mouse buttons; a
// panel is a caption that reports clicks.
#include <QLabel>
#include <QWidget>
#include <functional>

class QPainter;

namespace lexmain {

class PagePicture final : public QWidget {
 public:
  explicit PagePicture(QWidget* parent, const QString& name);
  std::function<void(QPainter&)> onPaint;
  std::function<void(int button, int x, int y)> onMouseDown;
  std::function<void(int button)> onMouseUp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class PagePanel final : public QLabel {
 public:
  explicit PagePanel(QWidget* parent, const QString& name);
  std::function<void(int button)> onMouseDown;
  std::function<void(int button)> onMouseUp;
  std::function<void()> onClick;
  std::function<void(bool inside)> onHover;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
};

// Button numbers as the handlers take them: 1 left, 2 right.
int buttonNumber(Qt::MouseButton b);

}  // namespace lexmain
