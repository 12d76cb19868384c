#pragma once
// The pronunciation library: every word spoken by espeak-ng and stored as
// 8-bit samples at 11025 per second. The synthesiser keeps global state and
// is not safe across threads, so the work is split over worker processes,
// each speaking its share of the words into a scratch file of its own; the
// builder then hands the voices, in word order, to the engine's sound library writer.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace databuild {

// The voice the words are spoken in: espeak-ng's British English of Received
// Pronunciation, the accent of the phonetics the records show (its plain
// British voice "en" has the northern short a: after, bath, dance).
inline constexpr const char* kWordVoice = "en-GB-x-rp";
inline constexpr const char* kWordVoiceLanguage = "en-gb-x-rp";

// A word to speak: as the book writes it, with its entry's phonetic as the
// source writes it (UTF-8, may be empty) and the entry's word. The worker
// works out the phonetic the record will show (recordPronunciation, from the
// same reading of the spelling as the books) and speaks that phonetic where
// the voice reads the spelling otherwise. A word only to transcribe gets its
// pronunciation in IPA and no sound.
struct WordToSpeak {
  std::string word;
  std::string source;      // the source's phonetic column, as written
  bool transcribeOnly = false;
  std::string sourceWord;  // the entry's word (the record's phonetic is judged for it); empty: word
};

// One word's voice in a worker's scratch file (count 0 for a word only transcribed).
struct VoicedWord {
  std::string word;          // as given (ASCII)
  std::uint32_t worker = 0;  // whose scratch file holds it
  std::uint32_t offset = 0;
  std::uint32_t count = 0;
  std::string ipa;           // the synthesiser's British reading of the spelling, IPA (UTF-8)
  std::string spoken;        // what it spoke, transcribed back by the synthesiser (IPA); empty when silent
  bool fromPhonetic = false; // spoken from the record's phonetic, the reading being another
};

// The worker's side: speaks `words` in order with the British voice and
// appends their samples to the file samplePath; then gives each word's
// pronunciation in IPA as that voice has it (the books use it where the
// source has none or one that cannot be read). Words the synthesiser gives no
// sound for are left out. *voiceLanguage gets the language of the voice that
// spoke. False with a message when the synthesiser cannot start, has no
// British voice or the file cannot be written.
bool speakWords(const std::vector<WordToSpeak>& words, const QString& samplePath, std::vector<VoicedWord>& voiced,
                std::string* voiceLanguage, QString* error);

// Selects the British voice; false when the synthesiser has none.
bool selectWordVoice();
// The language of the synthesiser's current voice ("en-gb"), empty when none.
std::string currentVoiceLanguage();

// The input the synthesiser speaks for a word: the word as written where the
// voice's reading of it (`reading`, IPA) agrees with the record's phonetic
// `shownIpa` (records' notation; empty: none shown), else that phonetic as
// phoneme input "[[...]]". *fromPhonetic tells which.
std::string speechInput(const std::string& text, std::string_view reading, const QString& shownIpa,
                        bool* fromPhonetic);

// Worker results travel as text lines
// "word<TAB>worker<TAB>offset<TAB>count<TAB>ipa<TAB>spoken<TAB>from phonetic (0/1)".
std::string formatVoiced(const std::vector<VoicedWord>& voiced);
bool parseVoiced(std::string_view text, std::vector<VoicedWord>& voiced);

// The parent's side: runs `workers` copies of `program` with the arguments
// "--speak <word list> <sample file> <result file>", hands each every
// workers-th word and gathers their results, in the order of `words`, into
// `voiced`; the samples lie in scratchFolder/voice<k>.raw (see samplePath).
// *voiceLanguage gets the language the workers spoke in. False with a message
// when a worker fails or one spoke with another voice than kWordVoiceLanguage.
bool speakInParallel(const QString& program, const std::vector<WordToSpeak>& words, int workers,
                     const QString& scratchFolder, std::vector<VoicedWord>& voiced, std::string* voiceLanguage,
                     QString* error);
QString samplePath(const QString& scratchFolder, std::uint32_t worker);

// Entry point of a worker process (the arguments after "--speak"); the
// process's exit code.
int speakWorkerMain(const QStringList& args);

}  // namespace databuild
