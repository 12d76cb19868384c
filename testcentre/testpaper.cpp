/*
 * Builds a multiple-choice paper. makeTestQuestions maps TestWords, which are indices into
 * BookIndex, to library positions, and choicePool gathers the positions that wrong choices are
 * drawn from. TestPaper keeps both and a page number. begin and next build one page at a time:
 * buildPage calls buildChoices for each question slot, filling m_pageChoices with
 * kChoicesPerQuestion entries per slot and m_rightSlot with the slot of the right answer. tick
 * then records a picked choice through recordAnswer. Wrong choices are drawn at random and redrawn
 * when they repeat, equal the asked word, or share a Chinese sense with it, and a choice of the
 * asked word's type is preferred.
 */
#include "testcentre/testpaper.h"

#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"
#include "suitekit/rangepanel.h"

#include <QRegularExpression>
#include <algorithm>

namespace lextest {
namespace {

// A random word of the content: the library position of a random entry.
std::int32_t drawWord(std::span<const std::int32_t> bookIndex, int count) {
  // The clamp keeps the index inside 0 .. count - 1 even for a unit value at or beyond 1, e.g.
  // count 50 and 0.999 give 49; callers return before this when count is 0.
  const int i = std::clamp(int(lexkit::nextUnit() * count), 0, count - 1);
  return bookIndex[std::size_t(i)];
}

// The word's spelling as the test compares it: letter case does not count.
QString spellingAt(std::int32_t position) {
  std::string word;
  corvex::vcGetEnglishWordFromBook(position, word);
  // Trimmed and lower-cased, so "Apple " and "apple" count as the same spelling.
  return lexor::fromGbk(word).trimmed().toLower();
}

}  // namespace

std::vector<QString> chineseSenses(std::string_view meaning) {
  QString text = lexor::fromGbk(meaning);
  // Samples and memory aids are not senses.
  for (const QString& mark : {QStringLiteral("(例)"), QStringLiteral("(记)")}) {
    const qsizetype at = text.indexOf(mark);
    // Everything from the mark on is dropped, e.g. "苹果 (例) ..." keeps "苹果 ".
    if (at >= 0) text.truncate(at);
  }
  // Glosses and remarks in brackets qualify a sense; they are not one.
  static const QRegularExpression brackets(QStringLiteral("\\([^()]*\\)|（[^（）]*）|\\[[^\\[\\]]*\\]|【[^【】]*】|<[^<>]*>"));
  static const QRegularExpression separators(QStringLiteral("[，,；;、/\\s]+"));
  static const QRegularExpression partOfSpeech(QStringLiteral("^[A-Za-z.&]+"));
  // A blank rather than nothing keeps the words on either side of a bracket apart.
  text.replace(brackets, QStringLiteral(" "));
  std::vector<QString> senses;
  // Senses are split at Chinese and ASCII commas and semicolons, "、", "/" and whitespace.
  for (QString sense : text.split(separators, Qt::SkipEmptyParts)) {
    // A leading part-of-speech tag is dropped, e.g. "n.苹果" becomes "苹果".
    sense.remove(partOfSpeech);
    sense = sense.trimmed();
    // Pieces with no character at or above U+3400, the start of the CJK ideographs, such as
    // leftover English, are not senses.
    if (sense.isEmpty() || !std::any_of(sense.begin(), sense.end(), [](QChar c) { return c.unicode() >= 0x3400; }))
      continue;
    // A repeated sense is kept once, in first-seen order.
    if (std::find(senses.begin(), senses.end(), sense) == senses.end()) senses.push_back(sense);
  }
  return senses;
}

int testPageCount(int questionCount) {
  if (questionCount <= 0) return 0;
  // Rounds up, so a partly filled last page counts as a page.
  return questionCount / kQuestionsPerPage + (questionCount % kQuestionsPerPage != 0 ? 1 : 0);
}

std::vector<TestQuestion> makeTestQuestions(const TestSetup& setup) {
  // The count is held to the word list, so a larger TestQuestionCount cannot read past it.
  const int n = std::clamp(setup.TestQuestionCount, 0, int(setup.TestWords.size()));
  std::vector<TestQuestion> questions(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::int32_t word = setup.TestWords[std::size_t(i)];
    // A word index outside BookIndex gives WordPos -1.
    const bool known = word >= 0 && word < std::int32_t(setup.BookIndex.size());
    questions[std::size_t(i)].WordPos = known ? setup.BookIndex[std::size_t(word)] : -1;
  }
  return questions;
}

std::vector<std::int32_t> choicePool(const TestSetup& setup) {
  const int count = std::clamp(setup.BookWordCount, 0, int(setup.BookIndex.size()));
  std::vector<char> in(std::size_t(count), 0);
  // lo = count and hi = -1 mark "no range yet"; in[] keeps each word once.
  int lo = count, hi = -1, size = 0;
  const auto take = [&](int w) {
    if (in[std::size_t(w)]) return;
    in[std::size_t(w)] = 1;
    ++size;
  };
  for (std::int32_t w : setup.RangeWords) {
    if (w < 0 || w >= count) continue;
    take(int(w));
    lo = std::min(lo, int(w));
    hi = std::max(hi, int(w));
  }
  // Too few: the pages next to the range, one more on each side at a time.
  while (size > 0 && size < kMinChoicePool && (lo > 0 || hi < count - 1)) {
    const int newLo = std::max(0, lo - kPoolPageWords);
    const int newHi = std::min(count - 1, hi + kPoolPageWords);
    for (int w = newLo; w < lo; ++w) take(w);
    for (int w = hi + 1; w <= newHi; ++w) take(w);
    lo = newLo;
    hi = newHi;
  }
  // No range, or a scattered one still too small: the whole content.
  if (size < kMinChoicePool)
    for (int w = 0; w < count; ++w) take(w);
  std::vector<std::int32_t> pool;
  pool.reserve(std::size_t(size));
  // The pool is in content order and holds library positions, not indices.
  for (int w = 0; w < count; ++w)
    if (in[std::size_t(w)]) pool.push_back(setup.BookIndex[std::size_t(w)]);
  return pool;
}

void recordAnswer(TestQuestion& question, std::int32_t chosenPos) {
  question.ChosenPos = chosenPos;
  // A later call overwrites the earlier answer and its mark.
  question.IsRight = chosenPos == question.WordPos ? 1 : 0;
}

QuestionChoices buildChoices(std::int32_t wordPos, std::span<const std::int32_t> bookIndex, int bookWordCount) {
  QuestionChoices out;
  const int count = std::clamp(bookWordCount, 0, int(bookIndex.size()));
  // The min guards a unit value of 1, which would otherwise give slot kChoicesPerQuestion.
  out.RightSlot = std::min(kChoicesPerQuestion - 1, int(lexkit::nextUnit() * kChoicesPerQuestion));
  // Type 3 turns off the type match below.
  const int type = corvex::vcGetWordTypeFromBook(wordPos);
  std::string meaning;
  corvex::vcGetExplainFromBook(wordPos, meaning);
  const std::vector<QString> senses = chineseSenses(meaning);
  const QString spelling = spellingAt(wordPos);
  // A wrong choice that is the asked word again, or means what it means,
  // would be a right answer marked wrong.
  const auto sameAsAsked = [&](std::int32_t c) {
    if (spellingAt(c) == spelling) return true;
    std::string other;
    corvex::vcGetExplainFromBook(c, other);
    for (const QString& sense : chineseSenses(other))
      if (std::find(senses.begin(), senses.end(), sense) != senses.end()) return true;
    return false;
  };
  const auto taken = [&](std::int32_t c, int j) {
    if (c == wordPos) return true;
    for (int i = 0; i < j; ++i)
      if (out.choices[std::size_t(i)] == c) return true;
    return sameAsAsked(c);
  };
  for (int j = 0; j < kChoicesPerQuestion; ++j) {
    std::int32_t& slot = out.choices[std::size_t(j)];
    if (j == out.RightSlot) {
      slot = wordPos;
      continue;
    }
    // With an empty pool the wrong slots keep their initial values.
    if (count == 0) continue;
    for (int turnedDown = 0;; ++turnedDown) {
      std::int32_t c = drawWord(bookIndex, count);
      // Up to kRedrawLimit redraws before the linear search below.
      for (int redraws = 0; taken(c, j) && redraws < kRedrawLimit; ++redraws) c = drawWord(bookIndex, count);
      if (taken(c, j)) {
        // Hardly anything left to draw from: the first free word of the
        // content that differs from the asked one, or no choice at all.
        const auto free = std::find_if(bookIndex.begin(), bookIndex.begin() + count,
                                       [&](std::int32_t p) { return !taken(p, j); });
        // -1 marks a slot with no choice; tick refuses it.
        slot = free != bookIndex.begin() + count ? *free : -1;
        break;
      }
      // After kTypeTurnDowns draws of another type, any free word is taken, so a rare type cannot
      // loop forever.
      if (type == 3 || turnedDown >= kTypeTurnDowns || corvex::vcGetWordTypeFromBook(c) == type) {
        slot = c;
        break;
      }
    }
  }
  return out;
}

TestPaper::TestPaper(const TestSetup& setup)
    : m_questions(makeTestQuestions(setup)),
      m_pool(choicePool(setup)),
      m_pageCount(testPageCount(int(m_questions.size()))) {
  // With every choice at -1, tick refuses all picks until begin builds a page.
  m_pageChoices.fill(-1);
  m_rightSlot.fill(0);
}

void TestPaper::begin() {
  m_page = 0;
  buildPage();
}

void TestPaper::next() {
  // On the last page nothing is rebuilt, so the answers ticked there stay in place.
  if (onLastPage()) return;
  ++m_page;
  buildPage();
}

int TestPaper::questionInSlot(int slot) const {
  const int i = kQuestionsPerPage * m_page + slot;
  // Slots past the last question on the final page give -1.
  return slot >= 0 && slot < kQuestionsPerPage && i < questionCount() ? i : -1;
}

bool TestPaper::tick(int k) {
  if (k < 0 || k >= kPageChoices) return false;
  // k / kChoicesPerQuestion is the question slot; the choice within it is kept as k itself.
  const int i = questionInSlot(k / kChoicesPerQuestion);
  if (i < 0 || choice(k) == -1) return false;
  recordAnswer(m_questions[std::size_t(i)], choice(k));
  return true;
}

void TestPaper::buildPage() {
  for (int q = 0; q < kQuestionsPerPage; ++q) {
    const int i = questionInSlot(q);
    QuestionChoices built;
    // Slots without a question copy a default-built QuestionChoices.
    if (i >= 0) built = buildChoices(m_questions[std::size_t(i)].WordPos, m_pool, int(m_pool.size()));
    m_rightSlot[std::size_t(q)] = built.RightSlot;
    std::copy(built.choices.begin(), built.choices.end(), m_pageChoices.begin() + q * kChoicesPerQuestion);
  }
}

}  // namespace lextest
