#pragma once
// Marking a handed-in test, without a window: the right count and the score,
// the wrong words appended to the wrong-word notebook note12, the "only wrong
// answers" rearrangement of the question records and the result list's pages.
#include "testcentre/testtypes.h"

#include "engine/vcapi/vc_notes.h"

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace ktcomm {
class DictObject;
}

namespace lextest {

inline constexpr char kWrongWordNotebook[] = "note12";
inline constexpr char kMsgCardNotAdded[] = "卡片文件添加错误.单词并未被添加到卡片盒.";

// Questions answered right (IsRight 1).
int countRight(std::span<const TestQuestion> questions);

// The score: the whole part of right / total x 100, worked out on whole
// numbers so that 29 of 100 gives 29, not the 28 a floating product would.
// 0 for an empty test.
int testScore(int right, int total);

// Captions of the score panels; numbers carry their blank for the sign.
QString totalText(int total);  // "共  10 题"
QString rightText(int right);  // "答对  7 题"
QString scoreText(int score);  // "分 数 : 70"

// Appends the word and meaning of every question not answered right, in
// question order, to note12 of the current folder through the engine (which
// adds the dictionary's pronunciation), all in one save. For a test on a
// notebook (reviewNoteBookFlag -1) the tested notebook is made the engine's
// current notebook again afterwards. progress, when given, hears (steps
// done, steps in all) now and then and at the end. Returns the engine's
// messages, in order, for the caller to show.
std::vector<corvex::VcMessage> appendWrongWords(std::span<const TestQuestion> questions, ktcomm::DictObject& dict,
                                                const QString& curBookFile, int reviewNoteBookFlag,
                                                const std::function<void(int, int)>& progress = {});

// Moves the questions not answered right, in their order, to the front and
// blanks the rest (WordPos and ChosenPos -1). Returns how many were moved.
int keepOnlyWrong(std::vector<TestQuestion>& questions);

// Pages of ten rows for this many listed questions (0 for none).
int resultPageCount(int listed);

}  // namespace lextest
