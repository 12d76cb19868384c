// Frame of the engine: load and unload, flags, small utilities and the
// pass-throughs to the common library.
#include "engine/printface.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"

#include "common/ktcomm.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <thread>

namespace corvex {

// m_windowsKind is fixed once, at construction, from the common library's answer.
BaseState::BaseState() : m_windowsKind(ktcomm::vcNtOr95()) {}

namespace {
// At unload the microphone recording of this process is dropped. Fonts are
// registered by the programs themselves; the engine's load (the first
// vcLoadCorvex2001) only puts the print face where other programs find it.
struct UnloadCleanup {
  // As a static object, this runs at normal process exit; a failed remove is ignored.
  ~UnloadCleanup() { QFile::remove(lexor::resolvePath(QStringLiteral("lexormic.wav"))); }
} g_unloadCleanup;

// Only A–Z are folded; bytes of 0x80 and above, such as GBK bytes, pass through unchanged.
unsigned char lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

void vcLoadCorvex2001() {
  // Once per process; a missing face or a failed copy is ignored.
  static const FaceInstall installed = installPrintFace();
  (void)installed;
}
void vcClickSound() {}

// Each setter returns the value it has just stored.
int vcSetUpperCaseFlag(int flag) { return engine().base.m_upperCaseFlag = flag; }
int vcSetGameCutMeanFlag(int flag) { return engine().base.m_gameCutMeanFlag = flag; }
int vcSetReviewNoteBookFlag(int flag) { return engine().base.m_reviewNoteBookFlag = flag; }
int vcGetReviewNoteBookFlag() { return engine().base.m_reviewNoteBookFlag; }
int vcSetBsrUprFlag(int flag) { return engine().base.m_browseUpperCaseFlag = flag; }
int vcShowGrade(int flag) { return engine().base.m_showGradeFlag = flag; }

// Compares bytes as unsigned with ASCII case folded, and a shorter prefix sorts first: "Apple"
// against "apples" matches for 5 bytes, then 5 < 6 gives -1; "b" against "A" gives 'b' - 'a' = 1.
int vcStrcmp(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = lowerAscii(static_cast<unsigned char>(a[i]));
    int cb = lowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Returns 0 when created, 2 when anything already exists at the path, and 1 for an empty path or a
// failed mkdir, which makes only the last level.
int vcMkDir(std::string_view path) {
  QString p = lexor::resolveGbkPath(path);
  if (p.isEmpty()) return 1;
  if (QFileInfo::exists(p)) return 2;
  return QDir().mkdir(p) ? 0 : 1;
}

// Returns the matching top-level window of this application as an integer. Failing that, it
// returns 1 or 0 depending on whether the process service reports a program of that name as
// running; without a GUI application, only that check is made.
std::intptr_t vcFindWindow(std::string_view caption) {
  const QString title = lexor::fromGbk(caption);
  if (qGuiApp) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->title() == title) return reinterpret_cast<std::intptr_t>(w);  // no native window is forced
  }
  return lexor::processes().isRunning(title) ? 1 : 0;
}

void vcDisplayMainDetail(int, int) {}

// Looks beside the resolved files first, then one folder up; returns 0 when neither file exists or
// the opener fails.
int vcHelp(QWindow*, int, int) {
  QString file = lexor::resolvePath(QStringLiteral("lexor.hlp"));
  if (!QFileInfo::exists(file)) file = lexor::resolvePath(QStringLiteral("../lexor.hlp"));
  if (!QFileInfo::exists(file)) return 0;
  return lexor::opener().open(QFileInfo(file).absoluteFilePath()) ? 1 : 0;
}

// QFile::rename fails when the target name already exists, which gives -1 here.
int vcChangeFileName(std::string_view oldName, std::string_view newName) {
  const QString from = lexor::resolveGbkPath(oldName);
  const QString to = lexor::resolveGbkPath(newName);
  if (from.isEmpty() || to.isEmpty()) return -1;
  return QFile::rename(from, to) ? 0 : -1;
}

// Returns the flags from before the change, so a caller can restore them with setFlags.
int vcNoClose(QWindow* window, int flag) {
  if (!window) return 0;
  const Qt::WindowFlags before = window->flags();
  Qt::WindowFlags f = before;
  if (flag) {
    // The close button only goes away when the hints are customised.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint;
    f &= ~Qt::WindowCloseButtonHint;
  } else {
    f |= Qt::WindowCloseButtonHint;
  }
  window->setFlags(f);
  return static_cast<int>(before.toInt());
}

// A zero or negative time returns at once.
void vcSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Resets the enumeration that vcFindFirstClient fills and vcFindNextClient walks.
void vcCloseFindHandle() {
  BaseState& s = engine().base;
  s.m_findOpen = false;
  s.m_findNames.clear();
  s.m_findNext = 0;
}

// The window is kept on top without taking focus, moved to the corner and sized to 400 by 100.
void vcSetTopMostWnd(QWindow* window) {
  if (!window) return;
  window->setFlags(window->flags() | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  // The outer frame goes to the corner, as the system places a window.
  window->setFramePosition(QPoint(0, 0));
  window->resize(400, 100);
}

// Both values are 0 without a GUI application or a primary screen.
void vcGetScreenExtent(int& width, int& height) {
  QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  width = screen ? screen->geometry().width() : 0;
  height = screen ? screen->geometry().height() : 0;
}

// Day number 2 is 1 January 1900, and numbers below 2 give -1. For example, 61 leaves d = 59; 1900
// is not a leap year, so 31 days for January and 28 for February leave 0, giving 1 March 1900.
// Returns the day of the month.
int vcCountDate(int dayNumber, int& year, int& month, int& day) {
  if (dayNumber < 2) return -1;
  auto leap = [](int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); };
  std::int64_t d = static_cast<std::int64_t>(dayNumber) - 2;
  int y = 1900;
  // Whole 400-year cycles first (each has the same days), so that large day
  // numbers stay quick.
  constexpr int kCycle = 146097;
  y += static_cast<int>(d / kCycle) * 400;
  d %= kCycle;
  while (d >= (leap(y) ? 366 : 365)) d -= leap(y++) ? 366 : 365;
  static constexpr int kMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = 0;
  // December is never tested: whatever is left after November is under 31 days.
  for (; m < 11; ++m) {
    int len = kMonth[m] + (m == 1 && leap(y) ? 1 : 0);
    if (d < len) break;
    d -= len;
  }
  year = y;
  month = m + 1;
  day = static_cast<int>(d) + 1;
  return day;
}

// Returns the position of the last ';', 0 when there is none or it is the first byte, and -1 for
// empty text.
int vcFindLastConlum(std::string_view text) {
  if (text.empty()) return -1;
  std::size_t p = text.rfind(';');
  return (p == std::string_view::npos || p == 0) ? 0 : static_cast<int>(p);
}

// A CRLF separator goes in only between non-empty text that does not already end a line; returns
// the new length.
int vcMergeString(std::string& text1, std::string_view text2) {
  if (!text1.empty() && text1.back() != '\n') text1 += "\r\n";
  text1.append(text2);
  return static_cast<int>(text1.size());
}

// The name is the part after the last slash or backslash, or the whole path when there is none.
int vcGetUserNameFromPath(std::string_view path, std::string& name) {
  std::size_t sep = path.find_last_of("\\/");
  name = std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
  return static_cast<int>(lexor::gbkCharCount(name));
}

// Empty text counts as all digits and gives 1.
int vcIsAllDigit(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return 1;
}

// Each call restarts the enumeration with the folders matching *.ile, then hands out the first of
// them.
int vcFindFirstClient(std::string& name) {
  BaseState& s = engine().base;
  vcCloseFindHandle();
  s.m_findNames = lexor::findEntries(QStringLiteral("*.ile"), lexor::EntryKind::Dirs);
  s.m_findOpen = true;
  return vcFindNextClient(name);
}

// Returns 0, leaving name untouched, when no enumeration is open or all names are used.
int vcFindNextClient(std::string& name) {
  BaseState& s = engine().base;
  if (!s.m_findOpen || s.m_findNext >= s.m_findNames.size()) return 0;
  name = lexor::toGbk(QFileInfo(s.m_findNames[s.m_findNext++]).fileName());
  return 1;
}

// When neither folder holds the program, the bare name goes to the process service. Returns 33 on
// start and 2 on failure.
int vcStartMivo() {
  // The system's own search order: the program's folder, the current folder,
  // then the search path (left to the process service).
  const QString exe = QStringLiteral("mivo2001.exe");
  QString program = exe;
  for (const QString& dir : {lexor::programFolder(), QDir::currentPath()}) {
    QString p = lexor::resolvePath(QDir(dir).filePath(exe));
    if (QFileInfo(p).isFile()) {
      program = p;
      break;
    }
  }
  return lexor::processes().start(program, {}, QDir::currentPath()) ? 33 : 2;
}

// These four forward unchanged to the common library.
int vcIfFileExist(std::string_view path) { return ktcomm::vcIfFileExist(path); }
int vcIsExpress(std::string_view text) { return ktcomm::vcIsExpress(text); }
void vcSortUINT(std::span<std::uint32_t> values) { ktcomm::vcSortUINT(values); }
int vcRemoveSameUINT(std::span<std::uint32_t> values) { return ktcomm::vcRemoveSameUINT(values); }

}  // namespace corvex
