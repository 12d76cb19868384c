/*
 * Handles the user's books: titles read from the book folder, a saved choice mapped back to a
 * class and book position, deletion of a user book's files and records as one transaction, checks
 * on a new book's name, and making the new book by merging or subtracting two books through the
 * engine. makeUserBook expects the user folder as the current folder, since it reaches the library
 * through a relative path.
 */
#include "bookchoice.h"

#include "booktitles.h"
#include "engine/vcapi/vc_userbooks.h"
#include "platform/codepage.h"
#include "platform/fileset.h"
#include "platform/names.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace lexmain {

QStringList listUserBookTitles(const QString& bookFolder) {
  QStringList out;
  const QFileInfoList entries = QDir(bookFolder).entryInfoList(QDir::Files, QDir::Name);
  // Entries are already sorted by name, so a title's index is its place in that order.
  for (const QFileInfo& fi : entries) {
    const QString name = fi.fileName();
    if (!name.startsWith(QLatin1String(kUserBookPrefix), Qt::CaseInsensitive)) continue;
    // A name that is only the prefix would give an empty title; names with a reserved extension
    // are skipped too.
    if (name.size() <= 2 || lexor::hasReservedExtension(name)) continue;
    // The first two characters, the prefix, are dropped to give the title.
    out << name.mid(2);
  }
  return out;
}

int bookListSize(int classIdx, const QStringList& userTitles) {
  // With no titles the user class still counts one entry, so a saved book index 0 stays valid.
  if (classIdx == kUserBookClass) return userTitles.isEmpty() ? 1 : static_cast<int>(userTitles.size());
  return static_cast<int>(bookTitles(classIdx).size());
}

// Tried in order: a user-book id matched by trimmed title, a shipped id such as "3b12" (class 3,
// book 12), then the saved indices, each reset to 0 when out of range.
ChoicePos restoreChoice(const SavedChoice& saved, const QStringList& userTitles) {
  const QString id = saved.id.trimmed();
  if (id.startsWith(QLatin1String(kUserBookPrefix), Qt::CaseInsensitive)) {
    const QString title = id.mid(2);
    for (int i = 0; i < userTitles.size(); ++i)
      if (userTitles[i].trimmed() == title) return {kUserBookClass, i};
  } else {
    static const QRegularExpression shipped(QStringLiteral("^(\\d+)b(\\d+)$"));
    const QRegularExpressionMatch m = shipped.match(id);
    if (m.hasMatch()) {
      const int c = m.captured(1).toInt();
      const int b = m.captured(2).toInt();
      // Class 0 never matches here, so an id such as "0b4" falls through to the saved indices.
      if (c > 0 && c < kBookClassCount && b < bookListSize(c, userTitles)) return {c, b};
    }
  }
  ChoicePos pos;
  pos.classIdx = saved.classIdx >= 0 && saved.classIdx < kBookClassCount ? saved.classIdx : 0;
  const int n = bookListSize(pos.classIdx, userTitles);
  pos.bookIdx = saved.bookIdx >= 0 && saved.bookIdx < n ? saved.bookIdx : 0;
  return pos;
}

bool deleteUserBookFiles(const QString& bookFolder, const QString& userFolder, const QString& title) {
  const QString id = QString::fromLatin1(kUserBookPrefix) + title;
  QDir books(bookFolder);
  QDir user(userFolder);
  // One transaction across both folders: a crash never leaves an index
  // without its library, or records of a book that is gone.
  std::vector<QString> files{books.filePath(id), books.filePath(id + QStringLiteral(".lib")),
                             user.filePath(id + QStringLiteral(".tag")), user.filePath(id + QStringLiteral(".pag"))};
  // Matches this book's .tes records: twelve digits, the id, three digits, case ignored; escaping
  // keeps characters of the title literal.
  const QRegularExpression own(QStringLiteral("^\\d{12}%1\\d{3}\\.tes$").arg(QRegularExpression::escape(id)),
                               QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : user.entryList(QDir::Files))
    if (own.match(name).hasMatch()) files.push_back(user.filePath(name));
  return lexor::removeTogether(files);
}

