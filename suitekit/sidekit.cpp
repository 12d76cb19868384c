/*
 * Keeps one state block per side program and the steps that fill it. enterProgramFolder sets
 * AppPath and the current folder; enterLoggedInUser then reads the main program's stored user, and
 * finds and enters that user's folder. GetUserSetting reads the section named by UserDir, so it
 * gives per-user values only after that has succeeded. The dictionary paths are relative, so
 * OpenDictionaries depends on the current folder at the time of the call. The remaining window and
 * text helpers do not touch the state block.
 */
#include "suitekit/sidekit.h"

#include "suitekit/rangepanel.h"

#include "common/text.h"
#include "engine/reviewcalendar.h"
#include "engine/vcapi/vc_base_tags.h"
#include "engine/vcapi/vc_cards.h"
#include "platform/names.h"
#include "platform/ownership.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <algorithm>
#include <QDialog>
#include <algorithm>
#include <QFrame>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace lexkit {

// Function-local static: built on the first call and shared by all callers in the process.
SideState& sideState() {
  static SideState state;
  return state;
}

// Entries are scanned in name order, folders, files and hidden ones alike, and compared
// case-insensitively with the validated name plus kUserSuffix. The first match that
// checkUserFolder accepts is returned as spelled on disk; a rejected match is reported once and
// the scan goes on.
QString findUserFolder(const QString& folder, const QString& name) {
  const lexor::NameCheck check = lexor::validateName(name);
  if (!check.ok) return QString();
  const QString wanted = check.name + QString::fromLatin1(kUserSuffix);
  const QStringList entries =
      QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QString& e : entries) {
    if (QString::compare(e, wanted, Qt::CaseInsensitive) != 0) continue;
    // Another system user's folder or link under the name is not this user:
    // it is named and passed over (a folder of his own in another case may follow).
    const lexor::CheckedFolder checked = lexor::checkUserFolder(folder, e);
    if (checked.problem.isEmpty()) return e;
    lexor::reportProblemOnce(QDir(folder).filePath(e), checked.problem);
  }
  return QString();
}

// The name is kept even when no folder is found, so a logged-in user with no folder (name set, dir
// empty) can be told from nobody (both empty).
SideUser findSideUser(const QString& programFolder) {
  SideUser user;
  const QString stored = lexor::settings().get(QString::fromLatin1(kApp), QStringLiteral("User"),
                                               QStringLiteral("name"), QString::fromLatin1(kNoUser));
  if (stored == QLatin1String(kNoUser)) return user;
  user.name = stored;
  const QString dir = findUserFolder(programFolder, stored);
  // Only a folder is a user; a file of that name is not.
  if (!dir.isEmpty() && QFileInfo(QDir(programFolder).filePath(dir)).isDir()) user.dir = dir;
  return user;
}

