// The short effect sounds of the drills and games: wave files in sound/
// beside the programs.
#include "engine/sound_internal.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/soundformat.h"

#include <QDir>

namespace corvex {
namespace {

enum class Wait { No, ToEnd };
enum class WhenMissing { Silent, DefaultTone };

void playEffect(const char* fileName, Wait wait, WhenMissing missing) {
  if (engine().sound.waveOutDeviceCount == 0) return;
  const QString path =
      lexor::resolvePath(QDir(lexor::programFolder()).filePath(QStringLiteral("sound/") + QLatin1String(fileName)));
  std::optional<lexor::Pcm> pcm;
  if (lexor::ReadResult file = lexor::readFile(path, 16u << 20)) pcm = lexor::decodeWave(file.data);
  if (!pcm) {
    if (missing == WhenMissing::Silent) return;
    pcm = defaultTone();
  }
  // While a word plays its wait already runs the event loop; an effect
  // started from there plays over the word and does not wait again.
  if (wait == Wait::ToEnd && !engine().sound.soundPlaying) {
    playToEnd(*pcm);
    return;
  }
  lexor::soundOut().play(*pcm);
}

}  // namespace

void vcRightSound() { playEffect("right.wav", Wait::ToEnd, WhenMissing::Silent); }
void vcWrongSound() { playEffect("Wrong.wav", Wait::No, WhenMissing::Silent); }
void vcFireSound() { playEffect("fire.wav", Wait::No, WhenMissing::Silent); }
void vcExplodeSound() { playEffect("Explode.wav", Wait::No, WhenMissing::Silent); }
void vcMissSound() { playEffect("Miss.wav", Wait::No, WhenMissing::DefaultTone); }
void vcOrderSound() { playEffect("Order.wav", Wait::No, WhenMissing::Silent); }

}  // namespace corvex
