#pragma once
// The book classes of the book dialogs (the main program's and the side
// programs') and the titles of the books shipped in
// each. A shipped book's files are named after its place in these tables
// ("<class>b<position>"); user books are "zj" + their title.
#include <QString>
#include <QStringList>

namespace corvex::catalogue {

inline constexpr int kBookClassCount = 19;
inline constexpr int kUserBookClass = 0;
inline constexpr int kRootBookClass = 7;
inline constexpr int kCategoryBookClass = 8;
inline constexpr char kUserBookClassCaption[] = "您自己添加的书本";
inline constexpr char kUserBookPrefix[] = "zj";
inline constexpr char kNoUserBook[] = "空";

// The 19 class captions in list order.
QStringList bookClassCaptions();
// The titles of a shipped class in list order; empty for the user-book class
// and for positions outside the table.
QStringList bookTitles(int classIdx);
// "<class>b<book>" for a shipped class, "zj" + the trimmed entry for the
// user-book class.
QString bookId(int classIdx, int bookIdx, const QString& entry);
// The title of a book id ("<class>b<book>" of the tables, "zj" + title); empty
// for ids of neither form (notebooks among them) and places outside the tables.
QString bookTitleOf(const QString& id);

}  // namespace corvex::catalogue
