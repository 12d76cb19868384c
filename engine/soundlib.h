#pragma once
// The pronunciation sound library: the sorted index sound2003.idx (52-byte
// records: 40-byte word, offset, byte count, file number) and the raw sample
// files w<N>.sd (8-bit unsigned mono, 11025 samples per second, 128 silence).
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

inline constexpr int kSoundRecordSize = 52;
inline constexpr int kSoundWordField = 40;
inline constexpr int kSoundSampleRate = 11025;
inline constexpr std::uint8_t kSilence = 128;
// A word's voice is a few thousand bytes; an index record that claims more
// than this is treated as a block that cannot be had.
inline constexpr std::uint32_t kMaxWordSamples = 8u << 20;

struct SoundIndexRecord {
  std::string word;
  std::uint32_t offset = 0;
  std::uint32_t count = 0;
  std::uint32_t fileNo = 0;
};

std::string encodeSoundRecord(const SoundIndexRecord& rec);
std::optional<SoundIndexRecord> decodeSoundRecord(std::string_view bytes);

// Looks a word up in the open sound index.
std::optional<SoundIndexRecord> lookUpSound(std::string_view word);

enum class SampleError { None, NotInIndex, NoSampleFile, TooLarge, ShortRead };

struct WordSamples {
  SampleError error = SampleError::None;
  std::vector<std::uint8_t> samples;
};

// The sample file of number n: first under the sound disc's folder, then in
// wdpron2 beside the programs. Empty when neither exists.
QString sampleFilePath(std::uint32_t fileNo);

// Reads a word's samples: index record, sample file, one read of its bytes.
WordSamples readWordSamples(std::string_view word);

}  // namespace corvex
