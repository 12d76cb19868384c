/*
 * Converts page records between this program's twelve-slot records and the engine's PageTag, and
 * derives page and group facts from them: status texts, the start page, word counts, group ranges
 * and resets. Record slots 0-6 hold review days, 7 the learn day, 8 the bookmark, 9 the state, 10
 * the review count and 11 a spare value. Group functions take a GroupPlan for the page count and
 * pages per group. When a record vector is shorter than the plan, the loops stop at its end.
 */
#include "pagelogic.h"

#include <QDate>
#include <algorithm>

#include "platform/services.h"

namespace lexmain {

corvex::PageTag toPageTag(const PageRecord& r) {
  corvex::PageTag t;
  for (int i = 0; i < 7; ++i) t.reviewDays[i] = r[i];
  t.learnDay = r[7];
  t.bookmark = r[8];
  // The state is read as signed, so the 0xFFFF stored by toPageRecord's reverse cast comes back as
  // -1.
  t.state = static_cast<std::int16_t>(r[9]);
  t.reviews = r[10];
  t.spare = r[11];
  return t;
}

PageRecord toPageRecord(const corvex::PageTag& t) {
  PageRecord r{};
  for (int i = 0; i < 7; ++i) r[i] = t.reviewDays[i];
  r[7] = t.learnDay;
  r[8] = t.bookmark;
  r[9] = static_cast<std::uint16_t>(t.state);
  r[10] = t.reviews;
  r[11] = t.spare;
  return r;
}

std::vector<corvex::PageTag> toPageTags(std::span<const PageRecord> records) {
  std::vector<corvex::PageTag> out;
  out.reserve(records.size());
  for (const auto& r : records) out.push_back(toPageTag(r));
  return out;
}

void copyBack(std::span<const corvex::PageTag> tags, std::vector<PageRecord>& records) {
  records.resize(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) records[i] = toPageRecord(tags[i]);
}

int sanePagesPerGroup(const QString& stored) {
  bool ok = false;
  const double v = stored.trimmed().toDouble(&ok);
  // Input that is not a number, below 1, NaN (which fails v >= 1) or above a million gives 5.
  // Other values round half up, for example "7.5" gives 8.
  if (!ok || !(v >= 1) || v > 1e6) return 5;
  return static_cast<int>(v + 0.5);
}

QString pagePositionText(int page, int pagesPerGroup) {
  const int n = pagesPerGroup < 1 ? 5 : pagesPerGroup;
  // Groups and pages are counted from 1. For example, page 12 with 5 pages per group is group 3,
  // page 3, page 13 in all.
  return QStringLiteral("当前是第 %1 组第 %2 页, 总第 %3 页").arg(page / n + 1).arg(page % n + 1).arg(page + 1);
}

QString pageStateText(const PageRecord& r) {
  const int state = pageState(r);
  if (state == 1) return QStringLiteral("本页没学过");
  if (state == 3) return QStringLiteral("本页正在学");
  const int day = corvex::vcGetPageLearnDate(toPageTag(r));
  const QDate d = lexor::dateOfDayNumber(day);
  return QStringLiteral("本页初记日期：") + d.toString(QStringLiteral("MM-dd-yyyy"));
}

QString newLearnedText(int pages) { return QStringLiteral("新学了 %1 页").arg(pages); }

int wholeBookStartPage(std::span<const PageRecord> records, int pageCount, bool& finished) {
  finished = false;
  // The stop page is kept in slot 9 of the record just past the last page, so the vector needs
  // pageCount + 1 entries.
  if (pageCount <= 0 || records.size() < static_cast<std::size_t>(pageCount) + 1) return 0;
  int page = static_cast<std::int16_t>(records[pageCount][9]);
  // -1 means no stop page. The start is then the first page not yet learned; if there is none, the
  // book is finished.
  if (page == -1) {
    const auto tags = toPageTags(records);
    page = corvex::vcGetNextPage(corvex::PageNotLearned, -1, pageCount, tags);
    if (page < 0) {
      finished = true;
      return 0;
    }
    return page;
  }
  // Records converted from older editions may hold any stop page.
  return std::clamp(page, 0, pageCount - 1);
}

int groupWordCount(int first, int last, int words, int pageCount) {
  int r = 7;
  // Pages hold 7 words; only a group that reaches the last page can hold fewer. For example, 100
  // words with pages 10 to 14 of 15 gives 4*7 + 100%7 = 30.
  if (last >= pageCount - 1 && words % 7 != 0) r = words % 7;
  return (last - first) * 7 + r;
}

int learnPages(std::vector<PageRecord>& records, int first, int last, int today) {
  int marked = 0;
  for (int p = std::max(first, 0); p <= last && p < static_cast<int>(records.size()); ++p) {
    // Only pages whose state is 1 are marked; the others are left alone and not counted.
    if (pageState(records[p]) != 1) continue;
    corvex::PageTag t = toPageTag(records[p]);
    t.state = corvex::PageBeingLearned;
    corvex::vcSetPageLearnDate(t, today);
    records[p] = toPageRecord(t);
    ++marked;
  }
  return marked;
}

QString groupLine(const GroupPlan& plan, int g, std::span<const PageRecord> records) {
  const QString head = QStringLiteral("第%1组    ").arg(g + 1);
  int learned = 0;
  // A learn date of -1 means not learned. latest keeps the highest date seen, never below 100.
  int latest = 100;
  const int first = g * plan.perGroup;
  const int end = std::min(plan.pages, first + plan.perGroup);
  for (int p = first; p < end && p < static_cast<int>(records.size()); ++p) {
    const int d = corvex::vcGetPageLearnDate(toPageTag(records[p]));
    if (d == -1) continue;
    ++learned;
    latest = std::max(latest, d);
  }
  if (learned == 0) return head + QStringLiteral("没学过");
  // A group counts as fully learned when every page is learned, which for the last group means its
  // shorter page count.
  const bool all = learned == plan.perGroup || (g == plan.groups() - 1 && learned == plan.lastGroupPages());
  const QDate d = lexor::dateOfDayNumber(latest);
  return head + (all ? QStringLiteral("都学过      最晚初记日期： ") : QStringLiteral("部分学过    最晚初记日期： ")) +
         QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

bool groupRange(const GroupPlan& plan, int k, int m, int& first, int& last) {
  const int g = plan.groups();
  // The range covers groups k to k+m-1. For example, with 5 pages per group, 4 groups and 3 pages
  // in the last, k=2 and m=2 give pages 10 to 17.
  if (m <= 0 || k < 0 || k + m > g) return false;
  first = k * plan.perGroup;
  if (k + m < g) {
    last = first + m * plan.perGroup - 1;
  } else {
    last = first + (m - 1) * plan.perGroup + plan.lastGroupPages() - 1;
  }
  return true;
}

void restoreGroup(const GroupPlan& plan, int g, std::vector<PageRecord>& records) {
  const int first = g * plan.perGroup;
  const int end = first + plan.pagesOf(g);
  for (int p = first; p < end && p < plan.pages && p < static_cast<int>(records.size()); ++p) {
    PageRecord& r = records[p];
    // Review days, learn day, state and review count go back to their unlearned values; the
    // bookmark and spare slots are kept.
    for (int i = 0; i < 7; ++i) r[i] = 0;
    r[7] = 0xFFFF;
    r[9] = 1;
    r[10] = 0;
  }
}

}  // namespace lexmain