bool deleteBookRecords(const QString& id) {
  // Together: tags without their pages (or pages without their tags) would be
  // read as records of the book made anew.
  const QString records[] = {lexor::resolvePath(id + QStringLiteral(".tag")),
                             lexor::resolvePath(id + QStringLiteral(".pag"))};
  return lexor::removeTogether(records);
}

bool isShippedBookTitle(const QString& title) {
  for (int c = 0; c < kBookClassCount; ++c)
    if (c != kUserBookClass && bookTitles(c).contains(title, Qt::CaseInsensitive)) return true;
  return false;
}

// Returns the first refusal in this order: missing first book, missing second, same books, blank
// name, invalid title, shipped title, new id equal to an input; only on success is the checked
// name stored through `name`.
QString newBookRefusal(const QString& id1, const QString& id2, const QString& typedName, QString* name) {
  if (id1.isEmpty()) return QString::fromUtf8(kMsgNoBook1);
  if (id2.isEmpty()) return QString::fromUtf8(kMsgNoBook2);
  if (id1 == id2) return QString::fromUtf8(kMsgSameBooks);
  if (typedName.trimmed().isEmpty()) return QString::fromUtf8(kMsgNoNewName);
  const lexor::NameCheck check = lexor::validateBookTitle(typedName);
  if (!check.ok) return check.error;
  if (isShippedBookTitle(check.name)) return QString::fromUtf8(kMsgShippedTitle);
  const QString id = QString::fromLatin1(kUserBookPrefix) + check.name;
  // Case is ignored here, so "ZJWords" clashes with an input "zjwords".
  if (id.compare(id1, Qt::CaseInsensitive) == 0 || id.compare(id2, Qt::CaseInsensitive) == 0)
    return QString::fromUtf8(kMsgNewNameIsInput);
  if (name) *name = check.name;
  return {};
}

bool userBookExists(const QString& bookFolder, const QString& title) {
  const QString id = QDir(bookFolder).filePath(QString::fromLatin1(kUserBookPrefix) + title);
  // Either the index or its .lib, each with its path resolved, counts as an existing book.
  for (const QString& file : {id, id + QStringLiteral(".lib")})
    if (QFileInfo::exists(lexor::resolvePath(file))) return true;
  return false;
}

NewBookOutcome makeUserBook(const QString& id1, const QString& id2, const QString& name, bool subtract) {
  NewBookOutcome out;
  const QString userFolder = QDir::currentPath();
  // When the library folder cannot be entered, the current folder is unchanged and only the open
  // error is reported.
  if (!QDir::setCurrent(QStringLiteral("../bdclib"))) {
    out.messages << QString::fromUtf8(kMsgBookOpenError);
    return out;
  }
  // Names go to the engine in GBK, with each library named as its index plus ".lib".
  const std::string a = lexor::toGbk(id1), b = lexor::toGbk(id2);
  const std::string n = lexor::toGbk(QString::fromLatin1(kUserBookPrefix) + name);
  const corvex::VcReport r = subtract ? corvex::vcSubOneBook(a, a + ".lib", b, b + ".lib", n, n + ".lib")
                                      : corvex::vcMergeTwoBook(a, a + ".lib", b, b + ".lib", n, n + ".lib");
  // Restored before the result is read, so later relative paths start from the user folder again.
  QDir::setCurrent(userFolder);
  out.messages = r.texts();
  // The merge reports an unreadable input as 0, the subtraction as -1; a
  // subtraction that leaves nothing is 0.
  if (r.result == -1 || (!subtract && r.result == 0)) {
    out.messages << QString::fromUtf8(kMsgBookOpenError);
  } else if (r.result == 0) {
    out.messages << QString::fromUtf8(kMsgNewBookEmpty);
  } else {
    out.made = true;
    out.messages << QString::fromUtf8(kMsgNewBookDone);
  }
  return out;
}

}  // namespace lexmain
