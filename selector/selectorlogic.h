#pragma once
// The selector's rules that need no window: word ranges of chosen groups, the
// group list and its rows, the notebook rows, the user books of the shared
// book folder and which of a user book's records are stale.
#include <QString>
#include <QStringList>
#include <array>

namespace lexsel {

inline constexpr int kDefaultPagesPerGroup = 5;
inline constexpr int kNotebookCount = 12;

// ---- groups
// The group list of a book of `pages` pages, `perGroup` pages a group; a
// stored value below 1 counts as the default.
struct GroupLayout {
  int pages = 0;
  int perGroup = kDefaultPagesPerGroup;
  int groups = 0;
  int lastGroupPages = 0;  // pages of the last group
  int pagesOf(int group) const { return group == groups - 1 ? lastGroupPages : perGroup; }
};
GroupLayout groupLayout(int pages, int perGroup);

// First and last word (both included) shown for group g; never past the last
// word of the book. last < first when the group holds no word.
struct WordSpan {
  int first = 0;
  int last = -1;
};
WordSpan groupPreviewSpan(const GroupLayout& layout, int group, int wordCount);

// OK with group g highlighted and `asked` groups typed: either the pages chosen
// or the number of groups that remain, which the dialog says and puts back.
struct GroupChoice {
  bool tooMany = false;
  int remaining = 0;  // groups from g to the end, when tooMany
  int startPage = 0;
  int endPage = 0;
};
GroupChoice chooseGroups(const GroupLayout& layout, int group, int asked);
// "从<g+1>组往后一共只有<n>组单词了".
QString tooManyGroupsMessage(int group, int remaining);

// The word range of chosen pages: the first word falls back to 0 beyond the
// book, the last never passes the book's last word.
WordSpan pagesWordRange(int startPage, int endPage, int wordCount);

// Rows of the group list. A book's row tells how many of the group's pages
// were learned and the latest first-learning day among them.
QString notebookGroupRow(int group);
QString bookGroupRow(int group, int pagesInGroup, int learnedPages, int latestDay);
// "本书共<pages>页,分成<groups>组，每组<P>页,请选一组或几组进行学习".
QString groupHeading(const GroupLayout& layout);
// "第<g+1>组包含以下<n>个单词".
QString groupWordsCaption(int group, int words);

// ---- notebooks
// The default name of notebook i (0-11).
QString defaultNotebookName(int i);
// "<i+1>." and the stored name cut to 40 characters and trimmed.
QString notebookRow(int i, const QString& storedName);

// ---- books
// The user books in `bookFolder`: names beginning with "zj" that have no
// extension, without the "zj", in the folder's listing order; "空" when none.
QStringList userBookTitles(const QString& bookFolder);
// Whether a user book's records (tag, page and date files) were made for
// another state of the book and must go. Only an index that really has words
// can say so: an empty or unreadable index (count <= 0) never condemns them.
bool staleUserRecords(int indexWords, int tagWords);
// Deletes <id>.tag, .pag and .day in the user folder when stale; true when
// anything was deleted.
bool dropStaleUserRecords(const QString& userFolder, const QString& id, int indexWords, int tagWords);

}  // namespace lexsel
