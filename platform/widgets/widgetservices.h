#pragma once
// Installs the window-based services (message boxes, modal dialogs, file and
// font choice). Programs call this once after creating QApplication.
namespace lexor {
void installWidgetServices();
}
