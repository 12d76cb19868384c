#pragma once
// The two self tests of the main program's test menu, without a window:
// meaning recall on the current book ("LexorTest Recall") and the estimate of
// the learner's vocabulary from a sample of the frequency levels
// ("LexorTest Evaluate"). Words are read through the engine's book functions.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

namespace lextest {

enum class SelfTestKind { Choice, Recall, Evaluate };

// What the command line asks for: "Recall" or "Evaluate" (any letter case)
// as the first argument after the program; anything else is the choice test.
SelfTestKind selfTestKind(const QStringList& arguments);

inline constexpr int kRecallWords = 20;    // words of one recall test
inline constexpr int kLevelSample = 5;     // words asked of each frequency level
inline constexpr int kFrequencyLevels = 20;  // books 4b0 .. 4b19

inline constexpr char kRecallCaption[] = "澄心记考试中心 - 词义回想测试";
inline constexpr char kEvaluateCaption[] = "澄心记考试中心 - 总词汇量估测";
inline constexpr char kMsgRecallNoWords[] = "当前的书打不开或者没有单词，无法进行词义回想测试。请先在《澄心记》中选一本有单词的书。";
inline constexpr char kMsgNoFrequencyBooks[] =
    "没有找到“按使用频率分级词汇”（一级词汇到二十级词汇），无法估测总词汇量。";

// `count` different numbers of 0 .. size - 1 in random order (all of them
// when size <= count), drawn from the program's random service.
std::vector<std::int32_t> drawDistinct(int size, int count);

// One word asked.
struct SelfTestItem {
  QString word;
  QString meaning;
  int level = -1;  // frequency level (0-based) of an estimate item, else -1
};

// The words of library positions `positions` of book `bookId` (path rule of
// the engine); empty when its library does not open.
std::vector<SelfTestItem> readItems(const QString& bookId, std::span<const std::int32_t> positions, int level = -1);
// The library positions of book `bookId` in index order; empty when its
// index is missing or unreadable.
std::vector<std::int32_t> readBookPositions(const QString& bookId);

// A recall test of book `bookId`: up to kRecallWords of its words at random.
std::vector<SelfTestItem> recallItems(const QString& bookId);

// A frequency level as the estimate sees it.
struct LevelResult {
  int size = 0;   // words of the level's book; 0: not installed
  int asked = 0;
  int known = 0;
};

// The estimate's plan: kLevelSample words of each installed level, levels in
// order of frequency; `levels` receives each level's size.
std::vector<SelfTestItem> estimateItems(std::vector<LevelResult>& levels);

// Words the learner knows, counted level by level as the share known of the
// words asked times the level's size, rounded to whole words.
int estimateVocabulary(std::span<const LevelResult> levels);

// The result texts.
QString recallResultText(int asked, int recalled);
QString estimateResultText(std::span<const LevelResult> levels);

}  // namespace lextest
