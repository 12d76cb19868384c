#include "common/speech.h"

#include "platform/codepage.h"
#include "platform/services.h"

namespace ktcomm {
namespace {
// Set when the sound service took our last speech; closing synthesis stops
// playback only then, so a program that never spoke keeps its sounds.
bool g_speechPlaying = false;
}  // namespace

int vcInitTts() { return lexor::speech().available() ? 1 : 0; }

void vcTtsSpeak(std::string_view text) {
  const std::size_t z = text.find('\0');
  if (z != std::string_view::npos) text = text.substr(0, z);
  const QString t = lexor::fromGbk(text).trimmed();
  if (t.isEmpty() || !lexor::speech().available()) return;
  const lexor::Pcm pcm = lexor::speech().synthesize(t);
  if (pcm.data.empty()) return;
  g_speechPlaying = lexor::soundOut().play(pcm);
}

void vcCloseTts() {
  if (g_speechPlaying && lexor::soundOut().isPlaying()) lexor::soundOut().stop();
  g_speechPlaying = false;
}

}  // namespace ktcomm
