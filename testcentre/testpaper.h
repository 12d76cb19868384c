#pragma once
// The test paper behind the test window: the question records, the pages of
// four questions, and the four choices of each question on the page shown.
// It reads words through the engine's open book library and draws its random
// numbers from the program's random service; it knows no widgets.
#include "testcentre/testtypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lextest {

inline constexpr int kPageChoices = kQuestionsPerPage * kChoicesPerQuestion;
// Candidates of another part of speech turned down for one choice before the
// next candidate is taken whatever its type.
inline constexpr int kTypeTurnDowns = 1200;
// Draws in a row that hit the asked word or a choice already placed. A
// content with fewer than four different words would keep drawing for ever;
// past this many the content is scanned in order instead.
inline constexpr int kRedrawLimit = 1200;

// A range with fewer words than this is widened page by page (seven words
// each side of it, in content order) for its wrong choices.
inline constexpr int kMinChoicePool = 28;
inline constexpr int kPoolPageWords = 7;

// The library positions the wrong choices are drawn from: the words of the
// range, so that a choice cannot be told from the right answer by its first
// letter in an ordered book; widened by neighbouring pages while it has too
// few words; the whole content when no range is given.
std::vector<std::int32_t> choicePool(const TestSetup& setup);

// Pages of four questions: N \ 4, plus one for a remainder.
int testPageCount(int questionCount);

// One record per question, in question order: the library position of each
// asked word, not right, unanswered.
std::vector<TestQuestion> makeTestQuestions(const TestSetup& setup);

// Ticking a choice: the record takes the choice and whether it is the word.
void recordAnswer(TestQuestion& question, std::int32_t chosenPos);

// The Chinese senses of a meaning: the texts between its separators (，；、
// and their ASCII forms), without part-of-speech marks, bracketed remarks,
// samples and memory aids; each once, in order.
std::vector<QString> chineseSenses(std::string_view meaning);

// The four choices of a question: the asked word in slot RightSlot, three
// different words of the pool (choicePool) beside it, of the asked word's part of
// speech where the content allows; none spelt as the asked word or sharing a
// Chinese sense with it. -1 marks a choice the content could not
// fill (fewer than four different words).
struct QuestionChoices {
  int RightSlot = 0;
  std::array<std::int32_t, kChoicesPerQuestion> choices{-1, -1, -1, -1};
};
QuestionChoices buildChoices(std::int32_t wordPos, std::span<const std::int32_t> bookIndex, int bookWordCount);

class TestPaper {
 public:
  explicit TestPaper(const TestSetup& setup);

  int questionCount() const { return int(m_questions.size()); }
  int pageCount() const { return m_pageCount; }
  int currentPage() const { return m_page; }
  bool onLastPage() const { return m_page >= m_pageCount - 1; }

  // Page 0, built.
  void begin();
  // The next page, built; nothing on the last page (there is no way back).
  void next();

  // The question index shown in slot q of the page, or -1 past the last one.
  int questionInSlot(int slot) const;
  // Choice k (0..15) of the page: a library position, -1 none.
  std::int32_t choice(int k) const { return m_pageChoices[std::size_t(k)]; }
  int rightSlot(int slot) const { return m_rightSlot[std::size_t(slot)]; }

  // Ticks choice k of the page into its question's record. False, recording
  // nothing, when its slot holds no question or it holds no choice.
  bool tick(int k);

  std::vector<TestQuestion>& questions() { return m_questions; }
  const std::vector<TestQuestion>& questions() const { return m_questions; }

 private:
  void buildPage();

  std::vector<TestQuestion> m_questions;
  std::vector<std::int32_t> m_pool;  // where wrong choices are drawn
  int m_pageCount = 0;
  int m_page = 0;
  std::array<std::int32_t, kPageChoices> m_pageChoices{};
  std::array<int, kQuestionsPerPage> m_rightSlot{};
};

}  // namespace lextest
