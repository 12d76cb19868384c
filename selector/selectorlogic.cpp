/*
 * Window-free rules used by the selector dialogs. Group arithmetic splits a page count into
 * groups, picks page ranges for a run of groups and maps pages to words at 7 words per page.
 * Formatting helpers build the rows and captions the dialogs show. The file also lists the user
 * books in a folder and deletes a user book's records when their word count no longer matches the
 * index.
 */
#include "selector/selectorlogic.h"

#include "engine/bookcatalogue.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace lexsel {

// Example: 12 pages, 5 per group gives 3 groups with 2 pages in the last. 10 pages gives 2 groups
// with 5 in the last. 0 pages gives 0 groups with `lastGroupPages` 5. Negative page counts count
// as 0.
GroupLayout groupLayout(int pages, int perGroup) {
  GroupLayout g;
  g.pages = std::max(pages, 0);
  g.perGroup = perGroup < 1 ? kDefaultPagesPerGroup : perGroup;
  g.groups = g.pages / g.perGroup + (g.pages % g.perGroup ? 1 : 0);
  g.lastGroupPages = g.pages % g.perGroup ? g.pages % g.perGroup : g.perGroup;
  return g;
}

WordSpan groupPreviewSpan(const GroupLayout& layout, int group, int wordCount) {
  WordSpan s;
  // Example: with 5 pages per group, group 1 shows words 35 to 69. The last group always runs to
  // the book's last word, and every span is clamped to it.
  s.first = group * layout.perGroup * 7;
  s.last = group == layout.groups - 1 ? wordCount - 1 : s.first + layout.perGroup * 7 - 1;
  s.last = std::min(s.last, wordCount - 1);
  return s;
}

GroupChoice chooseGroups(const GroupLayout& layout, int group, int asked) {
  GroupChoice c;
  // A run that passes the end is refused, reporting how many groups remain from `group`. An
  // `asked` of 0 or less is never refused and counts as one group.
  if (asked > 0 && group + asked > layout.groups) {
    c.tooMany = true;
    c.remaining = layout.groups - group;
    return c;
  }
  const int a = asked <= 0 ? 1 : asked;
  c.startPage = group * layout.perGroup;
  // When the run reaches the last group, that group's short page count is used. Example with 12
  // pages, 5 per group, group 1 and 2 asked: start 5, end 5 + 5 + 2 - 1 = 11.
  if (group + a >= layout.groups)
    c.endPage = c.startPage + (a - 1) * layout.perGroup + layout.lastGroupPages - 1;
  else
    c.endPage = c.startPage + a * layout.perGroup - 1;
  return c;
}

QString tooManyGroupsMessage(int group, int remaining) {
  return QStringLiteral("从%1组往后一共只有%2组单词了").arg(group + 1).arg(remaining);
}

WordSpan pagesWordRange(int startPage, int endPage, int wordCount) {
  WordSpan s;
  s.first = 7 * startPage;
  // A start past the book restarts at word 0, but the length still comes from the page count
  // before the last-word clamp.
  if (s.first >= wordCount) s.first = 0;
  s.last = s.first + 7 * (endPage - startPage + 1) - 1;
  if (s.last >= wordCount) s.last = wordCount - 1;
  return s;
}

QString notebookGroupRow(int group) { return QStringLiteral("第%1组").arg(group + 1); }

QString bookGroupRow(int group, int pagesInGroup, int learnedPages, int latestDay) {
  const QString head = QStringLiteral("第%1组    ").arg(group + 1);
  if (learnedPages == 0) return head + QStringLiteral("没学过");
  const QDate d = lexor::dateOfDayNumber(latestDay);
  // Month and day are not zero-padded, so a date reads like 2-3 rather than 02-03.
  const QString date = QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
  // `learnedPages >= pagesInGroup` marks the group as fully learned; anything above 0 and below
  // that is partly learned.
  const QString state = learnedPages >= pagesInGroup ? QStringLiteral("都学过      ") : QStringLiteral("部分学过    ");
  return head + state + QStringLiteral("最晚初记日期： ") + date;
}

QString groupHeading(const GroupLayout& layout) {
  return QStringLiteral("本书共%1页,分成%2组，每组%3页,请选一组或几组进行学习")
      .arg(layout.pages)
      .arg(layout.groups)
      .arg(layout.perGroup);
}

QString groupWordsCaption(int group, int words) {
  return QStringLiteral("第%1组包含以下%2个单词").arg(group + 1).arg(words);
}

QString defaultNotebookName(int i) {
  static const char* const names[kNotebookCount] = {"第一笔记本", "第二笔记本",   "第三笔记本",   "第四笔记本",
                                                    "第五笔记本", "第六笔记本",   "临时笔记本",   "错误笔记本",
                                                    "第九笔记本", "第十笔记本",   "第十一笔记本", "第十二笔记本"};
  // An index outside 0 to 11 gives an empty name rather than reading past the table.
  return i >= 0 && i < kNotebookCount ? QString::fromUtf8(names[i]) : QString();
}

QString notebookRow(int i, const QString& storedName) {
  return QStringLiteral("%1.").arg(i + 1) + storedName.left(40).trimmed();
}

QStringList userBookTitles(const QString& bookFolder) {
  QStringList titles;
  const QStringList entries = lexor::findEntries(QDir(bookFolder).filePath(QStringLiteral("zj*")), lexor::EntryKind::Files);
  for (const QString& path : entries) {
    const QString name = QFileInfo(path).fileName();
    // Names with a dot, and a bare "zj" with nothing after it, are skipped.
    if (name.contains(QLatin1Char('.')) || name.size() <= 2) continue;
    titles << name.mid(2);
  }
  if (titles.isEmpty()) titles << QString::fromUtf8(corvex::catalogue::kNoUserBook);
  return titles;
}

bool staleUserRecords(int indexWords, int tagWords) { return indexWords > 0 && tagWords != indexWords; }

bool dropStaleUserRecords(const QString& userFolder, const QString& id, int indexWords, int tagWords) {
  if (!staleUserRecords(indexWords, tagWords)) return false;
  bool any = false;
  // `remove` is written before `|| any` so it still runs after an earlier success; a file that is
  // absent or fails to delete leaves `any` as it was.
  for (const char* ext : {".tag", ".pag", ".day"}) {
    const QString path = lexor::resolvePath(QDir(userFolder).filePath(id + QString::fromLatin1(ext)));
    if (QFile::exists(path)) any = QFile::remove(path) || any;
  }
  return any;
}

}  // namespace lexsel
