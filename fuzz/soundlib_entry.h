#pragma once
// One input read as the pronunciation sound library: two bytes give the
// index's length, the index (52-byte records) follows and the rest is sample
// file w0.sd; w1.sd holds the whole input. Words are looked up by the names
// the index holds and by a few others. Shared by the fuzz program and the
// engine's seeded test.
#include "engine/soundlib.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "fuzz/fuzz_common.h"

#include <QDir>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

inline bool readSoundLibrary(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t n = size < 2 ? 0 : std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::string_view index = text.substr(std::min<std::size_t>(2, size), n);
  const std::string_view samples = text.substr(std::min<std::size_t>(2, size) + n);
  QDir().mkpath(QStringLiteral("../disc/wdpron2"));
  writeInput("../dictlib/sound2003.idx", index);
  writeInput("../disc/wdpron2/w0.sd", samples);
  writeInput("../disc/wdpron2/w1.sd", text);
  resetEngine();
  engine().sound.soundDrive = QDir(QStringLiteral("../disc")).absolutePath();
  // The program folder, the second place of sample files, is the fuzz folder too.
  const QByteArray oldHome = qgetenv("LEXOR_HOME");
  qputenv("LEXOR_HOME", QFile::encodeName(QDir(QStringLiteral("..")).absolutePath()));

  std::vector<std::string> words = {"a", "apple", "zzz", std::string(45, 'w'), ""};
  for (std::size_t at = 0; at + kSoundRecordSize <= index.size() && words.size() < 14; at += kSoundRecordSize) {
    const auto rec = decodeSoundRecord(index.substr(at, kSoundRecordSize));
    LEXOR_FUZZ_EXPECT(rec && rec->word.size() <= static_cast<std::size_t>(kSoundWordField));
    if (!rec) break;
    LEXOR_FUZZ_EXPECT(decodeSoundRecord(encodeSoundRecord(*rec))->offset == rec->offset);
    words.push_back(rec->word);
  }
  LEXOR_FUZZ_EXPECT(vcOpenPron("..\\dictlib\\sound2003.idx") == 0);
  for (const std::string& w : words) {
    const WordSamples got = readWordSamples(w);
    LEXOR_FUZZ_EXPECT(got.error == SampleError::None ? got.samples.size() <= size : got.samples.empty());
    const auto rec = lookUpSound(w);
    LEXOR_FUZZ_EXPECT(!rec || rec->word.size() <= static_cast<std::size_t>(kSoundWordField));
    LEXOR_FUZZ_EXPECT((got.error == SampleError::NotInIndex) == !rec);
    vcSetVisualWaveDataStandard(w);
    for (std::int32_t level : standardWaveLevels()) LEXOR_FUZZ_EXPECT(level >= 0 && level <= 128);
  }
  vcClosePron();
  LEXOR_FUZZ_EXPECT(!lookUpSound("apple"));
  resetEngine();
  if (oldHome.isNull())
    qunsetenv("LEXOR_HOME");
  else
    qputenv("LEXOR_HOME", oldHome);
  return limits.ok();
}

inline std::span<const std::string> soundLibrarySeeds() {
  static const std::vector<std::string> seeds = [] {
    std::string index;
    std::uint32_t at = 0;
    for (const char* w : {"Apple", "be", "cat", "zoo"}) {
      index += encodeSoundRecord({w, at, 40, std::string_view(w) == "zoo" ? 1u : 0u});
      at += 40;
    }
    std::string sd;
    for (int i = 0; i < 160; ++i) sd.push_back(static_cast<char>(128 + (i % 20) - 10));
    const std::string head{static_cast<char>(index.size() & 0xFF), static_cast<char>(index.size() >> 8)};
    return std::vector<std::string>{head + index + sd, head + index.substr(0, 52) + sd.substr(0, 20)};
  }();
  return seeds;
}
inline std::vector<std::uint8_t> makeSoundLibraryInput(std::mt19937& rng) {
  return mutateSeed(rng, soundLibrarySeeds(), std::string_view("\0\x80\xff\x01", 4));
}

}  // namespace corvex::fuzz
