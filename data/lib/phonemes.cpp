#include "data/lib/phonemes.h"

#include "data/lib/phonetic.h"

#include <algorithm>
#include <array>
#include <utility>

namespace databuild {

namespace {

// The records' vowels, longest first so that a diphthong or long vowel is one.
// uə is u and ə: espeak-ng's U@ is the RP voice's ɔː (tour).
constexpr std::array<std::pair<std::u16string_view, const char*>, 26> kVowels = {{
    {u"iː", "i:"}, {u"uː", "u:"}, {u"ɑː", "A:"}, {u"ɔː", "O:"}, {u"əː", "3:"}, {u"ɛə", "e@"}, {u"iə", "i@"},
    {u"uə", "u@"}, {u"ei", "eI"},  {u"ai", "aI"}, {u"au", "aU"}, {u"ɔi", "OI"}, {u"əu", "oU"}, {u"ou", "oU"},
    {u"i", "I"},   {u"e", "E"},    {u"æ", "a"},   {u"ɔ", "0"},   {u"u", "U"},   {u"ʌ", "V"},   {u"ə", "@"},
    {u"ɛ", "E"},   {u"ɑ", "A:"},   {u"a", "a"},   {u"o", "0"},   {u"ɜ", "3:"},
}};

constexpr std::array<std::pair<std::u16string_view, const char*>, 10> kConsonants = {{
    {u"tʃ", "tS"}, {u"dʒ", "dZ"}, {u"θ", "T"}, {u"ð", "D"}, {u"ʃ", "S"},
    {u"ʒ", "Z"},   {u"ŋ", "N"},   {u"ɡ", "g"}, {u"ɹ", "r"}, {u"ɫ", "l"},
}};

bool startsWith(QStringView s, qsizetype at, std::u16string_view what) {
  return s.sliced(at).startsWith(QStringView(what.data(), static_cast<qsizetype>(what.size())));
}

bool isBreak(QChar c) { return c == u' ' || c == u'-'; }

}  // namespace

QString espeakPhonemes(QStringView shown) {
  QString out;
  QString stress;          // a mark waiting for its vowel
  bool wordStressed = false;
  qsizetype wordStart = 0;  // where the current word begins in out
  QString lastConsonant;  // the consonant just written, if the last sound was one
  bool afterLinkingVowel = false;  // the last sound written was a vowel the voice links with r
  auto endWord = [&] {
    // A word spoken alone carries a stress: on its first vowel when it shows none.
    if (!wordStressed) {
      for (qsizetype i = wordStart; i < out.size(); ++i)
        if (QStringLiteral("aeiouAEIOUV03@").contains(out[i])) {
          out.insert(i, u'\'');
          break;
        }
    }
    wordStressed = false;
    stress.clear();
  };
  for (qsizetype i = 0; i < shown.size();) {
    const QChar c = shown[i];
    if (c == u'ˈ' || c == u'ˌ') {
      stress = c == u'ˈ' ? QStringLiteral("'") : QStringLiteral(",");
      wordStressed = wordStressed || c == u'ˈ';
      ++i;
      continue;
    }
    if (isBreak(c)) {
      endWord();
      if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
      wordStart = out.size();
      lastConsonant.clear();
      afterLinkingVowel = false;
      ++i;
      continue;
    }
    bool matched = false;
    for (const auto& [ipa, mnemonic] : kVowels) {
      if (!startsWith(shown, i, ipa)) continue;
      const qsizetype end = i + static_cast<qsizetype>(ipa.size());
      // iəu is i and əu (geological ˌdʒiəuˈlɔdʒikəl), not iə and u.
      if (ipa == u"iə" && end < shown.size() && shown[end] == u'u') continue;
      // The happy vowel: a short i that ends the word unstressed.
      const bool happy = ipa == u"i" && stress.isEmpty() && (end == shown.size() || isBreak(shown[end]));
      // A vowel after ə, ɑː, ɔː, əː or a diphthong in ə: a short pause
      // between them, or the voice links them with an r that the phonetic
      // has not (drawing, association).
      if (afterLinkingVowel) out += u'_';
      out += stress + QString::fromLatin1(happy ? "i" : mnemonic);
      afterLinkingVowel = ipa.ends_with(u'ə') || ipa == u"ɑː" || ipa == u"ɔː" || ipa == u"əː";
      stress.clear();
      i = end;
      matched = true;
      lastConsonant.clear();
      break;
    }
    if (matched) continue;
    if (c == u'ː') {  // a length mark the vowels above did not take
      ++i;
      continue;
    }
    QString consonant;
    for (const auto& [ipa, mnemonic] : kConsonants)
      if (startsWith(shown, i, ipa)) {
        consonant = QString::fromLatin1(mnemonic);
        i += static_cast<qsizetype>(ipa.size());
        break;
      }
    if (consonant.isEmpty()) {
      consonant = c;
      ++i;
    }
    // A final l, n or m after a plosive or fricative is a syllable of its
    // own (button, apple, prism; not film or kiln).
    const bool final = i == shown.size() || isBreak(shown[i]);
    const bool afterObstruent = !lastConsonant.isEmpty() && !QStringLiteral("lmnNrjwh").contains(lastConsonant.back());
    const bool syllabic = final && afterObstruent && (consonant == u"l" || consonant == u"n" || consonant == u"m");
    out += consonant;
    if (syllabic) out += u'-';
    lastConsonant = consonant;
    afterLinkingVowel = false;
  }
  endWord();
  return out.trimmed();
}

QString spokenInRecordNotation(QStringView synthesiserIpa) {
  QString s;
  s.reserve(synthesiserIpa.size());
  for (QChar c : synthesiserIpa)
    // Syllabic and aspiration marks, the tie bar: the records' notation has none.
    if (c != QChar(0x0329) && c != QChar(0x02B0) && c != QChar(0x0361) && c != u'_') s += c;
  return recordIpa(dictionaryIpa(s.simplified()));
}

namespace {

// n before k, g or ŋ is said ŋ (conclude kəŋˈkluːd): one sound of the
// language, which a dictionary writes n and the voice says ŋ.
QString velarNasalsAsN(QStringView s) {
  QString out = s.toString();
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out[i] != u'ŋ') continue;
    qsizetype j = i + 1;
    while (j < out.size() && (out[j] == u'ˈ' || out[j] == u'ˌ')) ++j;
    if (j < out.size() && (out[j] == u'k' || out[j] == u'g' || out[j] == u'ŋ')) out[i] = u'n';
  }
  return out;
}

}  // namespace

