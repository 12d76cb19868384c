#pragma once
// The one export of spoken words that page learning, the review window and
// the root window share: the option dialog RecordOpForm, then a CD-audio
// wave file (or numbered files of a group size) or MP3 file(s) of the words.
// The opener has checked that the recorded sounds are there, set the range
// (WordListSource, PageFirstPos, RangeWordCount, WordList) and RecordToCd.
#include <QString>
#include <cstdint>
#include <span>

namespace lexmain {

inline constexpr char kRecordFailed[] = "录音文件生成错误。";
inline constexpr char kMp3Done[] = "mp3录音文件制作完毕。";
// The completion text of the CD-audio export; page learning's names "the
// file just made".
extern const char kCdDone[];
extern const char kCdDonePage[];

// Writes the CD wave file(s) base + ".wav" (or base001.wav ...). True when
// the engine wrote them.
bool exportCdWave(const QString& base, std::span<const std::int32_t> positions, int perFile);
// Writes base + ".mp3", or base001.mp3 ... for a group size, through
// temporary waves base + "ktmp3" (numbered likewise), which are gone
// afterwards in every case. True when every part was encoded.
bool exportMp3(const QString& base, std::span<const std::int32_t> positions, int perFile);

// The area command "RecordOpForm": the dialog, the files, the message.
void RunSoundExport();

}  // namespace lexmain
