#pragma once
// What the test centre's windows hand each other: the main window sets up a
// test (TestSetup), the test window fills one record per question
// (TestQuestion), and the result window marks and lists those records.
#include <QString>
#include <cstdint>
#include <vector>

namespace lextest {

inline constexpr char kMainCaption[] = "澄心记考试中心";
// Caption of the test and result windows.
inline constexpr char kTestCaption[] = "澄心记2001";
inline constexpr int kMinimumQuestions = 8;
inline constexpr int kQuestionsPerPage = 4;
inline constexpr int kChoicesPerQuestion = 4;
inline constexpr int kResultRowsPerPage = 10;

// A number joined into a caption: a blank stands where a sign would, so
// "共 " + 9 + " 题" reads "共  9 题".
inline QString captionNumber(int n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }

// One question of a test, in question order.
struct TestQuestion {
  std::int32_t WordPos = -1;    // library position of the asked word
  std::int32_t IsRight = 0;     // 1 when the chosen answer is the asked word
  std::int32_t ChosenPos = -1;  // library position of the chosen choice; -1 unanswered
};

// What the main window hands a test. The content's book index is copied, so
// the range panel cannot change under a running test.
struct TestSetup {
  std::vector<std::int32_t> TestWords;  // word numbers of the content, in question order
  int TestQuestionCount = 0;            // N: the first N entries of TestWords are asked
  int AskByMeaning = 0;                 // 1: the question shows the meaning, the choices English words
  std::vector<std::int32_t> RangeWords;  // word numbers of the chosen range, where wrong choices come from (empty: the whole content)
  std::vector<std::int32_t> BookIndex;  // library position of each word number
  int BookWordCount = 0;
  QString CurBookFile;                  // book id, or notebook path
  int ReviewNoteBookFlag = 0;           // -1 when the content is a notebook
};

}  // namespace lextest
