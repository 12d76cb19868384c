/*
 * Builds the modal score board: a painted banner with the score laid over it, one of four painted
 * pictures chosen by score band, and a return button that accepts the dialog. All pictures are
 * drawn in code at construction, and the four labels holding them are stacked at one place.
 * boardPicture maps the score to a band, and the constructor shows only that band's label.
 * showEvent starts a timer that eventFilter reads, so key events to the dialog and its button are
 * swallowed until kDeafMs after the board appears.
 */
#include "suitekit/boardform.h"

#include <QKeyEvent>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace lexkit {
namespace {

// Size of each picture label; picture() draws within these bounds, and its caption box ends at x
// 241, the right edge.
constexpr int kPicW = 241, kPicH = 117;

// Painted at the size of Image1 (243 by 48); the heading stays in the left 150 pixels, leaving the
// right part of the gradient for lbScore, which the constructor places over it at x 160.
QPixmap banner() {
  QPixmap pm(243, 48);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 243, 0);
  g.setColorAt(0, QColor(0, 64, 160));
  g.setColorAt(1, QColor(120, 190, 255));
  p.fillRect(pm.rect(), g);
  QFont f = p.font();
  f.setPixelSize(26);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 224));
  p.drawText(QRect(10, 0, 140, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("得分"));
  return pm;
}

// A dog's face: mood 1 smiling, 0 puzzled, -1 sad.
void dogFace(QPainter& p, QPointF c, int mood) {
  p.setPen(QPen(QColor(80, 50, 20), 2));
  p.setBrush(QColor(150, 100, 50));
  // Ears are painted before the head so the head covers their inner halves.
  p.drawEllipse(QRectF(c.x() - 52, c.y() - 36, 26, 56));  // ears
  p.drawEllipse(QRectF(c.x() + 26, c.y() - 36, 26, 56));
  p.setBrush(QColor(220, 180, 120));
  p.drawEllipse(c, 40, 44);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(c.x() - 15, c.y() - 12), 5, 6);
  p.drawEllipse(QPointF(c.x() + 15, c.y() - 12), 5, 6);
  p.drawEllipse(QPointF(c.x(), c.y() + 6), 8, 6);  // nose
  p.setBrush(Qt::NoBrush);
  QPainterPath mouth;
  mouth.moveTo(c.x() - 16, c.y() + 24);
  // The control point sits 12*mood below the mouth's corners, and y grows downward: mood 1 bows
  // the mouth down into a smile, -1 bows it up, and 0 gives a straight line.
  mouth.quadTo(c.x(), c.y() + 24 + 12 * mood, c.x() + 16, c.y() + 24);
  p.drawPath(mouth);
}

QPixmap picture(BoardPicture kind) {
  QPixmap pm(kPicW, kPicH);
  pm.fill(QColor(236, 244, 255));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  // The face's centre; each case draws its picture at the left and writes its caption in the box
  // from x 120 to the right edge.
  const QPointF face(70, 62);
  switch (kind) {
    case BoardPicture::Excellent: {
      p.setPen(QPen(QColor(160, 110, 0), 2));
      p.setBrush(QColor(255, 200, 0));
      QPainterPath cup;
      cup.moveTo(40, 20);
      cup.lineTo(100, 20);
      cup.quadTo(100, 70, 70, 75);
      cup.quadTo(40, 70, 40, 20);
      p.drawPath(cup);
      // Stem and base are centred on x 70, the cup's axis.
      p.drawRect(62, 75, 16, 16);
      p.drawRect(48, 91, 44, 10);
      p.setPen(QColor(200, 0, 0));
      p.drawText(QRect(120, 0, 121, kPicH), Qt::AlignCenter, QStringLiteral("太棒了!"));
      break;
    }
    case BoardPicture::Happy:
      dogFace(p, face, 1);
      p.setPen(QColor(0, 128, 0));
      p.drawText(QRect(120, 0, 121, kPicH), Qt::AlignCenter, QStringLiteral("不错!"));
      break;
    case BoardPicture::Why:
      dogFace(p, face, 0);
      p.setPen(QColor(200, 120, 0));
      p.drawText(QRect(120, 0, 121, kPicH), Qt::AlignCenter, QStringLiteral("还要加油"));
      break;
    case BoardPicture::Sad:
      dogFace(p, face, -1);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(80, 160, 255));
      p.drawEllipse(QPointF(face.x() - 16, face.y() + 4), 3, 6);  // a tear
      p.setPen(QColor(200, 0, 0));
      p.drawText(QRect(120, 0, 121, kPicH), Qt::AlignCenter, QStringLiteral("再练一遍"));
      break;
  }
  return pm;
}

