#include "data/lib/phonetic.h"

#include "engine/phonetics.h"

#include <QString>
#include <QStringList>

namespace databuild {

std::string phoneticCodes(std::string_view sourceUtf8, PhoneticStats& stats) {
  QString ipa = QString::fromUtf8(sourceUtf8.data(), static_cast<qsizetype>(sourceUtf8.size()));
  ipa.replace(QChar(0x0454), QChar(0x025B))   // є -> ɛ
      .replace(QChar(0x02CA), QChar(0x02C8))  // ˊ -> ˈ
      .replace(QChar(0x00A0), QChar(u' '));
  int unmapped = 0;
  std::string codes = corvex::ipaToCodes(ipa, &unmapped);
  if (unmapped > 0) {
    stats.unmapped += unmapped;
    ++stats.entries;
  }
  return codes;
}

namespace {

bool isVowel(QChar c) {
  static const QString vowels = QStringLiteral("aeiouyæɑɒɔəɜɛɪʊʌɐᵻɚɝøœɵ");
  return vowels.contains(c);
}

// Consonant clusters that can begin an English syllable (besides any single consonant).
bool legalOnset(const QString& cluster) {
  if (cluster.size() <= 1) return true;
  static const QStringList onsets = {
      QStringLiteral("pl"),  QStringLiteral("pɹ"),  QStringLiteral("bl"),  QStringLiteral("bɹ"),  QStringLiteral("tɹ"),
      QStringLiteral("dɹ"),  QStringLiteral("kl"),  QStringLiteral("kɹ"),  QStringLiteral("gl"),  QStringLiteral("gɹ"),
      QStringLiteral("ɡl"),  QStringLiteral("ɡɹ"),  QStringLiteral("fl"),  QStringLiteral("fɹ"),  QStringLiteral("θɹ"),
      QStringLiteral("ʃɹ"),  QStringLiteral("sp"),  QStringLiteral("st"),  QStringLiteral("sk"),  QStringLiteral("sm"),
      QStringLiteral("sn"),  QStringLiteral("sl"),  QStringLiteral("sw"),  QStringLiteral("tw"),  QStringLiteral("dw"),
      QStringLiteral("kw"),  QStringLiteral("pj"),  QStringLiteral("bj"),  QStringLiteral("tj"),  QStringLiteral("dj"),
      QStringLiteral("kj"),  QStringLiteral("fj"),  QStringLiteral("mj"),  QStringLiteral("nj"),  QStringLiteral("hj"),
      QStringLiteral("vj"),  QStringLiteral("lj"),  QStringLiteral("sj"),  QStringLiteral("tʃ"),  QStringLiteral("dʒ"),
      QStringLiteral("spl"), QStringLiteral("spɹ"), QStringLiteral("stɹ"), QStringLiteral("skɹ"), QStringLiteral("skw"),
      QStringLiteral("spj"), QStringLiteral("stj"), QStringLiteral("skj")};
  return onsets.contains(cluster);
}

bool isStress(QChar c) { return c == QChar(0x02C8) || c == QChar(0x02CC); }

}  // namespace

QString dictionaryIpa(QStringView synthesiserIpa) {
  QString s = synthesiserIpa.toString();
  s.replace(QChar(0x0250), QChar(0x0259)).replace(QChar(0x1D7B), u'i');  // ɐ -> ə, ᵻ -> i
  for (int i = 0; i < s.size(); ++i)
    if (s[i] == u'a' && (i + 1 >= s.size() || (s[i + 1] != QChar(0x026A) && s[i + 1] != QChar(0x028A) && s[i + 1] != u'i' && s[i + 1] != u'u')))
      s[i] = QChar(0x00E6);
  // Move each stress mark left over the consonants of its syllable's onset.
  for (int i = 0; i < s.size(); ++i) {
    if (!isStress(s[i])) continue;
    int start = i;
    while (start > 0 && !isVowel(s[start - 1]) && !isStress(s[start - 1]) && s[start - 1] != u' ' &&
           s[start - 1] != QChar(0x02D0))
      --start;
    QString run = s.mid(start, i - start);
    while (!legalOnset(run)) run.remove(0, 1);
    const int to = i - static_cast<int>(run.size());
    if (to < i) {
      const QChar mark = s[i];
      s.remove(i, 1);
      s.insert(to, mark);
    }
  }
  return s;
}

std::string entryCodes(std::string_view sourceUtf8, std::string_view synthesiserIpa, PhoneticStats& stats) {
  if (sourceUtf8.find_first_not_of(' ') != std::string_view::npos || synthesiserIpa.empty())
    return phoneticCodes(sourceUtf8, stats);
  const QString ipa = dictionaryIpa(QString::fromUtf8(synthesiserIpa.data(), static_cast<qsizetype>(synthesiserIpa.size())));
  std::string codes = phoneticCodes(ipa.toStdString(), stats);
  if (!codes.empty()) ++stats.fromSynthesiser;
  return codes;
}

}  // namespace databuild
