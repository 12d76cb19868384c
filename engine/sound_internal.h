#pragma once
// Helpers shared by the sound, effect, export and recording functions.
#include "platform/services.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvex {

// Marks a sound as playing for its lifetime, so that a request arriving from
// the event loop while it plays is refused instead of interleaved.
class PlayingFlag {
 public:
  PlayingFlag();
  ~PlayingFlag();
  PlayingFlag(const PlayingFlag&) = delete;
  PlayingFlag& operator=(const PlayingFlag&) = delete;
};

// Plays and waits for the end under PlayingFlag. False when it could not start.
bool playToEnd(const lexor::Pcm& pcm);

// A short tone played where the desktop would play its default sound.
lexor::Pcm defaultTone();


enum class WaveExportKind { Mono8, CdStereo16 };

// The export behind vcGenWordMp3WaveFile / vcGenWordCdWaveFile. wordAt gives
// the text of word i of the list, or nullopt when it cannot be read.
int exportWordWaves(WaveExportKind kind, std::string_view wavePath, int count,
                    const std::function<std::optional<std::string>(int)>& wordAt, int wordsPerFile);

// Name of file k (from 1) of a split export.
QString splitWaveName(const QString& path, int k);

}  // namespace corvex
