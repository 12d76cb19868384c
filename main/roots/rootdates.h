#pragma once
// Rules of the root review-date dialog that need no window: the root interval
// table, the learned roots by day, the month list, the recommended critical
// days, the chosen days with their running total, and the roots OK hands on.
#include "main/shell/lexorglobals.h"

#include <QString>
#include <array>
#include <span>
#include <vector>

namespace lexmain {

inline constexpr std::array<std::int32_t, 7> kRootDefaultIntervals{0, 1, 3, 10, 30, 70, 120};
inline constexpr int kRootReviewSeparately = 400;
inline constexpr int kRootReviewTogether = 300;
inline constexpr int kFirstRootYear = 1996;

// Entries 0-6 of DefaultIntervals, UserIntervals and Intervals, and
// UseDefaultIntervals, from the settings "DefaultInterval" and
// "UserInterval1".."UserInterval6" with the root defaults.
void LoadRootIntervals(LexorGlobals& g);

// A learned root: its learn day and its index in RootRecords.
struct LearnedRoot {
  int day = 0;
  int index = 0;
  bool operator==(const LearnedRoot&) const = default;
};
// Every record with a learn date, in library order.
std::vector<LearnedRoot> learnedRoots(std::span<const RootEntry> records);

// One day of a list: its text, its day number and its root count. The count
// is carried here, never read back from the text, so a day of 1,000 roots
// and more keeps its count.
struct RootDayItem {
  QString text;
  int day = 0;
  int count = 0;
};
// "个词根" for word roots (type 4), "个类别" for any other type.
QString rootUnit(int rootLibId);
// "MM-DD-YYYY   nnn 个词根" (month list) or "... nnn个词根" (recommendation);
// the count has at least three digits.
QString rootDayText(int day, int count, int rootLibId, bool recommended);

// The days of the month that have learned roots, by day.
std::vector<RootDayItem> monthRootDays(std::span<const LearnedRoot> learned, int year, int month, int rootLibId);
// Seven recommendation items, one per critical day today - Intervals[i]
// (counts of 0 included); the critical days go to criticalDays.
std::vector<RootDayItem> recommendRootDays(std::span<const LearnedRoot> learned, std::span<const std::int32_t> intervals,
                                           int today, int rootLibId, std::array<std::int32_t, 8>& criticalDays);

// Summary line: "共要复习n个词根", after a recommendation "共要复习 n个词根".
QString rootSummaryText(int total, int rootLibId, bool afterRecommend);

// The chosen days, sorted as text; a day is chosen at most once.
class ChosenRootDays {
 public:
  bool hasDay(int day) const;
  // False (nothing added) when the day is chosen already.
  bool add(const RootDayItem& item);
  void removeAt(int row);
  void clear();
  const std::vector<RootDayItem>& items() const { return m_items; }
  int total() const { return m_total; }

 private:
  std::vector<RootDayItem> m_items;
  int m_total = 0;
};

// The roots OK hands on: for each chosen day in list order, the roots learned
// that day in library order; or every learned root.
std::vector<std::int32_t> chosenRoots(const ChosenRootDays& chosen, std::span<const LearnedRoot> learned);
std::vector<std::int32_t> allLearnedRoots(std::span<const LearnedRoot> learned);

inline constexpr char kNoRootRecord[] =
    "没有您的学习记录，说明您还没有学过本书。您应该先“初记”了本书，才能复习。.";
inline constexpr char kRootDayChosen[] = "您已经选过这个日期了.";
inline constexpr char kNoRootDayChosen[] = "您没有选择要复习的日期，或您在选好的日期里没有学习新单词.";

}  // namespace lexmain
