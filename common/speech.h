#pragma once
// Speech synthesis of English text, played through the sound service.
#include <string_view>

namespace ktcomm {

// Starts speech synthesis: 1 when the speech service can speak, else 0.
int vcInitTts();
// Speaks the text (GBK, up to its first zero byte) without waiting for the
// end. Blank text is not spoken. Speaks also without vcInitTts, so a program
// that never starts synthesis explicitly is not silent.
void vcTtsSpeak(std::string_view text);
// Shuts synthesis down: when this library spoke last and the sound service is
// still playing, playback is stopped.
void vcCloseTts();

}  // namespace ktcomm
