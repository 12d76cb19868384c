#include "userlogin.h"

#include "cmlexorcommon.h"
#include "engine/vcapi/vcapi.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/ownership.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace lexmain {

QString userNameOfFolder(const QString& folderName) {
  const QString suffix = QString::fromLatin1(kUserSuffix);
  if (!folderName.endsWith(suffix, Qt::CaseInsensitive)) return QString();
  return folderName.left(folderName.size() - suffix.size());
}

QStringList listUserNames() {
  QStringList names;
  std::string entry;
  const QString here = QDir::currentPath();
  for (int r = corvex::vcFindFirstClient(entry); r == 1; r = corvex::vcFindNextClient(entry)) {
    const QString folder = lexor::fromGbk(entry);
    // Another system user's folder (or link) is not offered as a user of this
    // one: it is left out and named.
    const lexor::CheckedFolder checked = lexor::checkUserFolder(here, folder);
    if (!checked.problem.isEmpty()) {
      lexor::reportProblemOnce(QDir(here).filePath(folder), checked.problem);
      continue;
    }
    names << userNameOfFolder(folder);
  }
  return names;
}

QString storedUserName() {
  const QString stored = lexor::settings().get(QString::fromLatin1(kApp), QStringLiteral("User"),
                                               QStringLiteral("name"), QString::fromLatin1(kNoUser));
  return stored == QLatin1String(kNoUser) ? QString() : stored;
}

EnterUser enterUserFolder(const QString& name, QString& userDir, QString* problem) {
  const QString from = QDir::currentPath();
  // Only a folder of this system user's is found (another's under the name
  // is named and passed over); a new one is made under the name as typed.
  const QString existing = findUserFolder(from, name);
  userDir = existing.isEmpty() ? name + QString::fromLatin1(kUserSuffix) : existing;
  int r = 2;
  if (existing.isEmpty()) {
    if (QDir(from).mkdir(userDir)) r = 0;
    else if (!QFileInfo(QDir(from).filePath(userDir)).isSymLink() && !QFileInfo::exists(QDir(from).filePath(userDir)))
      return EnterUser::Refused;
  }
  // What is entered is the folder checked: another user may have put hers
  // there since it was looked for.
  const lexor::CheckedFolder checked = lexor::checkUserFolder(from, userDir);
  if (!checked.problem.isEmpty()) {
    if (problem) *problem = checked.problem;
    return EnterUser::NotOwn;
  }
  if (!lexor::enterCheckedFolder(from, userDir, checked)) return EnterUser::Refused;
  // An upgrade must not write under us, nor we under an upgrade.
  if (!lexkit::markUserFolderInUse(QDir::currentPath())) {
    QDir::setCurrent(from);
    return EnterUser::Upgrading;
  }
  lexor::removeStaleSaveFiles(QDir::currentPath());  // saves killed in an earlier session
  globals().UserDir = userDir;
  SaveUserSetting(QStringLiteral("usingcard"), QStringLiteral("no"));
  if (r == 2) return EnterUser::Existing;
  createNewUserRecords();
  return EnterUser::Created;
}

bool createNewUserRecords() {
  bool ok = corvex::vcCreateCardFile() == 0;
  ok = corvex::vcCreateNoteBook() == 0 && ok;
  // Six root libraries copied from the masters in ..\bdclib\.
  ok = corvex::vcCreateRootDatabase() == 6 && ok;
  return ok;
}

void recordLogin(const QString& name) {
  const QString userDir = globals().UserDir;
  QDir::setCurrent(QStringLiteral(".."));
  lexor::settings().set(QString::fromLatin1(kApp), QStringLiteral("User"), QStringLiteral("name"), name);
  lexor::settings().set(QStringLiteral("lexor2000"), QStringLiteral("User"), QStringLiteral("name"), name);
  WriteLexor4Ini(QStringLiteral("user"), QStringLiteral("name"), name);
  QDir::setCurrent(userDir);
  SaveUserSetting(QStringLiteral("usingcard"), QStringLiteral("no"));
}

void loadBookChoice() {
  LexorGlobals& g = globals();
  const QString classIdx = GetUserSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  const QString bookIdx = GetUserSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  g.CurBookClassIdx = static_cast<std::int32_t>(std::lround(classIdx.trimmed().toDouble()));
  g.CurBookIdx = static_cast<std::int32_t>(std::lround(bookIdx.trimmed().toDouble()));
}

}  // namespace lexmain
