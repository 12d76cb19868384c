// Placeholder factories until the real services land; replaced by
// settingsstore.cpp, processes.cpp, opener.cpp and speech.cpp.
#include "defaults.h"

namespace lexor {
std::shared_ptr<ISettings> makeSystemSettings() { return nullptr; }
std::shared_ptr<IProcesses> makeSystemProcesses() { return nullptr; }
std::shared_ptr<IOpener> makeSystemOpener() { return nullptr; }
std::shared_ptr<ISpeech> makeSystemSpeech() { return nullptr; }
}  // namespace lexor