bool sameSounds(QStringView a, QStringView b) {
  return pronunciationDistance(velarNasalsAsN(a), velarNasalsAsN(b)) == 0;
}

bool spelledBy(QStringView ipa, QStringView word) {
  // The letters that can carry each consonant (silent letters are skipped
  // over); C and J stand for tʃ and dʒ.
  static const std::pair<char16_t, const char*> kLetters[] = {
      {u'p', "p"},   {u'b', "b"},   {u't', "td"},   {u'd', "d"},   {u'k', "ckqx"}, {u'g', "gx"},  {u'f', "fpg"},
      {u'v', "vf"},  {u'θ', "t"},   {u'ð', "t"},    {u's', "scxz"}, {u'z', "zsx"},  {u'ʃ', "scxt"}, {u'ʒ', "sgzjt"},
      {u'h', "hj"},  {u'm', "m"},   {u'n', "n"},    {u'ŋ', "n"},   {u'l', "l"},    {u'r', "r"},   {u'w', "wuo"},
      {u'j', "yuiej"}, {u'C', "tc"}, {u'J', "jgd"}};
  const QString w = word.toString().toLower();
  qsizetype at = 0;
  for (qsizetype i = 0; i < ipa.size(); ++i) {
    QChar c = ipa[i];
    if ((c == u't' || c == u'd') && i + 1 < ipa.size() && (ipa[i + 1] == u'ʃ' || ipa[i + 1] == u'ʒ')) {
      c = c == u't' ? QChar(u'C') : QChar(u'J');
      ++i;
    }
    const auto it = std::find_if(std::begin(kLetters), std::end(kLetters), [c](const auto& l) { return l.first == c.unicode(); });
    if (it == std::end(kLetters)) continue;  // a vowel or a mark
    const QString letters = QString::fromLatin1(it->second);
    // x gives two consonants (ks, gz), u both j and its vowel.
    qsizetype k = at > 0 && (w[at - 1] == u'x' || w[at - 1] == u'u') ? at - 1 : at;
    while (k < w.size() && !letters.contains(w[k])) ++k;
    if (k >= w.size()) return false;
    at = k + 1;
  }
  return true;
}

}  // namespace databuild
