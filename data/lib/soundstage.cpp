// The pronunciation library: every word of every book made, spoken by the
// speech workers and written through the engine's sound library writer.
#include "data/lib/builder.h"
#include "data/lib/samples.h"
#include "data/lib/selection.h"
#include "data/lib/synth.h"

#include "engine/soundlib_writer.h"

#include <QFile>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace databuild {

bool buildSound(BuildContext& ctx, QString* error) {
  if (!ctx.options.sound) return true;
  // One voice per word; the index finds words with letters folded, so
  // spellings that differ only in case share it. The lower-case spelling
  // speaks for them all: a lower-case word whose capitalised form is another
  // word (polish, Polish) is the one a learner of common words needs.
  std::vector<WordToSpeak> words;
  std::unordered_map<std::string, std::size_t> byFolded;
  for (const std::string& w : ctx.bookWords) {
    const auto [it, added] = byFolded.emplace(foldWord(w), words.size());
    if (added) {
      words.push_back({w, {}, false, {}});
    } else if (w == it->first) {
      words[it->second].word = w;
    }
  }
  // The source's phonetic goes with each word: the worker works out the
  // record's phonetic from it and speaks that where the voice reads the
  // spelling otherwise.
  for (WordToSpeak& w : words)
    if (const Entry* e = ctx.source.find(w.word)) {
      w.source = e->phonetic;
      w.sourceWord = e->word;
    }

  const std::size_t spokenCount = words.size();
  // The lower-case spelling of a capitalised entry is transcribed too: where
  // the voice reads it otherwise, the record's phonetic may be that word's.
  std::unordered_set<std::string> lowerCase;
  for (std::size_t i = 0; i < spokenCount; ++i)
    if (const Entry* e = ctx.source.find(words[i].word); e && foldWord(e->word) != e->word)
      if (lowerCase.insert(foldWord(e->word)).second) words.push_back({foldWord(e->word), {}, true, {}});
  // Words of the word dictionary whose source pronunciation cannot be shown
  // (a partial or American form, no stress) get the British voice's too, in
  // IPA only: the dictionary takes it as the books do.
  for (const Entry& e : ctx.source.entries) {
    if (e.isPhrase() || e.translation.empty() || e.phonetic.find_first_not_of(' ') == std::string::npos ||
        byFolded.count(foldWord(e.word)) != 0 || e.word.find_first_of("\t\n") != std::string::npos)
      continue;
    PhoneticStats own;
    entryCodes(e.phonetic, e.word, {}, own);
    if (!own.refused.empty()) words.push_back({e.word, {}, true, {}});
  }

  std::vector<VoicedWord> voiced;
  if (!speakInParallel(ctx.options.program, words, ctx.options.jobs, ctx.options.scratch, voiced,
                       &ctx.report.voice, error))
    return false;

  std::vector<std::unique_ptr<QFile>> files;
  std::vector<const uchar*> maps;
  for (int k = 0; k < ctx.options.jobs; ++k) {
    auto f = std::make_unique<QFile>(samplePath(ctx.options.scratch, static_cast<std::uint32_t>(k)));
    const uchar* m = nullptr;
    if (f->open(QIODevice::ReadOnly) && f->size() > 0) m = f->map(0, f->size());
    maps.push_back(m);
    files.push_back(std::move(f));
  }
  corvex::SoundLibraryWriter writer(ctx.path(QStringLiteral("dictlib/sound2003.idx")), ctx.path(QStringLiteral("wdpron2")));
  int spoken = 0;
  for (const VoicedWord& v : voiced) {
    if (v.count == 0) continue;  // transcribed only
    ++spoken;
    const QFile* f = v.worker < files.size() ? files[v.worker].get() : nullptr;
    const uchar* m = v.worker < maps.size() ? maps[v.worker] : nullptr;
    if (!f || !m || static_cast<qint64>(v.offset) + v.count > f->size()) {
      if (error) *error = QStringLiteral("the voice of %1 lies outside its worker's file").arg(QString::fromStdString(v.word));
      return false;
    }
    if (!writer.add(v.word, std::span<const std::uint8_t>(m + v.offset, v.count))) {
      if (error) *error = QStringLiteral("cannot add the voice of %1").arg(QString::fromStdString(v.word));
      return false;
    }
  }
  if (!writer.finish()) {
    if (error) *error = QStringLiteral("cannot write the sound library");
    return false;
  }
  for (const VoicedWord& v : voiced) {
    if (!v.ipa.empty()) ctx.spokenIpa.emplace(v.word, v.ipa);
    if (v.count == 0) continue;
    ctx.voices.emplace(foldWord(v.word), std::make_pair(v.ipa, v.spoken));
    ctx.report.spokenFromPhonetic += v.fromPhonetic;
  }
  ctx.report.spokenWords = writer.wordCount();
  ctx.report.silentWords = static_cast<int>(spokenCount) - spoken;
  for (auto& f : files) f->remove();
  return true;
}

}  // namespace databuild
