/*
 * Builds the list of shipped books and picks each book's entry numbers from the source. A tagged
 * book (level -1) takes every usable entry that carries its tag, or the Oxford mark, sorted by
 * folded spelling. A frequency level instead slices 1000 entries from one ranked list, which
 * selectByFrequency builds once and selectBook receives as `byFrequency`. usableWord and foldWord
 * serve both paths: the first keeps what a record can carry, the second gives the case-insensitive
 * order and the case-insensitive duplicate check.
 */
#include "data/lib/selection.h"

#include <algorithm>
#include <unordered_set>

namespace databuild {

std::vector<BookSpec> shippedBooks() {
  std::vector<BookSpec> books = {
      {"1b0", "四级词汇", "cet4", -1},
      {"1b1", "六级词汇", "cet6", -1},
      {"1b4", "2003年研究生入学考试词汇大纲", "ky", -1},
  };
  // Level k becomes book "4b<k>" with an empty tag, so selectBook slices ranked positions k*1000
  // to k*1000+999: levels[3] gives "四级词汇", which takes positions 3000..3999.
  static const char* levels[20] = {"一",   "二",   "三",   "四",   "五",   "六",   "七",
                                   "八",   "九",   "十",   "十一", "十二", "十三", "十四",
                                   "十五", "十六", "十七", "十八", "十九", "二十"};
  for (int k = 0; k < 20; ++k)
    books.push_back({"4b" + std::to_string(k), std::string(levels[k]) + "级词汇", "", k});
  // Class 12 is this suite's own: books for middle-school and high-school
  // learners, the GRE list and the source's Oxford core mark.
  books.push_back({"12b0", "中考词汇", "zk", -1});
  books.push_back({"12b1", "高考词汇", "gk", -1});
  books.push_back({"12b2", "GRE 核心词汇", "gre", -1});
  // With kOxfordMark as its tag, selectByTag tests the entry's oxford column instead of its tags.
  books.push_back({"12b3", "牛津核心词汇", std::string(kOxfordMark), -1});
  books.push_back({"14b0", "最新计算机统计TOEFL词汇", "toefl", -1});
  books.push_back({"16b0", "最新雅思词汇精选", "ielts", -1});
  return books;
}

bool usableWord(std::string_view word) {
  // The size checks come first, so word[0] is only read on a non-empty word.
  if (word.empty() || word.size() > 30) return false;
  unsigned char first = static_cast<unsigned char>(word[0]);
  if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
  for (char ch : word) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Every byte 0x7F or above fails, so a word holding any multi-byte UTF-8 character ("café") is
    // refused.
    if (c < 0x20 || c >= 0x7F) return false;
    if (c == '$' || c == '[' || c == ']' || c == '~' || c == '*' || c == '{' || c == '}') return false;
  }
  // Only a trailing blank needs this check: a leading one already failed the first-letter test.
  return word.back() != ' ';
}

std::string foldWord(std::string_view word) {
  std::string s(word);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<int> selectByTag(const Source& src, std::string_view tag) {
  std::vector<int> out;
  for (std::size_t i = 0; i < src.entries.size(); ++i) {
    const Entry& e = src.entries[i];
    // For the Oxford mark, an entry counts when its oxford value is positive.
    const bool marked = tag == kOxfordMark ? e.oxford > 0 : e.hasTag(tag);
    if (marked && usableWord(e.word)) out.push_back(static_cast<int>(i));
  }
  // Folded spelling decides first and raw bytes break ties, so "Polish" sorts just before "polish"
  // ('P' < 'p'), and both sort after "pole".
  std::sort(out.begin(), out.end(), [&](int a, int b) {
    const std::string& wa = src.entries[static_cast<std::size_t>(a)].word;
    const std::string& wb = src.entries[static_cast<std::size_t>(b)].word;
    std::string fa = foldWord(wa), fb = foldWord(wb);
    if (fa != fb) return fa < fb;
    return wa < wb;
  });
  return out;
}

std::vector<int> selectByFrequency(const Source& src, std::size_t count, std::vector<std::string>* skipped) {
  struct Ranked {
    int rank;
    int second;
    int entry;
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < src.entries.size(); ++i) {
    const Entry& e = src.entries[i];
    if (e.isPhrase()) continue;
    // An entry without a positive contemporary rank is left out entirely, whatever its British
    // rank.
    int rank = e.frq > 0 ? e.frq : 0;
    if (rank == 0) continue;
    // A missing British rank becomes 1 << 30, so among equal contemporary ranks it sorts after
    // every real one; the word's bytes settle any remaining tie.
    ranked.push_back({rank, e.bnc > 0 ? e.bnc : 1 << 30, static_cast<int>(i)});
  }
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.second != b.second) return a.second < b.second;
    return src.entries[static_cast<std::size_t>(a.entry)].word < src.entries[static_cast<std::size_t>(b.entry)].word;
  });
  std::vector<int> out;
  std::unordered_set<std::string> seen;
  for (const Ranked& r : ranked) {
    // The scan stops once `count` words are kept, so `skipped` only lists unusable words met
    // before that point.
    if (out.size() >= count) break;
    const std::string& word = src.entries[static_cast<std::size_t>(r.entry)].word;
    if (!usableWord(word)) {
      if (skipped) skipped->push_back(word);
      continue;
    }
    // Of spellings that differ only in case, the best ranked one keeps the place; later ones are
    // dropped without entering `skipped`.
    if (!seen.insert(foldWord(word)).second) continue;
    out.push_back(r.entry);
  }
  return out;
}

std::vector<int> selectBook(const Source& src, const BookSpec& spec, const std::vector<int>& byFrequency) {
  if (spec.level < 0) return selectByTag(src, spec.tag);
  std::size_t first = static_cast<std::size_t>(spec.level) * 1000;
  // With 2500 ranked words, level 2 gives first 2000 and last 2500, so 500 entries; level 3 starts
  // past the end and gets an empty book.
  if (first >= byFrequency.size()) return {};
  std::size_t last = std::min(byFrequency.size(), first + 1000);
  return std::vector<int>(byFrequency.begin() + static_cast<std::ptrdiff_t>(first),
                          byFrequency.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace databuild
