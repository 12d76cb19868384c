#pragma once
// What the notebook dialogs build alike: a fixed-size dialog, a push button,
// a message box, and the engine's own messages after a notebook operation.
#include "platform/services.h"

#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QPushButton;
class QWidget;

namespace corvex {
struct VcReport;
}

namespace lexmain::notebookui {

// Name, caption, a fixed size and only the title bar's close button.
void fixedDialog(QDialog& d, const QString& name, const QString& caption, int w, int h);
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption, QRect at);
// The OK button is the default one and runs onOk; the cancel button closes.
void okCancel(QDialog& d, QPushButton* ok, QPushButton* cancel, std::function<void()> onOk);

lexor::MsgAnswer say(const QString& text, lexor::MsgButtons buttons = lexor::MsgButtons::Ok,
                     lexor::MsgIcon icon = lexor::MsgIcon::None);
lexor::MsgAnswer say(const char* text, lexor::MsgButtons buttons = lexor::MsgButtons::Ok,
                     lexor::MsgIcon icon = lexor::MsgIcon::None);
// Each message of the engine's report, with its own title.
void showReport(const corvex::VcReport& r);

}  // namespace lexmain::notebookui
