/*
 * Holds the main program's screen-size warning, file copying, program launching, toolbar button
 * access and speech. Copying runs CopyFiles → copyFilesOnly (lists the pattern and splits it into
 * folder and names) → copyListedFiles (confines each name, screens the source file, asks before
 * replacing) → copyOneFile (chunked writes committed at the end). Refused files collect in the
 * caller's list, and refusedFilesMessage turns them into one message. The toolbar helpers find a
 * QAction by its objectName through findButton, so only the first action with a key is touched.
 */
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

// The bounds are exclusive: 800×600 passes, while 800×599 or 799×600 is too small.
bool screenTooSmall(QSize pixels) { return pixels.width() < 800 || pixels.height() < 600; }

void CheckScreenSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen there is nothing to measure, so no warning is shown.
  if (!screen) return;
  if (screenTooSmall(screen->size())) lexor::messages().show(QString::fromUtf8(kScreenTooSmall));
}

namespace {
// A sound file is far smaller; anything larger is no file of the disc's.
constexpr std::uint64_t kMaxCopiedFileBytes = std::uint64_t{1} << 30;

// Streams one file through the save helper.
bool copyOneFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!lexor::openChosenForReading(in)) return false;
  lexor::AtomicFile out(to);
  if (!out.open()) return false;
  QByteArray chunk;
  // Reads 1 MiB at a time; returning before commit leaves the target uncommitted.
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    if (!out.write(chunk.constData(), static_cast<std::size_t>(chunk.size()))) return false;
  }
  // read() returns empty both at the end and on an error, so the error state is checked here
  // before committing.
  if (in.error() != QFileDevice::NoError) return false;
  return out.commit();
}

QString refusalText(lexor::Refusal why) {
  switch (why) {
    case lexor::Refusal::BadName: return QStringLiteral("名字里有路径符号、盘符或控制字符");
    case lexor::Refusal::Link: return QStringLiteral("是指向别处的链接");
    case lexor::Refusal::NotRegularFile: return QStringLiteral("不是普通文件");
    case lexor::Refusal::TooLarge: return QStringLiteral("文件太大");
    case lexor::Refusal::Damaged:
    case lexor::Refusal::CannotRead: return QStringLiteral("读不出来");
    case lexor::Refusal::CannotWrite: return QStringLiteral("没能写入");
  }
  // A value outside the listed cases yields an empty reason.
  return {};
}
}  // namespace

QString refusedFilesMessage(const lexor::RefusedFiles& refused) {
  if (refused.empty()) return {};
  QStringList lines;
  // One "name：reason" line per refused file, under a single heading line.
  for (const lexor::RefusedFile& f : refused) lines << QStringLiteral("%1：%2").arg(f.name, refusalText(f.why));
  return QStringLiteral("下列文件没有拷贝：\n") + lines.join(QLatin1Char('\n'));
}

CopyResult copyListedFiles(const QString& sourceFolder, const QStringList& names, const QString& destFolder,
                           lexor::RefusedFiles* refused) {
  // An empty list counts as a failure, not as nothing to do.
  if (names.isEmpty()) return CopyResult::Failed;
  const QString dest = lexor::resolvePath(destFolder);
  // The destination is never created here; it must already be a folder.
  if (!QFileInfo(dest).isDir()) return CopyResult::Failed;
  const QString source = lexor::resolvePath(sourceFolder);
  // Counts only refused names; a file skipped with No is not counted, so declining every
  // replacement still ends as Done.
  int left = 0;
  auto refuse = [&](const QString& name, lexor::Refusal why) {
    ++left;
    if (refused) refused->push_back({name, why});
  };
  for (const QString& name : names) {
    // Neither side leaves its folder: the name is one plain name, and the
    // disc's file is no link out of its folder.
    const QString target = lexor::confinedPath(dest, name);
    if (target.isEmpty()) {
      refuse(name, lexor::Refusal::BadName);
      continue;
    }
    if (const auto why = lexor::screenListedFile(source, name, kMaxCopiedFileBytes)) {
      refuse(name, *why);
      continue;
    }
    if (QFileInfo::exists(target)) {
      const lexor::MsgAnswer a = lexor::messages().show(
          QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(name), lexor::MsgButtons::YesNoCancelDefaultNo,
          lexor::MsgIcon::Question);
      // Cancel stops at once, and files already copied stay in place.
      if (a == lexor::MsgAnswer::Cancel) return CopyResult::Aborted;
      if (a == lexor::MsgAnswer::No) continue;
    }
    const QString file = lexor::joinComponent(source, name);
    // A write that fails midway is what a full disk does.
    if (!copyOneFile(file, target)) return QFile::exists(file) ? CopyResult::Aborted : CopyResult::Failed;
  }
  // For example, 3 names all refused gives left == 3 == size, so Failed.
  return left == names.size() ? CopyResult::Failed : CopyResult::Done;
}

