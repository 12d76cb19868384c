#pragma once
// Page-learning rules that need no window: page records between the shared
// block and the engine, status texts, start pages, group sizes and ranges.
#include "engine/vcapi/vc_base_pages.h"
#include "main/shell/lexorglobals.h"

#include <QString>
#include <span>
#include <vector>

namespace lexmain {

inline constexpr int kRows = 7;

// The shared block keeps page records as twelve raw values; the engine works
// on its own record type. Values 0-6 review days, 7 learn day, 8 bookmark,
// 9 state, 10 reviews, 11 spare.
corvex::PageTag toPageTag(const PageRecord& r);
PageRecord toPageRecord(const corvex::PageTag& t);
std::vector<corvex::PageTag> toPageTags(std::span<const PageRecord> records);
void copyBack(std::span<const corvex::PageTag> tags, std::vector<PageRecord>& records);

inline int pageState(const PageRecord& r) { return static_cast<std::int16_t>(r[9]); }

// A group size stored by other means may be 0, negative or not a number;
// such a value is taken as the default of 5, so nothing divides by zero.
int sanePagesPerGroup(const QString& stored);

// "当前是第 g 组第 p 页, 总第 n 页".
QString pagePositionText(int page, int pagesPerGroup);
// Panel 3: "本页没学过", "本页正在学" or "本页初记日期：mm-dd-yyyy".
QString pageStateText(const PageRecord& r);
QString newLearnedText(int pages);  // "新学了 n 页"

// The page a whole-book opening starts on: the stored stop page, else the
// first page not learned. finished is set when there is no stop page and no
// page is left to learn (the page is then 0). A stop page beyond the last
// page is brought back to the last page.
int wholeBookStartPage(std::span<const PageRecord> records, int pageCount, bool& finished);

// Words of the group from page first to page last of a book of `words` words.
int groupWordCount(int first, int last, int words, int pageCount);

// Marks every page of first..last that is not learned as being learned on
// `today`; the number of pages so marked.
int learnPages(std::vector<PageRecord>& records, int first, int last, int today);

// ---- study plan by groups
struct GroupPlan {
  int pages = 0;
  int perGroup = 5;
  int groups() const { return pages / perGroup + (pages % perGroup ? 1 : 0); }
  int lastGroupPages() const { return pages % perGroup ? pages % perGroup : perGroup; }
  int pagesOf(int g) const { return g == groups() - 1 ? lastGroupPages() : perGroup; }
};
// The list line of group g: "第n组    没学过" or with its latest learn date.
QString groupLine(const GroupPlan& plan, int g, std::span<const PageRecord> records);
// Pages of m groups from group k; false when m groups do not remain.
bool groupRange(const GroupPlan& plan, int k, int m, int& first, int& last);
// Returns the pages of group g to "not learned".
void restoreGroup(const GroupPlan& plan, int g, std::vector<PageRecord>& records);

}  // namespace lexmain
