#pragma once
// Factories of the default (non-window) implementations of the services.
#include "services.h"

#include <QString>
#include <memory>

namespace lexor {

std::shared_ptr<ISoundOut> makeNullSoundOut();
std::shared_ptr<IMicrophone> makeNullMicrophone();
// Dialogs without a window system: every dialog is rejected, every choice empty.
std::shared_ptr<IDialogs> makeNonInteractiveDialogs();
// INI files under $XDG_CONFIG_HOME/lexor2003/ (see settingsstore.h).
std::shared_ptr<ISettings> makeSystemSettings();
std::shared_ptr<IProcesses> makeSystemProcesses();
std::shared_ptr<IOpener> makeSystemOpener();
// espeak-ng; reports unavailable when the library cannot start.
std::shared_ptr<ISpeech> makeSystemSpeech();

}  // namespace lexor