// Every picture label shares one geometry inside Frame1 and starts hidden; the constructor shows
// just one of them.
QLabel* pictureLabel(QWidget* parent, const char* name, BoardPicture kind) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(8, 84, kPicW, kPicH);
  l->setPixmap(picture(kind));
  l->hide();
  return l;
}

}  // namespace

// Bands are checked from the top down, so 95 gives Excellent, 94 Happy, 60 Why, and 59 or any
// negative score Sad.
BoardPicture boardPicture(int score) {
  if (score >= 95) return BoardPicture::Excellent;
  if (score >= 80) return BoardPicture::Happy;
  if (score >= 60) return BoardPicture::Why;
  return BoardPicture::Sad;
}

BoardForm::BoardForm(int score, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BoardForm"));
  setWindowTitle(QStringLiteral("记分牌"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(282, 273);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(8, 8, 265, 217);
  Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  Image1 = new QLabel(Frame1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(8, 24, 243, 48);
  Image1->setPixmap(banner());

  lbScore = new QLabel(Frame1);
  lbScore->setObjectName(QStringLiteral("lbScore"));
  lbScore->setGeometry(160, 32, 61, 31);
  lbScore->setAlignment(Qt::AlignCenter);
  lbScore->setAutoFillBackground(true);
  QPalette pal = lbScore->palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 255));
  pal.setColor(QPalette::WindowText, QColor(255, 255, 224));
  lbScore->setPalette(pal);
  QFont sf = lbScore->font();
  sf.setPointSize(18);
  sf.setBold(true);
  lbScore->setFont(sf);
  lbScore->setText(QString::number(score));

  img100 = pictureLabel(Frame1, "img100", BoardPicture::Excellent);
  imgHappyDog = pictureLabel(Frame1, "imgHappyDog", BoardPicture::Happy);
  imgWhyDog = pictureLabel(Frame1, "imgWhyDog", BoardPicture::Why);
  imgdog = pictureLabel(Frame1, "imgdog", BoardPicture::Sad);
  switch (boardPicture(score)) {
    case BoardPicture::Excellent: img100->show(); break;
    case BoardPicture::Happy: imgHappyDog->show(); break;
    case BoardPicture::Why: imgWhyDog->show(); break;
    case BoardPicture::Sad: imgdog->show(); break;
  }

  Command1 = new QPushButton(QStringLiteral("返回"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(100, 232, 81, 33);
  QFont bf = Command1->font();
  bf.setPointSize(12);
  bf.setBold(true);
  Command1->setFont(bf);
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  // Filtering the button as well catches keys that reach it directly while it has focus.
  installEventFilter(this);
  Command1->installEventFilter(this);

  // Centred on the screen.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->geometry();
    // Centres on the primary screen's full geometry: on a 1920 by 1080 screen at the origin the
    // board goes to x 960-141=819, y 540-136=404. With no primary screen the position is left to
    // Qt.
    move(a.x() + a.width() / 2 - width() / 2, a.y() + a.height() / 2 - height() / 2);
  }
}

void BoardForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Restarted on every show, so each appearance gets its own deaf period.
  m_shown.start();
}

bool BoardForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
  // Before the first show the timer is invalid, so keys are swallowed then too. Returning true
  // stops the event, including an Enter that would otherwise reach the default button's accept.
  if (key && (!m_shown.isValid() || m_shown.elapsed() < kDeafMs)) return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace lexkit
