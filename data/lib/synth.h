#pragma once
// The pronunciation library: every word spoken by espeak-ng and stored as
// 8-bit samples at 11025 per second. The synthesiser keeps global state and
// is not safe across threads, so the work is split over worker processes,
// each speaking its share of the words into sample files of its own.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace databuild {

// One word's voice in a sample file.
struct VoicedWord {
  std::string word;  // as given (ASCII)
  std::uint32_t fileNo = 0;
  std::uint32_t offset = 0;
  std::uint32_t count = 0;
};

// The worker's side: speaks `words` in order and appends their samples to
// sample files "w<N>.sd" in `folder`, starting with number firstFileNo and
// going on to firstFileNo + fileNoStep, + 2 x fileNoStep ... whenever a file
// would pass maxFileBytes. Words the synthesiser gives no sound for are left
// out. False with a message when the synthesiser cannot start or a file
// cannot be written.
bool speakWords(const std::vector<std::string>& words, const QString& folder, std::uint32_t firstFileNo,
                std::uint32_t fileNoStep, std::uint64_t maxFileBytes, std::vector<VoicedWord>& voiced,
                QString* error);

// Worker results travel as text lines "word<TAB>file<TAB>offset<TAB>count".
std::string formatVoiced(const std::vector<VoicedWord>& voiced);
bool parseVoiced(std::string_view text, std::vector<VoicedWord>& voiced);

// The parent's side: runs `workers` copies of `program` with the arguments
// "--speak <word list> <folder> <first file number> <step> <result file>",
// hands each every workers-th word and gathers their results. False with a
// message when a worker fails.
bool speakInParallel(const QString& program, const std::vector<std::string>& words, const QString& folder,
                     int workers, const QString& scratchFolder, std::vector<VoicedWord>& voiced, QString* error);

// Entry point of a worker process (the arguments after "--speak"); the
// process's exit code.
int speakWorkerMain(const QStringList& args);

inline constexpr std::uint64_t kMaxSampleFileBytes = 16u << 20;

}  // namespace databuild
