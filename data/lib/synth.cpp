#include "data/lib/synth.h"

#include "data/lib/phonetic.h"
#include "data/lib/samples.h"
#include "platform/speech.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <espeak-ng/speak_lib.h>

#include <charconv>
#include <memory>

namespace databuild {

namespace {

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

std::string lowerCase(std::string_view word) {
  std::string w(word);
  for (char& c : w)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return w;
}

QString recordForm(const std::string& synthesiserIpa) {
  return recordIpa(dictionaryIpa(QString::fromStdString(synthesiserIpa)));
}

}  // namespace

bool selectWordVoice() {
  return espeak_SetVoiceByName(kWordVoice) == EE_OK && currentVoiceLanguage() == kWordVoiceLanguage;
}

std::string currentVoiceLanguage() {
  const espeak_VOICE* v = espeak_GetCurrentVoice();
  // The languages are a list of a priority byte and a name each; the first names the voice's own.
  if (!v || !v->languages || !v->languages[0]) return {};
  return std::string(v->languages + 1);
}

std::string spokenText(const WordToSpeak& w) {
  const std::string lower = lowerCase(w.word);
  if (lower == w.word || w.phonetic.empty()) return w.word;
  const std::string asWritten = ipaOf(w.word), inLowerCase = ipaOf(lower);
  if (asWritten == inLowerCase) return w.word;
  const QString phonetic = QString::fromStdString(w.phonetic);
  return pronunciationDistance(recordForm(inLowerCase), phonetic) < pronunciationDistance(recordForm(asWritten), phonetic)
             ? lower
             : w.word;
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
  if (voiceLanguage) *voiceLanguage = currentVoiceLanguage();

  auto file = std::make_unique<QFile>(samplePath);
  std::uint64_t fileBytes = 0;
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("cannot write %1").arg(samplePath);
    return false;
  }
  std::vector<std::int16_t> pcm;
  for (const WordToSpeak& w : words) {
    if (w.transcribeOnly) {
      voiced.push_back({w.word, 0, static_cast<std::uint32_t>(fileBytes), 0, ipaOf(w.word)});
      continue;
    }
    const std::string text = spokenText(w);
    const lexor::Pcm spoken = speech.synthesize(QString::fromStdString(text));
    if (spoken.bitsPerSample != 16 || spoken.channels != 1 || spoken.data.size() < 2) continue;
    pcm.resize(spoken.data.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<std::int16_t>(spoken.data[2 * i] | (spoken.data[2 * i + 1] << 8));
    std::vector<std::uint8_t> s = librarySamples(pcm, spoken.sampleRate);
    if (s.empty()) continue;
    if (fileBytes + s.size() > 0xFFFFFFFFull) {
      if (error) *error = QStringLiteral("%1 grew past 4 GiB").arg(samplePath);
      return false;
    }
    if (file->write(reinterpret_cast<const char*>(s.data()), static_cast<qint64>(s.size())) !=
        static_cast<qint64>(s.size())) {
      if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
      return false;
    }
    // The pronunciation of what was spoken, so that a phonetic taken from it matches the sound.
    voiced.push_back({w.word, 0, static_cast<std::uint32_t>(fileBytes), static_cast<std::uint32_t>(s.size()), ipaOf(text)});
    fileBytes += s.size();
  }
  if (!file->flush()) {
    if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
    return false;
  }
  file->close();
  return true;
}

std::string formatVoiced(const std::vector<VoicedWord>& voiced) {
  std::string out;
  for (const VoicedWord& v : voiced)
    out += v.word + '\t' + std::to_string(v.worker) + '\t' + std::to_string(v.offset) + '\t' +
           std::to_string(v.count) + '\t' + v.ipa + '\n';
  return out;
}

bool parseVoiced(std::string_view text, std::vector<VoicedWord>& voiced) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty()) continue;
    std::string_view f[5];
    for (int i = 0; i < 4; ++i) {
      std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) return false;
      f[i] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    f[4] = line;
    bool ok = !f[0].empty();
    VoicedWord v{std::string(f[0]), toU32(f[1], ok), toU32(f[2], ok), toU32(f[3], ok), std::string(f[4])};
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
  workers = std::max(1, std::min<int>(workers, static_cast<int>(std::max<std::size_t>(words.size(), 1))));
  std::vector<std::unique_ptr<QProcess>> procs;
  QStringList results;
  for (int k = 0; k < workers; ++k) {
    std::string list;
    for (std::size_t i = static_cast<std::size_t>(k); i < words.size(); i += static_cast<std::size_t>(workers))
      list += words[i].word + '\t' + words[i].phonetic + (words[i].transcribeOnly ? "\tipa\n" : "\n");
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
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(program, {QStringLiteral("--speak"), listPath, samplePath(scratchFolder, static_cast<std::uint32_t>(k)),
                       resultPath});
    procs.push_back(std::move(p));
    results << resultPath;
  }
  bool ok = true;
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
    for (VoicedWord& v : part) v.worker = static_cast<std::uint32_t>(k);
  }
  // Back into the order of `words`: worker k had words k, k + workers, ...;
  // a word without sound is missing from its worker's list.
  std::vector<std::size_t> next(parts.size(), 0);
  for (std::size_t i = 0; i < words.size(); ++i) {
    auto& part = parts[i % parts.size()];
    std::size_t& n = next[i % parts.size()];
    if (n < part.size() && part[n].word == words[i].word) voiced.push_back(part[n++]);
  }
  return true;
}

int speakWorkerMain(const QStringList& args) {
  if (args.size() != 3) return 2;
  QFile lf(args[0]);
  if (!lf.open(QIODevice::ReadOnly)) return 3;
  std::vector<WordToSpeak> words;
  for (const QByteArray& line : lf.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    // word <TAB> phonetic [<TAB> "ipa" for a word only to transcribe]
    const QList<QByteArray> fields = line.split('\t');
    words.push_back({fields[0].toStdString(), fields.size() > 1 ? fields[1].toStdString() : std::string(),
                     fields.size() > 2 && fields[2] == "ipa"});
  }
  std::vector<VoicedWord> voiced;
  std::string language;
  QString error;
  if (!speakWords(words, args[1], voiced, &language, &error)) {
    fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const std::string text = language + '\n' + formatVoiced(voiced);
  QFile rf(args[2]);
  if (!rf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      rf.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return 4;
  return 0;
}

}  // namespace databuild
