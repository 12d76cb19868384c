#pragma once
// The print face: font/Qelktprn.ttf of the program folder (the face
// "QelPhonetic" that print files name) made available to the desktop's other
// programs, so that a word processor opening a print file shows the phonetics.
#include <QString>

namespace corvex {

// The user's font folder: $XDG_DATA_HOME/fonts, or ~/.local/share/fonts.
QString userFontFolder();

enum class FaceInstall { Copied, AlreadyThere, NoSource, Failed };

// Copies font/Qelktprn.ttf of the program folder into the user's font folder
// when it is not there or differs from it (a newer face replaces an older
// one). The copy is written atomically; nothing is shown.
FaceInstall installPrintFace();

}  // namespace corvex
