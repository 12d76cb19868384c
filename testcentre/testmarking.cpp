#include "testcentre/testmarking.h"

#include "common/dictionary.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace lextest {

namespace {

// A number as it is joined into a caption: one blank in front for the sign.
QString signedNumber(int n) { return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n); }

}  // namespace

int countRight(std::span<const TestQuestion> questions) {
  return static_cast<int>(std::count_if(questions.begin(), questions.end(),
                                        [](const TestQuestion& q) { return q.IsRight == 1; }));
}

int testScore(int right, int total) {
  if (total <= 0 || right <= 0) return 0;
  return static_cast<int>(std::int64_t{right} * 100 / total);
}

QString totalText(int total) { return QStringLiteral("共 ") + signedNumber(total) + QStringLiteral(" 题"); }

QString rightText(int right) { return QStringLiteral("答对 ") + signedNumber(right) + QStringLiteral(" 题"); }

QString scoreText(int score) { return QStringLiteral("分 数 :") + signedNumber(score); }

std::vector<corvex::VcMessage> appendWrongWords(std::span<const TestQuestion> questions, ktcomm::DictObject& dict,
                                                const QString& curBookFile, int reviewNoteBookFlag,
                                                const std::function<void(int, int)>& progress) {
  const int wrong = static_cast<int>(questions.size()) - countRight(questions);
  std::vector<corvex::NoteWord> words;
  words.reserve(static_cast<std::size_t>(std::max(wrong, 0)));
  // Reading the words from the book is the first half of the work, looking
  // up their pronunciations the second.
  const int total = 2 * wrong;
  int done = 0;
  for (const TestQuestion& q : questions) {
    if (q.IsRight == 1) continue;
    if (progress && done++ % 64 == 0) progress(done, total);
    corvex::NoteWord w;
    // A record that cannot be read gives no word: nothing worth keeping.
    if (corvex::vcGetEnglishWordFromBook(q.WordPos, w.word) <= 0) continue;
    corvex::vcGetExplainFromBook(q.WordPos, w.meaning);
    words.push_back(std::move(w));
  }
  // A user folder the main program never filled (made by hand, or its
  // notebooks deleted) gets the notebooks a new user has, so that the
  // test's wrong words have their notebook.
  corvex::vcCreateMissingNoteBooks();
  // One save for all of them: a word at a time rewrote the notebook per word.
  corvex::vcSetCurNoteBook(kWrongWordNotebook);
  std::function<void(int)> lookedUp;
  if (progress) lookedUp = [&](int n) { progress(wrong + n, total); };
  corvex::VcReport report = corvex::vcAppendNoteBookWords(dict, words, lookedUp);
  if (progress) progress(total, total);
  if (reviewNoteBookFlag == -1) corvex::vcSetCurNoteBook(lexor::toGbk(curBookFile));
  return std::move(report.messages);
}

int keepOnlyWrong(std::vector<TestQuestion>& questions) {
  const auto firstRight = std::stable_partition(questions.begin(), questions.end(),
                                                [](const TestQuestion& q) { return q.IsRight != 1; });
  for (auto it = firstRight; it != questions.end(); ++it) {
    it->WordPos = -1;
    it->ChosenPos = -1;
  }
  return static_cast<int>(firstRight - questions.begin());
}

int resultPageCount(int listed) {
  if (listed <= 0) return 0;
  return listed / kResultRowsPerPage + (listed % kResultRowsPerPage != 0 ? 1 : 0);
}

}  // namespace lextest
