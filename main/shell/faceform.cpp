#include "faceform.h"

#include "blankform.h"
#include "lexorglobals.h"
#include "mainform.h"
#include "registerform.h"
#include "startprogram.h"
#include "shellforms.h"
#include "userlogin.h"
#include "vantorcommon.h"
#include "platform/files.h"
#include "platform/ownership.h"
#include "platform/services.h"
#include "suitekit/userfolderuse.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace lexmain {

namespace {
QImage& preparedSplash() {
  static QImage image;
  return image;
}
}  // namespace

void prepareSplashPicture(QImage image) { preparedSplash() = std::move(image); }

QPixmap splashPicture() {
  QImage image = std::exchange(preparedSplash(), QImage());
  if (image.isNull()) image = splashImage();
  return QPixmap::fromImage(std::move(image));
}

QImage splashImage() {
  QImage pix = splashGround();
  paintSplashText(pix);
  return pix;
}

QImage splashGround() {
  // The format of an opaque pixmap, so it paints as one would.
  QImage pix(480, 300, QImage::Format_RGB32);
  // The font database is filled at its first use, by whichever thread comes
  // first; here it is filled beside the start-up's other steps.
  (void)QFontDatabase::families();
  QPainter p(&pix);
  QLinearGradient ground(0, 0, 0, 300);
  ground.setColorAt(0, QColor(24, 72, 128));
  ground.setColorAt(1, QColor(200, 220, 240));
  p.fillRect(pix.rect(), ground);
  return pix;
}

void paintSplashText(QImage& ground) {
  QPainter p(&ground);
  // The name in the regular face, made heavier by painting it twice a pixel
  // apart: a bold face would be two more fonts to load at every start, the
  // regular ones are loaded for the windows already.
  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("宋体"), 36));
  const QString name = QStringLiteral("澄心记 2003");
  p.drawText(QRect(0, 60, 480, 90), Qt::AlignCenter, name);
  p.drawText(QRect(1, 60, 480, 90), Qt::AlignCenter, name);
  p.setFont(QFont(QStringLiteral("宋体"), 12));
  p.setPen(QColor(24, 48, 96));
  p.drawText(QRect(0, 200, 480, 40), Qt::AlignCenter, QStringLiteral("英语词汇记忆系统"));
}

FaceForm::FaceForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FaceForm"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);

  Picture1 = new QLabel(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setPixmap(splashPicture());
  Picture1->adjustSize();
  Picture1->move(0, 0);
  Picture1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  // Form_Load
  resize(Picture1->width() + 2, Picture1->height() + 2);
  m_ticks = 0;
  CenterForm(*this);
  Timer1->start();
}

void FaceForm::Timer1_Timer() {
  ++m_ticks;
  if (m_ticks >= 45) LeaveSplash();
}

void FaceForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activateWindow();
  setFocus();
}

void FaceForm::keyPressEvent(QKeyEvent* event) {
  LeaveSplash();
  event->accept();
}

bool FaceForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
    LeaveSplash();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void FaceForm::LeaveSplash() {
  if (m_left) return;
  m_left = true;
  Timer1->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);

  LexorGlobals& g = globals();
  const QString stored = storedUserName();
  if (!stored.isEmpty()) {
    g.LastUserName = stored;
    // The program folder is current.
    g.UserDir = findUserFolder(QDir::currentPath(), stored);
  } else {
    g.UserDir.clear();
    g.LastUserName.clear();
  }

  ShellForms& f = forms();
  const QString programFolder = QDir::currentPath();
  // Only a folder of this system user's (findUserFolder named another's and
  // passed it over), and the very folder checked.
  bool entered = !g.UserDir.isEmpty() &&
                 lexor::enterCheckedFolder(programFolder, g.UserDir, lexor::checkUserFolder(programFolder, g.UserDir));
  // An upgrade must not write under us, nor we under an upgrade: the learner
  // is told and picks a user as without a stored one.
  if (entered && !lexkit::markUserFolderInUse(QDir::currentPath())) {
    entered = false;
    QDir::setCurrent(programFolder);
    QApplication::restoreOverrideCursor();
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgUserFolderUpgrading).arg(stored), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Warning);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  if (entered) {
    lexor::removeStaleSaveFiles(QDir::currentPath());  // saves killed in an earlier session
    unloadForm(f.face);
    BlankForm& blank = loadForm(f.blank);
    blank.showBackdrop();
    MainForm& main = loadForm(f.main);
    main.lbUser->setText(QString::fromUtf8(kUserCaptionPrefix) + stored);
    main.show();
    blank.hide();
  } else {
    g.UserDir.clear();
    g.FirstLogin = -1;
    unloadForm(f.face);
    loadForm(f.registerForm).show();
  }
  registerProgramFontsAhead();
  warmUpSpeech();
  QApplication::restoreOverrideCursor();
}

}  // namespace lexmain
