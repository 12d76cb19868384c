#pragma once
// Per-user settings, the product caption and lexor4.ini.
#include "suitekit/sidekit.h"

#include <QString>

class QWidget;

namespace lexmain {

using lexkit::kApp;
using lexkit::kProductCaption;

// Key of application "lexor2003", section UserDir; the default when missing.
QString GetUserSetting(const QString& key, const QString& def);
void SaveUserSetting(const QString& key, const QString& value);
// "澄心记 2003".
using lexkit::SetProductCaption;

// lexor4.ini, written for programs outside the suite, in the suite's config
// folder beside the settings files. Nothing of the suite reads it.
QString lexor4IniPath();
bool WriteLexor4Ini(const QString& section, const QString& key, const QString& value);

}  // namespace lexmain
