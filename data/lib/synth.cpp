/*
 * Speaks words with espeak-ng across worker processes and records where each word's samples lie.
 * On the parent side, speakInParallel writes each worker a word list, dealt round-robin, and runs
 * `program --speak` for each. It then waits for all of them, checks that each result's first line
 * names kWordVoiceLanguage, parses the results and merges them back into word order. On the worker
 * side, speakWorkerMain reads its list and calls speakWords, which selects the voice and, for each
 * word, works out the voice's reading and the record's phonetic. speechInput then picks spelling
 * or phoneme input, and speakWords synthesises it, converts it and appends it to the worker's
 * sample file, keeping offset and count. The voice choice and the phoneme trace act on the
 * synthesiser library's process-wide state.
 */
#include "data/lib/synth.h"

#include "data/lib/bookwrite.h"
#include "data/lib/phonemes.h"
#include "data/lib/phonetic.h"
#include "data/lib/samples.h"
#include "engine/phonetics.h"
#include "platform/speech.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

namespace databuild {

namespace {

// The shared `ok` only ever turns false: an empty field, a non-digit, trailing characters or
// overflow each clear it, so one check after several calls covers them all.
std::uint32_t toU32(std::string_view s, bool& ok) {
  std::uint32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  ok = ok && r.ec == std::errc() && r.ptr == s.data() + s.size();
  return v;
}

// The pronunciation of a word in IPA by the current voice; the synthesiser
// hands it out clause by clause.
std::string ipaOf(const std::string& word) {
  std::string out;
  // espeak_TextToPhonemes moves `p` past the clause it converted and sets it to null at the end of
  // the text; clauses are trimmed and joined by single blanks.
  const void* p = word.c_str();
  while (p) {
    const char* ph = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (!ph) break;
    std::string_view part(ph);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\n')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.remove_suffix(1);
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

// The synthesiser's phoneme trace: what it speaks, in IPA, a line per
// clause. Kept in a scratch file of the worker and read after each word.
class PhonemeTrace {
 public:
  // If no temporary file can be made, tracing stays off and taken() returns an empty string.
  PhonemeTrace() : m_file(std::tmpfile()) {
    if (m_file) espeak_SetPhonemeTrace(espeakPHONEMES_IPA, m_file);
  }
  ~PhonemeTrace() {
    // The trace is detached before the file is closed, so the synthesiser never keeps a pointer to
    // a closed stream.
    espeak_SetPhonemeTrace(0, nullptr);
    if (m_file) std::fclose(m_file);
  }
  PhonemeTrace(const PhonemeTrace&) = delete;
  PhonemeTrace& operator=(const PhonemeTrace&) = delete;

  // Must be called just before a synthesis: it marks the end of what was traced so far.
  void start() {
    if (!m_file) return;
    std::fflush(m_file);
    m_from = std::ftell(m_file);
  }
  // What was traced since start(), its lines joined by blanks.
  std::string taken() {
    if (!m_file) return {};
    std::fflush(m_file);
    const long end = std::ftell(m_file);
    // After reading the span since start(), the position returns to `end`, so later trace output
    // keeps appending; "a b\n\nc\n" comes out as "a b c".
    std::string text(static_cast<std::size_t>(std::max(0L, end - m_from)), '\0');
    std::fseek(m_file, m_from, SEEK_SET);
    const std::size_t got = std::fread(text.data(), 1, text.size(), m_file);
    text.resize(got);
    std::fseek(m_file, end, SEEK_SET);
    std::string out;
    for (char c : text) {
      if (c == '\n' || c == '\r') c = ' ';
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

 private:
  std::FILE* m_file;
  long m_from = 0;
};

std::string foldWordCase(std::string_view word) {
  std::string w(word);
  for (char& c : w)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return w;
}

}  // namespace

std::string speechInput(const std::string& text, std::string_view reading, const QString& shownIpa,
                        bool* fromPhonetic) {
  // Cleared first, so the spelled-input return below leaves it false.
  if (fromPhonetic) *fromPhonetic = false;
  const QString read = spokenInRecordNotation(QString::fromUtf8(reading.data(), static_cast<qsizetype>(reading.size())));
  // A reading without its stress mark (ours, upbringing) says nothing of the
  // stress the voice will give: the phonetic's is spoken.
  const bool stressUnknown = shownIpa.contains(u'ˈ') && !read.contains(u'ˈ');
  if (shownIpa.trimmed().isEmpty() || (sameSounds(shownIpa, read) && !stressUnknown)) return text;
  if (fromPhonetic) *fromPhonetic = true;
  // Phoneme input is wrapped in [[ ]]; speakWords passes it to synthesizePhonemes instead of
  // synthesize.
  return "[[" + espeakPhonemes(shownIpa).toStdString() + "]]";
}

bool selectWordVoice() {
  // Both conditions must hold: a voice that is set but reports another language counts as missing.
  return espeak_SetVoiceByName(kWordVoice) == EE_OK && currentVoiceLanguage() == kWordVoiceLanguage;
}

std::string currentVoiceLanguage() {
  const espeak_VOICE* v = espeak_GetCurrentVoice();
  // The languages are a list of a priority byte and a name each; the first names the voice's own.
  if (!v || !v->languages || !v->languages[0]) return {};
  return std::string(v->languages + 1);
}

bool speakWords(const std::vector<WordToSpeak>& words, const QString& samplePath, std::vector<VoicedWord>& voiced,
                std::string* voiceLanguage, QString* error) {
  // The programs' own synthesiser module; the British voice is selected
  // here, in the espeak-ng library the module runs on.
  lexor::EspeakSpeech speech;
  if (!speech.available()) {
    if (error) *error = QStringLiteral("espeak-ng cannot start (is espeak-ng-data installed?)");
    return false;
  }
  if (!selectWordVoice()) {
    if (error) *error = QStringLiteral("espeak-ng has no British English voice \"%1\"").arg(QLatin1StringView(kWordVoice));
    return false;
  }
  // Reported after the voice was set, so the parent can check which voice spoke.
  if (voiceLanguage) *voiceLanguage = currentVoiceLanguage();

  auto file = std::make_unique<QFile>(samplePath);
  std::uint64_t fileBytes = 0;
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("cannot write %1").arg(samplePath);
    return false;
  }
  std::vector<std::int16_t> pcm;
  PhonemeTrace trace;
  for (const WordToSpeak& w : words) {
    if (w.transcribeOnly) {
      // A word only to transcribe gets count 0 at the current file end and its IPA reading;
      // nothing is written for it.
      voiced.push_back({w.word, 0, static_cast<std::uint32_t>(fileBytes), 0, ipaOf(w.word), {}, false});
      continue;
    }
    const std::string& text = w.word;
    const std::string reading = ipaOf(text);
    // The phonetic the record will show, worked out as the books do from the
    // same reading; where the reading differs, that phonetic is spoken.
    PhoneticStats unused;
    // An empty sourceWord falls back to the word itself.
    const std::string_view entryWord = w.sourceWord.empty() ? std::string_view(w.word) : std::string_view(w.sourceWord);
    // A capitalised entry's word: its lower-case spelling's reading too (Polish, polish).
    const std::string lower = foldWordCase(entryWord);
    // Stays empty when the entry's word is already lower case, so the extra reading is only done
    // for a capitalised entry.
    const std::string otherCase = lower == entryWord ? std::string() : ipaOf(lower);
    const QString shown = corvex::codesToIpa(recordPronunciation(w.source, entryWord, reading, unused, otherCase));
    bool fromPhonetic = false;
    const std::string input = speechInput(text, reading, shown, &fromPhonetic);
    // Started right before synthesis, so taken() holds only this word's trace.
    trace.start();
    const lexor::Pcm spoken = fromPhonetic ? speech.synthesizePhonemes(QString::fromStdString(input))
                                           : speech.synthesize(QString::fromStdString(input));
    const std::string spokenIpa = trace.taken();
    // Output that is not 16-bit mono, or is shorter than one sample, leaves the word out of
    // `voiced`; the parent's merge then skips it.
    if (spoken.bitsPerSample != 16 || spoken.channels != 1 || spoken.data.size() < 2) continue;
    pcm.resize(spoken.data.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(spoken.data[2 * i] | (spoken.data[2 * i + 1] << 8));
    std::vector<std::uint8_t> s = librarySamples(pcm, spoken.sampleRate);
    if (s.empty()) continue;
    // Offsets and counts are 32-bit, so the file must not pass 4 GiB; the check comes before the
    // write, so nothing is half written.
    if (fileBytes + s.size() > 0xFFFFFFFFull) {
      if (error) *error = QStringLiteral("%1 grew past 4 GiB").arg(samplePath);
      return false;
    }
    if (file->write(reinterpret_cast<const char*>(s.data()), static_cast<qint64>(s.size())) !=
        static_cast<qint64>(s.size())) {
      if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
      return false;
    }
    // The offset is the file size before this write; fileBytes grows only after the record is
    // kept.
    voiced.push_back({w.word, 0, static_cast<std::uint32_t>(fileBytes), static_cast<std::uint32_t>(s.size()), reading,
                      spokenIpa, fromPhonetic});
    fileBytes += s.size();
  }
  if (!file->flush()) {
    if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
    return false;
  }
  file->close();
  return true;
}

// Writes one line per word: seven fields separated by tabs, in the order parseVoiced reads them.
std::string formatVoiced(const std::vector<VoicedWord>& voiced) {
  std::string out;
  for (const VoicedWord& v : voiced)
    out += v.word + '\t' + std::to_string(v.worker) + '\t' + std::to_string(v.offset) + '\t' +
           std::to_string(v.count) + '\t' + v.ipa + '\t' + v.spoken + '\t' + (v.fromPhonetic ? "1" : "0") + '\n';
  return out;
}

// Empty lines are skipped. The first six fields end at tabs, and the rest of the line is the
// seventh, which must be "0" or "1". On a bad line it returns false, and earlier lines stay
// appended to `voiced`.
bool parseVoiced(std::string_view text, std::vector<VoicedWord>& voiced) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty()) continue;
    std::string_view f[7];
    for (int i = 0; i < 6; ++i) {
      std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) return false;
      f[i] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    f[6] = line;
    bool ok = !f[0].empty() && (f[6] == "0" || f[6] == "1");
    VoicedWord v{std::string(f[0]), toU32(f[1], ok), toU32(f[2], ok), toU32(f[3], ok), std::string(f[4]),
                 std::string(f[5]), f[6] == "1"};
    if (!ok) return false;
    voiced.push_back(std::move(v));
  }
  return true;
}

QString samplePath(const QString& scratchFolder, std::uint32_t worker) {
  return QDir(scratchFolder).filePath(QStringLiteral("voice%1.raw").arg(worker));
}

bool speakInParallel(const QString& program, const std::vector<WordToSpeak>& words, int workers,
                     const QString& scratchFolder, std::vector<VoicedWord>& voiced, std::string* voiceLanguage,
                     QString* error) {
  // Workers are clamped to between 1 and the number of words: 8 asked for 3 words gives 3, and no
  // words at all gives 1.
  workers = std::max(1, std::min<int>(workers, static_cast<int>(std::max<std::size_t>(words.size(), 1))));
  std::vector<std::unique_ptr<QProcess>> procs;
  QStringList results;
  for (int k = 0; k < workers; ++k) {
    std::string list;
    // A field holds no tab or line break.
    auto field = [](std::string s) {
      for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
      return s;
    };
    // Round-robin: with 3 workers, worker 1 gets words 1, 4, 7 and so on.
    for (std::size_t i = static_cast<std::size_t>(k); i < words.size(); i += static_cast<std::size_t>(workers)) {
      const WordToSpeak& w = words[i];
      list += w.word + '\t' + field(w.source) + '\t' + (w.transcribeOnly ? "ipa" : "") + '\t' + field(w.sourceWord) + '\n';
    }
    const QString listPath = QDir(scratchFolder).filePath(QStringLiteral("speak%1.txt").arg(k));
    const QString resultPath = QDir(scratchFolder).filePath(QStringLiteral("voiced%1.txt").arg(k));
    QFile lf(listPath);
    if (!lf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        lf.write(list.data(), static_cast<qint64>(list.size())) != static_cast<qint64>(list.size())) {
      if (error) *error = QStringLiteral("cannot write %1").arg(listPath);
      return false;
    }
    lf.close();
    auto p = std::make_unique<QProcess>();
    // Forwarded channels let a worker's messages on stderr reach the parent's own output.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(program, {QStringLiteral("--speak"), listPath, samplePath(scratchFolder, static_cast<std::uint32_t>(k)),
                       resultPath});
    procs.push_back(std::move(p));
    results << resultPath;
  }
  bool ok = true;
  // Every worker is waited for even after one fails; the message kept is the last failing
  // worker's.
  for (int k = 0; k < workers; ++k) {
    QProcess& p = *procs[static_cast<std::size_t>(k)];
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      if (error) *error = QStringLiteral("speech worker %1 failed (%2)").arg(k).arg(p.errorString());
      ok = false;
    }
  }
  if (!ok) return false;
  std::vector<std::vector<VoicedWord>> parts(static_cast<std::size_t>(workers));
  for (int k = 0; k < workers; ++k) {
    QFile f(results[k]);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(results[k]);
      return false;
    }
    const QByteArray all = f.readAll();
    std::string_view text(all.constData(), static_cast<std::size_t>(all.size()));
    // The first line names the language of the voice that spoke.
    const std::size_t nl = text.find('\n');
    const std::string_view language = text.substr(0, nl);
    if (nl == std::string_view::npos || language != kWordVoiceLanguage) {
      if (error)
        *error = QStringLiteral("speech worker %1 spoke with the voice \"%2\", not %3")
                     .arg(k)
                     .arg(QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())),
                          QLatin1StringView(kWordVoiceLanguage));
      return false;
    }
    if (voiceLanguage) *voiceLanguage = std::string(language);
    text.remove_prefix(nl + 1);
    auto& part = parts[static_cast<std::size_t>(k)];
    if (!parseVoiced(text, part)) {
      if (error) *error = QStringLiteral("bad worker result %1").arg(results[k]);
      return false;
    }
    // The worker index is set here, from the result's position; the worker itself writes 0.
    for (VoicedWord& v : part) v.worker = static_cast<std::uint32_t>(k);
  }
  // Back into the order of `words`: worker k had words k, k + workers, ...;
  // a word without sound is missing from its worker's list.
  std::vector<std::size_t> next(parts.size(), 0);
  // Words are matched by spelling against each worker's next result. For example, worker 0 had a,
  // c, e and gave no sound for c, so its part is {a, e}; at c the next result is e and nothing is
  // taken, and at e it matches.
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto& part = parts[i % parts.size()];
    std::size_t& n = next[i % parts.size()];
    if (n < part.size() && part[n].word == words[i].word) voiced.push_back(part[n++]);
  }
  return true;
}

int speakWorkerMain(const QStringList& args) {
  // Exit codes: 2 for wrong arguments, 3 for an unreadable list, 1 when speaking fails, 4 when the
  // result cannot be written.
  if (args.size() != 3) return 2;
  QFile lf(args[0]);
  if (!lf.open(QIODevice::ReadOnly)) return 3;
  std::vector<WordToSpeak> words;
  for (const QByteArray& line : lf.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    // word <TAB> source's phonetic <TAB> "ipa" for a word only to transcribe <TAB> entry's word
    const QList<QByteArray> fields = line.split('\t');
    // Missing trailing fields become empty strings, so a short line still yields a word with no
    // phonetic.
    auto at = [&](int k) { return fields.size() > k ? fields[k].toStdString() : std::string(); };
    words.push_back({at(0), at(1), at(2) == "ipa", at(3)});
  }
  std::vector<VoicedWord> voiced;
  std::string language;
  QString error;
  if (!speakWords(words, args[1], voiced, &language, &error)) {
    fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  // The voice's language goes first, as the line speakInParallel checks before parsing the
  // records.
  const std::string text = language + '\n' + formatVoiced(voiced);
  QFile rf(args[2]);
  if (!rf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      rf.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return 4;
  return 0;
}

}  // namespace databuild
