#pragma once
// Window, toolbar, copy, process and speech helpers of the main program.
#include "platform/files.h"
#include "suitekit/sidekit.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <string_view>

class QFrame;
class QDialog;
class QPushButton;

class QToolBar;
class QWidget;

namespace lexmain {

inline constexpr char kScreenTooSmall[] =
    "您应该将Windows的显示分辨率设置成800×600或者更高，否则本软件的界面有一部分会落在屏幕外面，您看不到。";
inline constexpr char kCopyFailed[] = "拷贝失败";
inline constexpr char kCopyAborted[] = "拷贝失败,也许是因为磁盘空间不足";

// True when a screen of that many pixels is narrower than 800 or lower than 600.
bool screenTooSmall(QSize pixels);
// Warns when the primary screen is smaller than 800 by 600; nothing else.
void CheckScreenSize();
// The text up to its first zero byte; centring a window on its screen.
using lexkit::CenterForm;
using lexkit::CutAtNul;

// Enter in a dialog that can delete, clear, replace or restore does the
// harmless thing (see the side kit).
using lexkit::KeepEnterHarmless;

using lexkit::MakeTextPicture;

// Copies the files matching `sourcePattern` ("<folder>/wdpron2/*.*": files
// only, no subfolders) into `destFolder`, asking before a file is replaced.
// Every file goes through the save helper, so a failed copy leaves no half
// file behind.
// The names come from the disc and stay names: one that is no plain file
// name of the destination (a slash of either kind, "..", a drive as in
// "C:"), or a file that is a link out of the disc's folder or no regular
// file, is left behind and listed in `refused`; nothing outside destFolder
// is written or replaced. Failed when nothing could be copied at all.
enum class CopyResult { Done, Failed, Aborted };
CopyResult copyFilesOnly(const QString& sourcePattern, const QString& destFolder,
                         lexor::RefusedFiles* refused = nullptr);
// The same for the files of sourceFolder that `names` lists.
CopyResult copyListedFiles(const QString& sourceFolder, const QStringList& names, const QString& destFolder,
                           lexor::RefusedFiles* refused = nullptr);
// The message that names the files left behind and why; empty for none.
QString refusedFilesMessage(const lexor::RefusedFiles& refused);
// copyFilesOnly with the hourglass and the failure messages.
void CopyFiles(const QString& sourcePattern, const QString& destFolder);

// Starts a command line and waits for its end. When the program cannot be
// started it says so, returns to `returnFolder` and shows `hiddenWindow`
// again (callers hide the main window and change folders before the call),
// and returns -1; otherwise the program's exit code.
int RunAndWait(const QString& commandLine, QWidget* hiddenWindow = nullptr,
               const QString& returnFolder = QString());
QString cannotStartMessage(const QString& program);
// Starts the card printing program on the realcard.tmp just written; says so
// when it cannot be started. True when it started.
bool StartCardPrinter();

// Toolbar buttons are QActions whose objectName is the button key; the first
// action with exactly that key is the one meant. An unknown key changes nothing.
int GetToolbarButtonLeft(QToolBar& toolbar, const QString& key);
void SetToolbarButtonEnabled(QToolBar& toolbar, const QString& key, int on);
void SetToolbarButtonVisible(QToolBar& toolbar, const QString& key, int on);
void SetToolbarButtonCaption(QToolBar& toolbar, const QString& key, const QString& caption);
// Style 1 is a check button; others are plain buttons.
void SetToolbarButtonStyle(QToolBar& toolbar, const QString& key, int style);
void SetToolbarButtonValue(QToolBar& toolbar, const QString& key, int pressed);

// Speaks English text by speech synthesis.
void SpeakText(const QString& text);

}  // namespace lexmain
