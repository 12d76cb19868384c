#include "userlogin.h"

#include "cmlexorcommon.h"
#include "engine/vcapi/vcapi.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/names.h"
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
  for (int r = corvex::vcFindFirstClient(entry); r == 1; r = corvex::vcFindNextClient(entry))
    names << userNameOfFolder(lexor::fromGbk(entry));
  return names;
}

QString storedUserName() {
  const QString stored = lexor::settings().get(QString::fromLatin1(kApp), QStringLiteral("User"),
                                               QStringLiteral("name"), QString::fromLatin1(kNoUser));
  return stored == QLatin1String(kNoUser) ? QString() : stored;
}

EnterUser enterUserFolder(const QString& name, QString& userDir) {
  const QString existing = findUserFolder(QDir::currentPath(), name);
  userDir = existing.isEmpty() ? name + QString::fromLatin1(kUserSuffix) : existing;
  const int r = corvex::vcMkDir(lexor::toGbk(userDir));
  if (r == 1) return EnterUser::Refused;
  const QString from = QDir::currentPath();
  if (!QDir::setCurrent(userDir)) return EnterUser::Refused;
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
