#include "data/lib/phonetic.h"

#include "engine/phonetics.h"

#include <QString>
#include <QStringList>

#include <algorithm>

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

namespace {

constexpr char16_t kPrimary = u'\u02C8', kSecondary = u'\u02CC', kLength = u'\u02D0';

// The vowel letters a shown pronunciation can hold (the code table's and the
// ASCII ones, also those outside the British alphabet, so that a syllable
// written with one still counts as a syllable).
bool isShownVowel(QChar c) {
  static const QString vowels = QStringLiteral("aeiouyæɑɔəʌɛ");
  return vowels.contains(c);
}

// The British alphabet of the code table: the consonant and vowel letters,
// the marks and the blank.
bool inAlphabet(QChar c) {
  static const QString letters = QStringLiteral("bdfghijklmnprstuvwzaeæɑɔəʌɛðθʃʒŋ\u02C8\u02CC\u02D0 -");
  return letters.contains(c);
}

// The next character after i that is not a stress mark, or a null QChar.
QChar nextSound(QStringView s, qsizetype i) {
  for (++i; i < s.size(); ++i)
    if (s[i] != QChar(kPrimary) && s[i] != QChar(kSecondary)) return s[i];
  return {};
}

std::string lowerAscii(std::string_view word) {
  std::string w(word);
  for (char& c : w)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return w;
}

// Syllables (runs of vowel letters and length marks) of one blank-free part.
int syllables(QStringView part) {
  int n = 0;
  bool inVowel = false;
  for (QChar c : part) {
    const bool v = isShownVowel(c) || (inVowel && c == QChar(kLength));
    if (v && !inVowel) ++n;
    inVowel = v;
  }
  return n;
}

}  // namespace

std::string_view phoneticFault(QStringView shownIpa, std::string_view word) {
  const QStringView s = shownIpa.trimmed();
  if (s.isEmpty()) return "none";
  const std::string w = lowerAscii(word);
  if (s.contains(u'.')) return "dot";
  if (s.contains(u'(') || s.contains(u')')) return "parentheses";
  const auto wordBlanks = static_cast<qsizetype>(std::count(w.begin(), w.end(), ' '));
  const bool wordHyphen = w.find('-') != std::string::npos;
  if (s.startsWith(u'-') || s.endsWith(u'-') || s.contains(QStringLiteral(" -")) || s.contains(QStringLiteral("- ")) ||
      (!wordHyphen && s.contains(u'-')))
    return "partial";
  if (s.contains(u',') || s.contains(u';') || s.count(u' ') > wordBlanks) return "variants";
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (!inAlphabet(c) || (c == u'a' && next != u'i' && next != u'u') || (c == u'ɑ' && next != QChar(kLength)))
      return "symbol";
  }
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i] == u'j' && !isShownVowel(nextSound(s, i))) return "əj";
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (s[i] == u'ɛ' && next != u'ə') return "ɛ";
    if (s[i] == u'e' && next == u'ə') return "eə";
  }
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i] == u'r' && !isShownVowel(nextSound(s, i))) return "r";
  // The source's '^' for ɡ, dropped, shows where the word begins or ends
  // with a g that is sounded.
  QString sounds = s.toString();
  sounds.remove(QChar(kPrimary)).remove(QChar(kSecondary)).remove(QChar(kLength));
  if (w.size() >= 2 && w[0] == 'g' && w[1] != 'n' && !sounds.startsWith(u'g') && !sounds.startsWith(u"dʒ") &&
      !sounds.startsWith(u'ʒ'))
    return "lost ɡ";
  if (w.size() >= 2 && w.back() == 'g' && w[w.size() - 2] != 'n' && !sounds.endsWith(u'g') && !sounds.endsWith(u'ʒ'))
    return "lost ɡ";
  for (QStringView part : s.split(u' ', Qt::SkipEmptyParts))
    if (syllables(part) >= 2 && !part.contains(QChar(kPrimary))) return "no stress";
  return {};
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
