#pragma once
// Dictionaries for the benchmarks: headwords that look like the shipped ones
// (letters, some capitals and hyphens, 2 to 15 bytes, spread over the
// alphabet) and entries of the shipped word dictionary's shape: meanings,
// English explanations, example pairs, phrases, forms, roots and related
// words, about 1.3 KB on average.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "platform/codepage.h"

#include <QString>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace lexbench {

// `count` distinct headwords, in no particular order; the same every run.
inline std::vector<std::string> benchHeadwords(std::size_t count, std::uint32_t seed = 2003) {
  std::uint64_t s = seed;
  auto next = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(s >> 33);
  };
  std::set<std::string> seen;
  std::vector<std::string> out;
  out.reserve(count);
  while (out.size() < count) {
    const std::size_t len = 2 + next() % 14;
    std::string w;
    for (std::size_t i = 0; i < len; ++i) {
      const std::uint32_t r = next() % 100;
      if (i > 0 && i + 1 < len && r < 2)
        w += '-';
      else
        w += static_cast<char>('a' + next() % 26);
    }
    if (next() % 10 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    if (seen.insert(w).second) out.push_back(w);
  }
  return out;
}

inline std::string benchGbk(const char* utf8) { return lexor::toGbk(QString::fromUtf8(utf8)); }

// Minimal entries: one meaning line. Enough for opening and searching.
inline ktcomm::DictEntry minimalEntry(const std::string& word) {
  ktcomm::DictEntry e;
  e.headword = word;
  e.phonetics = "w3:d";
  e.sections[ktcomm::SectionMeaning] = {benchGbk("n. 单词")};
  return e;
}

// An entry of the shipped shape; k varies the section sizes.
inline ktcomm::DictEntry shippedShapeEntry(const std::string& word, std::size_t k) {
  static const std::string meaning = benchGbk("n. 单词，字；话语；消息");
  static const std::string hint = benchGbk("【词义】n. 单词，字");
  static const std::string phrase = benchGbk(" 着重地，逐字地；一字不差地");
  static const std::string forms = benchGbk("复数: words 过去式: worded 现在分词: wording");
  static const std::string root = benchGbk("-ord（顺序）：order 命令；ordinal 顺序的；coordinate 协调");
  static const std::string related = benchGbk("同义词：term, vocable, expression, utterance");
  ktcomm::DictEntry e;
  e.headword = word;
  e.phonetics = "w3:d'bo:k";
  auto& s = e.sections;
  for (std::size_t i = 0; i < 1 + k % 4; ++i) s[ktcomm::SectionMeaning].push_back(meaning);
  for (std::size_t i = 0; i < 1 + k % 8; ++i)
    s[ktcomm::SectionEnglish].push_back("n. a unit of language that native speakers can identify");
  for (std::size_t i = 0; i < k % 7; ++i) {
    s[ktcomm::SectionExamples].push_back("He didn't say a word about it to anyone at the meeting.");
    s[ktcomm::SectionExamples].push_back(hint);
  }
  for (std::size_t i = 0; i < k % 31; ++i) s[ktcomm::SectionPhrases].push_back("in ～ and deed" + phrase);
  s[ktcomm::SectionForms].push_back(forms);
  if (k % 3 == 0) s[ktcomm::SectionRoot].push_back(root);
  for (std::size_t i = 0; i < 1 + k % 3; ++i) s[ktcomm::SectionRelated].push_back(related);
  return e;
}

}  // namespace lexbench
