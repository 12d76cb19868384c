#include "cmlexorcommon.h"

#include "lexorglobals.h"
#include "platform/services.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QWidget>

namespace lexmain {

QString GetUserSetting(const QString& key, const QString& def) {
  return lexor::settings().get(QString::fromLatin1(kApp), globals().UserDir, key, def);
}

void SaveUserSetting(const QString& key, const QString& value) {
  lexor::settings().set(QString::fromLatin1(kApp), globals().UserDir, key, value);
}

QString lexor4IniPath() { return QDir(lexor::settingsFolder()).filePath(QStringLiteral("lexor4.ini")); }

bool WriteLexor4Ini(const QString& section, const QString& key, const QString& value) {
  // The same locked, atomic INI writer as the settings store; the file is
  // named after its "application".
  lexor::IniSettings ini(lexor::settingsFolder());
  return ini.set(QStringLiteral("lexor4"), section, key, value);
}

}  // namespace lexmain
