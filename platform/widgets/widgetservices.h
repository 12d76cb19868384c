#pragma once
// Installs the window-based services (message boxes, modal dialogs, file and
// font choice). Programs call this once after creating QApplication.
#include <QString>

namespace lexor {
// `applicationTitle` is the caption of every message box that names none (the
// program's own title, never its executable's name). Qt's Chinese texts are
// loaded too, so standard buttons read 是, 否, 确定, 取消.
// Width a message box keeps beside its caption's text: the title bar's icon
// and buttons.
inline constexpr int kCaptionExtra = 120;

void installWidgetServices(const QString& applicationTitle = QString());
// Loads Qt's own Chinese translations from the installed ones (Debian's
// qt6-translations-l10n); false when they are not installed.
bool loadQtTranslations();
}
