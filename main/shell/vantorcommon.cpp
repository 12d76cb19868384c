#include "vantorcommon.h"

#include "common/ktcomm.h"
#include "engine/vcapi/vc_text_print.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

namespace lexmain {

bool screenTooSmall(QSize pixels) { return pixels.width() < 800 || pixels.height() < 600; }

void CheckScreenSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  if (screenTooSmall(screen->size())) lexor::messages().show(QString::fromUtf8(kScreenTooSmall));
}

namespace {
// Streams one file through the save helper.
bool copyOneFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  lexor::AtomicFile out(to);
  if (!out.open()) return false;
  QByteArray chunk;
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    if (!out.write(chunk.constData(), static_cast<std::size_t>(chunk.size()))) return false;
  }
  if (in.error() != QFileDevice::NoError) return false;
  return out.commit();
}
}  // namespace

CopyResult copyFilesOnly(const QString& sourcePattern, const QString& destFolder) {
  const QStringList files = lexor::findEntries(sourcePattern, lexor::EntryKind::Files);
  if (files.isEmpty()) return CopyResult::Failed;
  const QString dest = lexor::resolvePath(destFolder);
  if (!QFileInfo(dest).isDir()) return CopyResult::Failed;
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    const QString target = lexor::resolvePath(QDir(dest).filePath(name));
    if (QFileInfo::exists(target)) {
      const lexor::MsgAnswer a = lexor::messages().show(
          QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(name), lexor::MsgButtons::YesNoCancelDefaultNo,
          lexor::MsgIcon::Question);
      if (a == lexor::MsgAnswer::Cancel) return CopyResult::Aborted;
      if (a == lexor::MsgAnswer::No) continue;
    }
    // A write that fails midway is what a full disk does.
    if (!copyOneFile(file, target)) return QFile::exists(file) ? CopyResult::Aborted : CopyResult::Failed;
  }
  return CopyResult::Done;
}

void CopyFiles(const QString& sourcePattern, const QString& destFolder) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CopyResult r = copyFilesOnly(sourcePattern, destFolder);
  QApplication::restoreOverrideCursor();
  if (r == CopyResult::Failed) lexor::messages().show(QString::fromUtf8(kCopyFailed));
  if (r == CopyResult::Aborted) lexor::messages().show(QString::fromUtf8(kCopyAborted));
}

QString cannotStartMessage(const QString& program) {
  return QStringLiteral("无法启动程序 %1。").arg(program);
}

bool StartCardPrinter() {
  if (corvex::vcStartCardPrinter() > 32) return true;
  lexor::messages().show(cannotStartMessage(QStringLiteral("prtcrd.exe")), lexor::MsgButtons::Ok,
                         lexor::MsgIcon::Error);
  return false;
}

int RunAndWait(const QString& commandLine, QWidget* hiddenWindow, const QString& returnFolder) {
  QStringList parts = QProcess::splitCommand(lexor::slashPath(commandLine));
  const QString program = parts.isEmpty() ? QString() : parts.takeFirst();
  const int code = program.isEmpty()
                       ? -1
                       : lexor::processes().startAndWait(lexor::resolvePath(program), parts,
                                                         QDir::currentPath());
  if (code == -1) {
    lexor::messages().show(cannotStartMessage(program.isEmpty() ? commandLine : program),
                           lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    if (!returnFolder.isEmpty()) QDir::setCurrent(returnFolder);
    if (hiddenWindow) hiddenWindow->show();
  }
  return code;
}

namespace {
QAction* findButton(QToolBar& toolbar, const QString& key) {
  for (QAction* a : toolbar.actions())
    if (a->objectName() == key) return a;
  return nullptr;
}
}  // namespace

int GetToolbarButtonLeft(QToolBar& toolbar, const QString& key) {
  QAction* a = findButton(toolbar, key);
  if (!a) return 0;
  QWidget* w = toolbar.widgetForAction(a);
  return w ? w->geometry().left() : 0;
}

void SetToolbarButtonEnabled(QToolBar& toolbar, const QString& key, int on) {
  if (QAction* a = findButton(toolbar, key)) a->setEnabled(on != 0);
}

void SetToolbarButtonVisible(QToolBar& toolbar, const QString& key, int on) {
  if (QAction* a = findButton(toolbar, key)) a->setVisible(on != 0);
}

void SetToolbarButtonCaption(QToolBar& toolbar, const QString& key, const QString& caption) {
  if (QAction* a = findButton(toolbar, key)) a->setText(caption);
}

void SetToolbarButtonStyle(QToolBar& toolbar, const QString& key, int style) {
  if (QAction* a = findButton(toolbar, key)) a->setCheckable(style == 1);
}

void SetToolbarButtonValue(QToolBar& toolbar, const QString& key, int pressed) {
  if (QAction* a = findButton(toolbar, key)) {
    if (!a->isCheckable()) a->setCheckable(true);
    a->setChecked(pressed != 0);
  }
}

void SpeakText(const QString& text) { ktcomm::vcTtsSpeak(lexor::toGbk(text)); }

}  // namespace lexmain
