#include "data/lib/synth.h"

#include "data/lib/samples.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <espeak-ng/speak_lib.h>

#include <charconv>
#include <memory>

namespace databuild {

namespace {

std::vector<std::int16_t>* g_collect = nullptr;

int collectSamples(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && g_collect) g_collect->insert(g_collect->end(), wav, wav + count);
  return 0;
}

std::uint32_t toU32(std::string_view s, bool& ok) {
  std::uint32_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  ok = ok && r.ec == std::errc() && r.ptr == s.data() + s.size();
  return v;
}

}  // namespace

bool speakWords(const std::vector<std::string>& words, const QString& folder, std::uint32_t firstFileNo,
                std::uint32_t fileNoStep, std::uint64_t maxFileBytes, std::vector<VoicedWord>& voiced,
                QString* error) {
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate <= 0) {
    if (error) *error = QStringLiteral("espeak-ng cannot start (is espeak-ng-data installed?)");
    return false;
  }
  if (espeak_SetVoiceByName("en") != EE_OK) {
    if (error) *error = QStringLiteral("espeak-ng has no English voice");
    return false;
  }
  espeak_SetParameter(espeakRATE, 150, 0);
  espeak_SetSynthCallback(collectSamples);

  std::uint32_t fileNo = firstFileNo;
  std::unique_ptr<QFile> file;
  std::uint64_t fileBytes = 0;
  auto openFile = [&]() {
    file = std::make_unique<QFile>(QDir(folder).filePath(QStringLiteral("w%1.sd").arg(fileNo)));
    fileBytes = 0;
    return file->open(QIODevice::WriteOnly | QIODevice::Truncate);
  };
  if (!openFile()) {
    if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
    return false;
  }
  std::vector<std::int16_t> pcm;
  g_collect = &pcm;
  for (const std::string& w : words) {
    pcm.clear();
    espeak_Synth(w.c_str(), w.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    std::vector<std::uint8_t> s = librarySamples(pcm, rate);
    if (s.empty()) continue;
    if (fileBytes > 0 && fileBytes + s.size() > maxFileBytes) {
      file->close();
      fileNo += fileNoStep;
      if (!openFile()) {
        if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
        g_collect = nullptr;
        return false;
      }
    }
    if (file->write(reinterpret_cast<const char*>(s.data()), static_cast<qint64>(s.size())) !=
        static_cast<qint64>(s.size())) {
      if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
      g_collect = nullptr;
      return false;
    }
    voiced.push_back({w, fileNo, static_cast<std::uint32_t>(fileBytes), static_cast<std::uint32_t>(s.size())});
    fileBytes += s.size();
  }
  g_collect = nullptr;
  if (!file->flush()) {
    if (error) *error = QStringLiteral("cannot write %1").arg(file->fileName());
    return false;
  }
  file->close();
  espeak_Terminate();
  return true;
}

std::string formatVoiced(const std::vector<VoicedWord>& voiced) {
  std::string out;
  for (const VoicedWord& v : voiced)
    out += v.word + '\t' + std::to_string(v.fileNo) + '\t' + std::to_string(v.offset) + '\t' +
           std::to_string(v.count) + '\n';
  return out;
}

bool parseVoiced(std::string_view text, std::vector<VoicedWord>& voiced) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty()) continue;
    std::string_view f[4];
    for (int i = 0; i < 3; ++i) {
      std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) return false;
      f[i] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
    f[3] = line;
    bool ok = !f[0].empty();
    VoicedWord v{std::string(f[0]), toU32(f[1], ok), toU32(f[2], ok), toU32(f[3], ok)};
    if (!ok) return false;
    voiced.push_back(std::move(v));
  }
  return true;
}

bool speakInParallel(const QString& program, const std::vector<std::string>& words, const QString& folder,
                     int workers, const QString& scratchFolder, std::vector<VoicedWord>& voiced, QString* error) {
  workers = std::max(1, workers);
  std::vector<std::unique_ptr<QProcess>> procs;
  QStringList results;
  for (int k = 0; k < workers; ++k) {
    std::string list;
    for (std::size_t i = static_cast<std::size_t>(k); i < words.size(); i += static_cast<std::size_t>(workers))
      list += words[i] + '\n';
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
    p->start(program, {QStringLiteral("--speak"), listPath, folder, QString::number(k), QString::number(workers),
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
  for (const QString& r : results) {
    QFile f(r);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(r);
      return false;
    }
    const QByteArray text = f.readAll();
    if (!parseVoiced(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), voiced)) {
      if (error) *error = QStringLiteral("bad worker result %1").arg(r);
      return false;
    }
  }
  return true;
}

int speakWorkerMain(const QStringList& args) {
  if (args.size() != 5) return 2;
  QFile lf(args[0]);
  if (!lf.open(QIODevice::ReadOnly)) return 3;
  std::vector<std::string> words;
  for (const QByteArray& line : lf.readAll().split('\n'))
    if (!line.isEmpty()) words.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
  std::vector<VoicedWord> voiced;
  QString error;
  if (!speakWords(words, args[1], args[2].toUInt(), args[3].toUInt(), kMaxSampleFileBytes, voiced, &error)) {
    fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const std::string text = formatVoiced(voiced);
  QFile rf(args[4]);
  if (!rf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      rf.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return 4;
  return 0;
}

}  // namespace databuild
