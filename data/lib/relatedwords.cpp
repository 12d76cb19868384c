// The related words of the word dictionary: WordNet's synonyms, antonyms
// and derivationally related forms of a word's main senses that a learner
// may meet and the content filter lets pass, and the check of them.
#include "data/lib/dictbuild.h"
#include "data/lib/selection.h"

#include <QString>
#include <QStringList>

namespace databuild {

namespace {

bool learnersWord(const Entry* e) {
  if (!e) return false;
  auto ranked = [](int r) { return r > 0 && r <= kRelatedRank; };
  for (const char* tag : {"zk", "gk", "cet4", "cet6", "ky"})
    if (e->hasTag(tag)) return true;
  return ranked(e->frq) || ranked(e->bnc);
}

}  // namespace

std::vector<std::string> relatedLines(const Entry& e, const Source& src, const WordNet& net,
                                      const std::unordered_set<std::string>& headwords, const ContentFilter& filter,
                                      std::string_view kinds, TextStats& text, DictStats& stats, int mainSynset) {
  const WordNetRelations rel = wordNetRelations(net, e.word, kinds, mainSynset);
  std::vector<std::string> out;
  auto line = [&](const QString& label, const std::vector<std::string>& words) {
    QStringList kept;
    for (const std::string& w : words) {
      if (kept.size() >= static_cast<qsizetype>(kRelatedPerKind) || headwords.count(foldWord(w)) == 0) continue;
      if (!learnersWord(src.find(w))) {
        ++stats.relatedRare;
        continue;
      }
      if (filter.blockedRelatedWord(w)) {
        ++stats.relatedBlocked;
        continue;
      }
      kept << QString::fromStdString(w);
    }
    if (!kept.isEmpty()) out.push_back(gbk(label + kept.join(QStringLiteral(", ")), text));
  };
  line(QStringLiteral("同义词："), rel.synonyms);
  line(QStringLiteral("反义词："), rel.antonyms);
  line(QStringLiteral("派生词："), rel.derived);
  return out;
}

std::vector<std::string> restrictedRelatedWords(const std::vector<ktcomm::DictEntry>& entries,
                                                const std::unordered_set<std::string>& bookWords, const WordNet& net) {
  std::vector<std::string> out;
  for (const ktcomm::DictEntry& e : entries) {
    if (bookWords.count(foldWord(e.headword)) == 0) continue;
    for (const std::string& w : relatedWordsOf(e.sections[ktcomm::SectionRelated]))
      if (net.restrictedLemmas.count(foldWord(w)) != 0) out.push_back(e.headword + ": " + w);
  }
  return out;
}

}  // namespace databuild
