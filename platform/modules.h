#pragma once
// The parts of the platform that pull in large libraries (Qt Multimedia with
// the sound server's client, espeak-ng, LAME) live in small modules of our
// own beside the programs, loaded the first time they are needed: a program
// that never plays, speaks or exports does not pay for linking them.
#include <QString>

namespace lexor {

enum class Module { Sound, Speech, Mp3 };

// The file name of a module ("liblexor_sound.so").
QString moduleFileName(Module m);

// The folder the modules are looked for in: the folder of the platform
// library itself (programs and libraries sit side by side, in a build and
// when installed).
QString moduleFolder();

// Whether the module's file is in its folder (a stat; nothing is loaded).
bool moduleFilePresent(Module m);

// A symbol of the module, loading it on first use (thread-safe; a module
// stays loaded to the end of the process). nullptr when the module cannot be
// loaded or lacks the symbol: callers then behave as without the library
// (no sound card, no speech, no MP3 export).
void* moduleSymbol(Module m, const char* name);

// Tests: look for modules in another folder (empty: back to moduleFolder())
// from the next use on. Modules already loaded stay in the process.
void setModuleFolderForTesting(const QString& folder);
// Whether the module has been loaded in this process.
bool moduleLoadedForTesting(Module m);

}  // namespace lexor