CopyResult copyFilesOnly(const QString& sourcePattern, const QString& destFolder, lexor::RefusedFiles* refused) {
  const QStringList files = lexor::findEntries(sourcePattern, lexor::EntryKind::Files);
  if (files.isEmpty()) return CopyResult::Failed;
  // The listing's names as they are: everything after the folder's last '/'
  // (a name may hold '\\', which is no separator here).
  const QString& first = files.first();
  // For "d:/cd/wdpron2/a.wav" the folder is "d:/cd/wdpron2" and the name "a.wav"; every name is
  // cut at its own last '/', and the folder comes from the first entry only.
  const QString folder = first.left(first.lastIndexOf(QLatin1Char('/')));
  QStringList names;
  for (const QString& f : files) names << f.mid(f.lastIndexOf(QLatin1Char('/')) + 1);
  // An empty folder part is read as the current folder.
  return copyListedFiles(folder.isEmpty() ? QStringLiteral(".") : folder, names, destFolder, refused);
}

void CopyFiles(const QString& sourcePattern, const QString& destFolder) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lexor::RefusedFiles refused;
  const CopyResult r = copyFilesOnly(sourcePattern, destFolder, &refused);
  // The cursor is restored before any message box, so the boxes do not show the hourglass.
  QApplication::restoreOverrideCursor();
  // The refusals are shown even when other files were copied, and before the overall result
  // message.
  if (!refused.empty()) lexor::messages().show(refusedFilesMessage(refused), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  if (r == CopyResult::Failed) lexor::messages().show(QString::fromUtf8(kCopyFailed));
  if (r == CopyResult::Aborted) lexor::messages().show(QString::fromUtf8(kCopyAborted));
}

QString cannotStartMessage(const QString& program) {
  return QStringLiteral("无法启动程序 %1。").arg(program);
}

bool StartCardPrinter() {
  // A return above 32 counts as started; anything else gives the error message and false.
  if (corvex::vcStartCardPrinter() > 32) return true;
  lexor::messages().show(cannotStartMessage(QStringLiteral("prtcrd.exe")), lexor::MsgButtons::Ok,
                         lexor::MsgIcon::Error);
  return false;
}

int RunAndWait(const QString& commandLine, QWidget* hiddenWindow, const QString& returnFolder) {
  // The first part of the split line is the program and the rest are its arguments: "setup.exe -q"
  // gives "setup.exe" and ["-q"].
  QStringList parts = QProcess::splitCommand(lexor::slashPath(commandLine));
  const QString program = parts.isEmpty() ? QString() : parts.takeFirst();
  const int code = program.isEmpty()
                       ? -1
                       : lexor::processes().startAndWait(lexor::resolvePath(program), parts,
                                                         QDir::currentPath());
  if (code == -1) {
    lexor::messages().show(cannotStartMessage(program.isEmpty() ? commandLine : program),
                           lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    // The caller's folder and window are restored only on failure; after a run the caller does
    // this itself.
    if (!returnFolder.isEmpty()) QDir::setCurrent(returnFolder);
    if (hiddenWindow) hiddenWindow->show();
  }
  return code;
}

namespace {
// Linear search in toolbar order; the first match wins.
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
  // A missing action or one with no widget gives 0; otherwise the left edge in toolbar
  // coordinates.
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
  // Any style other than 1 makes the button non-checkable.
  if (QAction* a = findButton(toolbar, key)) a->setCheckable(style == 1);
}

void SetToolbarButtonValue(QToolBar& toolbar, const QString& key, int pressed) {
  if (QAction* a = findButton(toolbar, key)) {
    // A pressed state can only be held by a checkable action, so the button becomes one first.
    if (!a->isCheckable()) a->setCheckable(true);
    a->setChecked(pressed != 0);
  }
}

// The text reaches the speech engine as GBK bytes.
void SpeakText(const QString& text) { ktcomm::vcTtsSpeak(lexor::toGbk(text)); }

}  // namespace lexmain