// On failure UserName stays set and UserDir ends up empty, so later GetUserSetting calls read the
// empty section.
bool enterLoggedInUser(int& wordsPerGroup) {
  SideState& side = sideState();
  const SideUser user = findSideUser(side.AppPath);
  side.UserName = user.name;
  side.UserDir = user.dir;
  if (side.UserDir.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(kMsgNoUser));
    return false;
  }
  // Read once: a later change of content keeps the group size of the start.
  // The folder checked is the folder entered (nothing swapped in between).
  if (!lexor::enterCheckedFolder(side.AppPath, side.UserDir, lexor::checkUserFolder(side.AppPath, side.UserDir))) {
    side.UserDir.clear();
    lexor::messages().show(QString::fromUtf8(kMsgNoUser));
    return false;
  }
  wordsPerGroup = wordsPerGroupOf(GetUserSetting(QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  return true;
}

bool sayProgramFolderProblem(const QString& problem) {
  if (problem.isEmpty()) return false;
  lexor::messages().show(problem, lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
  return true;
}

bool enterProgramFolder() {
  // Separators left at the end are cut, but never the last character, so a root "/" survives.
  QString folder = QDir::cleanPath(lexor::programFolder());
  while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
    folder.chop(1);
  sideState().AppPath = folder;
  return QDir::setCurrent(folder);
}

bool hasBookFolder(const QString& programFolder) {
  // Only folders are listed, so a file named bdclib does not count.
  const QStringList entries = QDir(programFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (QString::compare(e, QStringLiteral("bdclib"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

int openOwnTags(std::string_view book) {
  const int count = corvex::vcOpenBookTagAndReturnNum(book);
  // Zero and error results pass through unchanged; otherwise, for example, 120 from the engine
  // with 100 tags in the file gives 100.
  if (count <= 0) return count;
  return std::min(count, corvex::lastTagReconcile().fileCount);
}

QString GetUserSetting(const QString& key, const QString& def) {
  return lexor::settings().get(QString::fromLatin1(kApp), sideState().UserDir, key, def);
}

int settingNumber(const QString& text) { return corvex::reviewcal::intervalNumber(text); }

void KeepEnterHarmless(QDialog& dialog, QPushButton* harmless) {
  // findChildren searches nested widgets too; without clearing auto-default, a button would become
  // the default when it takes the focus.
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  if (harmless) harmless->setDefault(true);
}

void CenterForm(QWidget& window) {
  // With no screen at all, nothing moves. The full geometry is used, taskbar included.
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // A window not yet shown and never given a size takes its layout's size when
  // it shows; centring the default size instead puts it off-centre.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  const QSize size = window.frameGeometry().size();
  // Integer halves: a 401x301 frame on a 1920x1080 screen at the origin goes to (760, 390).
  window.move(area.x() + area.width() / 2 - size.width() / 2, area.y() + area.height() / 2 - size.height() / 2);
}

std::string CutAtNul(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(ktcomm::vcTextLength(text))));
}

void SetProductCaption(QWidget& window) { window.setWindowTitle(QString::fromUtf8(kProductCaption)); }

// A box whose file is missing or unreadable (-1) holds no card the learner can use.
QString cardBoxCaption(int box, int count) { return QStringLiteral("%1-%2").arg(box + 1).arg(std::max(count, 0)); }

void ShowCardBoxCount(QWidget& panel, int box) {
  // The box file is closed right after counting; a failed open's -1 shows as 0, so box 2 reads
  // "3-0".
  const int count = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  const QString caption = cardBoxCaption(box, count);
  // Widgets other than QLabel get a "text" property, which is a dynamic property where the widget
  // declares none.
  if (auto* label = qobject_cast<QLabel*>(&panel)) {
    label->setText(caption);
  } else {
    panel.setProperty("text", caption);
  }
}

int OpenDictionaries(ktcomm::DictObject& word, ktcomm::ExpDictObject& phrase) {
  ktcomm::vcInitDictObject(word, "dictlib\\mivoec.idx", "dictlib\\mivoec.lib");
  ktcomm::vcInitExpDictObject(phrase, "dictlib\\mivoexp.idx", "dictlib\\mivoexp.lib");
  // When the word dictionary fails, the phrase dictionary is initialised but never opened.
  if (ktcomm::vcCmOpenDict(word) == -1) return -1;
  return ktcomm::vcCmOpenExpDict(phrase) == -1 ? -1 : 0;
}

void CloseDictionaries(ktcomm::DictObject& word, ktcomm::ExpDictObject& phrase) {
  ktcomm::vcCmCloseDict(word);
  ktcomm::vcCmCloseExpDict(phrase);
}

int OpenDictionaries() { return OpenDictionaries(sideState().WordDict, sideState().PhraseDict); }
void CloseDictionaries() { CloseDictionaries(sideState().WordDict, sideState().PhraseDict); }

QFrame* MakeTextPicture(QWidget* parent, const QString& name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setAutoFillBackground(true);
  // Without autoFill, the white Window colour of the palette would not be painted.
  QPalette white = frame->palette();
  white.setColor(QPalette::Window, Qt::white);
  frame->setPalette(white);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return frame;
}

}  // namespace lexkit
