#include "upgradeplan.h"

#include "carryover.h"
#include "oldfolder.h"

#include "common/fileops.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"
#include "suitekit/folderswap.h"
#include "suitekit/userfolderuse.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uplift {

namespace {

std::string gbk(const QString& s) { return lexor::toGbk(s); }

// What an old installation's files may weigh: anything larger is no record.
constexpr std::uint64_t kMaxRecordBytes = 64u << 20;
constexpr std::uint64_t kMaxBookBytes = 64u << 20;
constexpr std::uint64_t kMaxNoteBytes = 256u << 20;
QString file(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

// The names of one folder, listed once, for the tables' renames and
// deletions. A name is found as the common library finds it (as written, or
// in another case; of several such, the first in order), but most names a
// table holds are not there, and the library would list the folder again
// for each of them.
class FolderNames {
 public:
  explicit FolderNames(const QString& folder) : m_folder(folder) {
    const QByteArray dir = QFile::encodeName(folder);
    lexor::forEachEntry(dir.constData(), [this](const char* e, unsigned char, int) { add(QFile::decodeName(e)); });
  }
  // A regular file (or a link to one) from is renamed to to (over a file
  // there in another case); anything else is left alone.
  void rename(const QString& from, const QString& to) {
    const QString source = find(from);
    if (source.isEmpty() || !regular(source)) return;
    QString target = find(to);
    if (target.isEmpty()) target = to;
    if (target == source) return;
    if (::rename(QFile::encodeName(file(m_folder, source)).constData(),
                 QFile::encodeName(file(m_folder, target)).constData()) != 0)
      return;
    drop(source);
    drop(target);
    add(target);
  }
  void remove(const QString& name) {
    const QString found = find(name);
    if (found.isEmpty() || !regular(found)) return;
    if (::unlink(QFile::encodeName(file(m_folder, found)).constData()) == 0 || errno == ENOENT) drop(found);
  }

 private:
  QString find(const QString& name) const {
    const auto it = m_byCase.find(name.toCaseFolded());
    if (it == m_byCase.end()) return {};
    return it->second.contains(name) ? name : it->second.front();
  }
  bool regular(const QString& name) const {
    struct stat st {};
    return ::stat(QFile::encodeName(file(m_folder, name)).constData(), &st) == 0 && S_ISREG(st.st_mode);
  }
  void add(const QString& name) {
    QStringList& same = m_byCase[name.toCaseFolded()];
    same.insert(std::lower_bound(same.begin(), same.end(), name), name);
  }
  void drop(const QString& name) {
    const auto it = m_byCase.find(name.toCaseFolded());
    if (it == m_byCase.end()) return;
    it->second.removeOne(name);
    if (it->second.isEmpty()) m_byCase.erase(it);
  }

  QString m_folder;
  std::map<QString, QStringList> m_byCase;  // by the name case-folded
};

// A folder argument of the engine and the common library: ends in a separator.
std::string folderArg(const QString& folder) { return gbk(folder + QLatin1Char('/')); }

void say(const QString& text) { lexor::messages().show(text); }
// Every question of the upgrade is about overwriting what is there (a
// user's records, every user's notes, shared user books): Enter answers No.
bool ask(const QString& text) {
  return lexor::messages().show(text, lexor::MsgButtons::YesNoDefaultNo, lexor::MsgIcon::Question) ==
         lexor::MsgAnswer::Yes;
}

// The master root libraries of the installation replace the scratch copies.
void renewRootLibraries(const QString& installDir, const QString& scratch) {
  for (const char* name : {"root.mdb", "flc.mdb"}) {
    const QString master = lexor::resolvePath(installDir + QStringLiteral("/bdclib/") + QLatin1String(name));
    if (!QFileInfo(master).isFile()) continue;
    ktcomm::vcCopyFile(gbk(master), gbk(file(scratch, QLatin1String(name))));
    QFile::setPermissions(lexor::resolvePath(file(scratch, QLatin1String(name))),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
}

// The note database of this suite is an SQLite file; an older edition's
// database in another format would leave every user without notes.
bool readableNoteDatabase(const QString& path) {
  const lexor::ReadResult head = lexor::readFileStart(path, 16);
  return head && head.data.size() == 16 && std::memcmp(head.data.data(), "SQLite format 3\0", 16) == 0;
}

// Replaces the program folder's *.mdb by the old installation's, keeping a
// .bak copy of each file replaced. False when something was not replaced;
// files refused go to the report.
bool replaceNoteDatabases(const QString& installDir, const QString& oldFolder, UpgradeReport& report) {
  bool ok = true;
  for (const QString& old : ktcomm::matchingFiles(gbk(oldFolder + QStringLiteral("/*.mdb")))) {
    const QString name = QFileInfo(old).fileName();
    if (const auto why = lexor::screenListedFile(oldFolder, name, kMaxNoteBytes)) {
      report.refuse(name, *why);
      ok = false;
      continue;
    }
    if (name.compare(QStringLiteral("usernote.mdb"), Qt::CaseInsensitive) == 0 && !readableNoteDatabase(old)) {
      say(QStringLiteral("老版本的批注数据（%1）的格式本软件不能使用，批注数据没有替换。").arg(name));
      continue;
    }
    const QString current = lexor::joinComponent(installDir, name);
    if (QFileInfo(current).isFile() && ktcomm::vcCopyFile(gbk(current), gbk(current + QStringLiteral(".bak"))) != 0) {
      ok = false;  // no backup, no replacement
      continue;
    }
    if (ktcomm::vcCopyFile(gbk(old), gbk(current)) != 0) ok = false;
  }
  return ok;
}

// The user books of the old installation (bdclib/zj*) go into the shared
// book folder. A book of the same name there that differs belongs to the
// learners of this installation (their tags follow its words): it is
// replaced only when the learner says so. The number of files not written.
int copyUserBooks(const QString& installDir, const QString& oldFolder, UpgradeReport& report) {
  const QString books = installDir + QStringLiteral("/bdclib");
  auto bookOf = [](const QString& fileName) {  // "zjX", "zjX.lib" (and any zjX.*) are one book
    return fileName.section(QLatin1Char('.'), 0, 0);
  };
  QStringList old;
  for (const QString& f : ktcomm::matchingFiles(gbk(oldFolder + QStringLiteral("/bdclib/zj*.*")))) {
    if (const auto why = lexor::screenListedFile(QFileInfo(f).path(), QFileInfo(f).fileName(), kMaxBookBytes))
      report.refuse(QStringLiteral("bdclib/") + QFileInfo(f).fileName(), *why);
    else
      old << f;
  }
  QStringList differing;  // books, as named in the old folder
  for (const QString& f : old) {
    const QString current = lexor::joinComponent(lexor::resolvePath(books), QFileInfo(f).fileName());
    if (!QFileInfo(current).isFile()) continue;
    const lexor::ReadResult a = lexor::readFile(f), b = lexor::readFile(current);
    const QString book = bookOf(QFileInfo(f).fileName());
    if ((!a || !b || a.data != b.data) && !differing.contains(book, Qt::CaseInsensitive)) differing << book;
  }
  bool replace = false;
  if (!differing.isEmpty()) {
    QStringList titles;
    for (const QString& b : differing) titles << b.mid(2);
    replace = ask(QStringLiteral("新版本中已经有同名而内容不同的书本：%1。要用老版本的这些书本替换它们吗？"
                                 "（替换后新版本中学这些书的用户的学习记录可能对不上。）")
                      .arg(titles.join(QStringLiteral("、"))));
  }
  lexor::WaitCursor wait;
  // Each book's files land as one set: an index never meets another
  // book's library, whenever the copy stops.
  std::map<QString, QStringList> byBook;  // by the book's name in lower case
  for (const QString& f : old) {
    const QString book = bookOf(QFileInfo(f).fileName());
    if (replace || !differing.contains(book, Qt::CaseInsensitive)) byBook[book.toLower()] << f;
  }
  int unwritten = 0;
  for (const auto& [book, files] : byBook) {
    std::vector<lexor::ReadResult> bytes;
    std::vector<lexor::FileReplacement> set;
    bytes.reserve(files.size());  // the spans point into these
    for (const QString& f : files) {
      bytes.push_back(lexor::readFile(f, kMaxBookBytes));
      set.push_back({lexor::joinComponent(lexor::resolvePath(books), QFileInfo(f).fileName()),
                     std::span<const std::uint8_t>(bytes.back().data)});
    }
    const bool read = std::all_of(bytes.begin(), bytes.end(), [](const lexor::ReadResult& r) { return bool(r); });
    if (read && lexor::replaceFiles(set)) continue;
    for (const QString& f : files) report.refuse(QStringLiteral("bdclib/") + QFileInfo(f).fileName(), lexor::Refusal::CannotWrite);
    unwritten += static_cast<int>(files.size());
  }
  return unwritten;
}

// The listed record files of a book in folder: each must be a file of that
// folder that can be read. False (the causes reported) when one is not.
bool screenBook(const QString& folder, const QString& book, UpgradeReport& report) {
  bool ok = true;
  for (const char* ext : {".tag", ".pag", ".day"}) {
    const QString path = lexor::joinComponent(folder, book + QLatin1String(ext));
    if (path.isEmpty()) {
      report.refuse(book + QLatin1String(ext), lexor::Refusal::BadName);
      return false;
    }
    const QString name = QFileInfo(path).fileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;  // a book may lack dates or pages
    if (const auto why = lexor::screenListedFile(folder, name, kMaxRecordBytes)) {
      report.refuse(name, *why);
      ok = false;
    }
  }
  return ok;
}

// The file of a book whose records could not be converted: the tag or page
// file shorter than its header, else the book's files as a whole.
QString damagedFileOf(const QString& folder, const QString& book) {
  for (const char* ext : {".tag", ".pag"}) {
    const QString path = lexor::joinComponent(folder, book + QLatin1String(ext));
    const std::int64_t size = lexor::fileSize(path);
    if (size >= 0 && size < 400) return QFileInfo(path).fileName();
  }
  return book;
}

// Table C: the books whose word lists changed, and the book that moved.
const QStringList& droppedBooks() {
  static const QStringList ids = {QStringLiteral("1b0"),  QStringLiteral("1b1"),  QStringLiteral("1b3"),
                                  QStringLiteral("1b5"),  QStringLiteral("1b6"),  QStringLiteral("10b0"),
                                  QStringLiteral("10b1"), QStringLiteral("10b2"), QStringLiteral("13b1")};
  return ids;
}
// The learn dates move with the tags and pages: a page file converted
// without its date file keeps its states but loses every first-learning
// date, and those pages never come due.
void renameMovedBook(FolderNames& names) {
  for (const char* ext : {".tag", ".day", ".pag"})
    names.rename(QStringLiteral("13b0") + QLatin1String(ext), QStringLiteral("14b0") + QLatin1String(ext));
}

}  // namespace

const char* optionCaption(int index) {
  static const char* const captions[kOptionCount] = {"澄心记2000 附赠星汉词宗", "远航英语 2", "远航英语 Ⅲ",
                                                     "澄心记2001 或 远航英语IV"};
  return index >= 0 && index < kOptionCount ? captions[index] : "";
}

int modeOfOption(int index) { return index == 2 ? 1 : index; }

void ConvertXdfRecordTo2001(const QString& folder) {
  // The table's names, made once: every upgrade goes through them.
  static const std::vector<std::pair<QString, QString>> renames = [] {
    static const char* const rows[][2] = {{"0b0", "zj新东方GRE词汇精选"},
                                          {"0b1", "zj新东方托福词汇精选"},
                                          {"0b2", "zj新东方GMAT词汇精选"}};
    std::vector<std::pair<QString, QString>> out;
    for (const auto& row : rows)
      for (const char* ext : {".tag", ".day", ".pag"})
        out.emplace_back(QString::fromUtf8(row[0]) + QLatin1String(ext), QString::fromUtf8(row[1]) + QLatin1String(ext));
    return out;
  }();
  FolderNames names(folder);
  for (const auto& [from, to] : renames) names.rename(from, to);
}

void ConvertCetAndNewConceptTo2001(const QString& folder) {
  struct Step {
    const char* a;  // a -> tmp, b -> a, then tmp -> b or tmp deleted
    const char* b;
    bool swap;
  };
  static const Step steps[] = {{"1b5", "1b0", true},  {"1b6", "1b1", true},  {"2b0", "2b4", false},
                               {"2b1", "2b5", false}, {"2b2", "2b6", false}, {"2b3", "2b7", false}};
  // The table's names (a, b, tmp for each extension), made once.
  struct Names {
    QString a, b, tmp;
    bool swap;
  };
  static const std::vector<Names> table = [] {
    std::vector<Names> out;
    for (const char* ext : {".tag", ".day", ".pag"})
      for (const Step& s : steps)
        out.push_back({QLatin1String(s.a) + QLatin1String(ext), QLatin1String(s.b) + QLatin1String(ext),
                       QStringLiteral("tmp") + QLatin1String(ext), s.swap});
    return out;
  }();
  FolderNames names(folder);
  for (const Names& n : table) {
    names.rename(n.a, n.tmp);
    names.rename(n.b, n.a);
    if (n.swap)
      names.rename(n.tmp, n.b);
    else
      names.remove(n.tmp);
  }
}

void DeleteOldBadBookRecord(const QString& folder) {
  FolderNames names(folder);
  for (const QString& id : droppedBooks()) {
    names.remove(id + QStringLiteral(".tag"));
    names.remove(id + QStringLiteral(".pag"));
  }
  renameMovedBook(names);
}

QString shownUserName(const QString& entry) { return entry.left(entry.size() - 4); }

namespace {
// samePath for two paths resolvePath gave already.
bool sameResolvedPath(const QString& ra, const QString& rb) {
  // Where both exist, one folder is one inode whatever path leads to it.
  // Where only one does, the other names it only if its cleaned form leads
  // to that folder. Only what is left is compared by the paths' canonical
  // forms, which costs a look at every component.
  struct stat sa {}, sb {};
  const bool aThere = ::stat(QFile::encodeName(ra).constData(), &sa) == 0;
  const bool bThere = ::stat(QFile::encodeName(rb).constData(), &sb) == 0;
  if (aThere && bThere && S_ISDIR(sa.st_mode) && S_ISDIR(sb.st_mode))
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (aThere != bThere) {
    // The missing one's canonical form is its cleaned absolute path; it can
    // equal the other's only by naming that very folder.
    const QString cleaned = QDir::cleanPath(QFileInfo(aThere ? rb : ra).absoluteFilePath());
    const struct stat& there = aThere ? sa : sb;
    struct stat sc {};
    if (::stat(QFile::encodeName(cleaned).constData(), &sc) != 0 || sc.st_dev != there.st_dev ||
        sc.st_ino != there.st_ino)
      return false;
  }
  auto canonical = [](const QString& resolved) {
    if (char* real = ::realpath(QFile::encodeName(resolved).constData(), nullptr)) {
      const QString c = QFile::decodeName(real);
      std::free(real);
      return c;
    }
    return QDir::cleanPath(QFileInfo(resolved).absoluteFilePath());
  };
  return canonical(ra) == canonical(rb);
}
}  // namespace

bool samePath(const QString& a, const QString& b) {
  return sameResolvedPath(lexor::resolvePath(a), lexor::resolvePath(b));
}

namespace {

// One rename puts the finished folder in place: over nothing, or exchanged
// with the folder it replaces (the real one, never a link to it), whose old
// content is then removed.
bool putInPlace(const QString& work, const QString& userFolder, bool existed) {
  QString old;
  if (!lexkit::putFolderInPlace(work, userFolder, existed, &old)) return false;
  if (!old.isEmpty()) QDir(old).removeRecursively();
  return true;
}

}  // namespace

bool runUpgrade(const UpgradeRequest& request) {
  if (request.userEntry.isEmpty()) {
    say(QString::fromUtf8(kMsgNoRecords));
    return false;
  }
  // The entry is one name of the old folder's listing, never a path.
  if (lexor::componentProblem(request.userEntry) != lexor::NameProblem::None) {
    say(QStringLiteral("老版本的用户文件夹“%1”的名字里有路径符号或控制字符，学习记录没有升级。")
            .arg(shownFileName(request.userEntry)));
    return false;
  }
  const OldUserFolder oldUserFolder(request.oldFolder, request.userEntry);
  if (!oldUserFolder.found()) {
    say(QString::fromUtf8(kMsgNoRecords));
    return false;
  }
  const QString oldUser = oldUserFolder.path();
  const QString userFolderName = shownUserName(request.userEntry) + QStringLiteral(".ile");
  const QString newUser = lexor::joinComponent(lexor::resolvePath(request.installDir), userFolderName);
  // newUser is a name joined to a resolved folder as resolvePath would
  // resolve it (the entry found in any case, else the name as written):
  // resolving it again, which lists the install folder once more, gives it back.
  if (sameResolvedPath(lexor::resolvePath(oldUser), newUser)) {
    say(QString::fromUtf8(kMsgSameFolder));
    return false;
  }
  // The main program or the test centre working on this user would later
  // save its records over the upgraded ones.
  const QString inUse = QString::fromUtf8(kMsgUserFolderInUse).arg(shownUserName(request.userEntry));
  if (lexkit::userFolderInUse(newUser)) {
    say(inUse);
    return false;
  }
  const bool foundFolder = QFileInfo(newUser).isDir();
  if (foundFolder) {
    const QString question = QStringLiteral("%1 已经有用户文件夹“%2”。升级会用老版本的学习记录覆盖其中同名的记录。要继续吗？")
                                 .arg(QDir::toNativeSeparators(request.installDir), QFileInfo(newUser).fileName());
    if (!ask(question)) return false;
  }

  // The user folder is built under a scratch name and put in place by one
  // rename at the end: a crash leaves the folder as it was (or none), never a
  // partial one.
  // Looked at again after the question (the learner may have taken long);
  // without one, the first look stands.
  const bool existed = foundFolder && QFileInfo(newUser).isDir();
  // Held to the end, so that a program started meanwhile finds the folder
  // taken. A folder this upgrade makes exists only once it is put in place.
  lexkit::UserFolderUse alone;
  if (existed) {
    alone = lexkit::UserFolderUse(newUser, lexkit::UserFolderUse::Mode::Alone);
    if (!alone.held()) {
      say(inUse);
      return false;
    }
  }
  // A user folder kept on another disk is a link here: the folder is built
  // beside the one it leads to and takes that one's place; the link stays.
  const QString real = existed && QFileInfo(newUser).isSymLink() ? QFileInfo(newUser).canonicalFilePath() : newUser;
  // A scratch folder a killed upgrade left is removed as any stale temporary is.
  const QString work = !real.isEmpty() && QDir().mkpath(QFileInfo(real).absolutePath()) ? lexor::makeScratchFolder(real) : QString();
  if ((!existed && QFileInfo::exists(newUser)) || work.isEmpty() || (existed && !copyRecordFiles(real, work))) {
    if (!work.isEmpty()) QDir(work).removeRecursively();
    say(QStringLiteral("不能建立用户文件夹 %1，学习记录没有升级。").arg(QDir::toNativeSeparators(newUser)));
    return false;
  }
  const int mode = modeOfOption(request.option);
  const QString scratch = file(work, QString::fromLatin1(kScratchFolder));
  UpgradeReport report;  // every file left behind, with its cause, in one warning
  bool carriedMovedBook = false;
  {
    lexor::WaitCursor wait;
    QDir::setCurrent(work);
    QString source = oldUser;
    if (mode == 0 || mode == 1) {
      QDir().mkpath(scratch);
      lexor::RefusedFiles refused;
      corvex::vcCopyAllFile(folderArg(scratch), folderArg(oldUser), &refused);
      report.add(refused);
      if (mode == 0) {
        QDir::setCurrent(scratch);
        corvex::vcConvertRecordToVantor3(0, "", "");
        renewRootLibraries(request.installDir, scratch);
        QDir::setCurrent(work);
      }
      ConvertXdfRecordTo2001(scratch);
      ConvertCetAndNewConceptTo2001(scratch);
      DeleteOldBadBookRecord(scratch);
      source = scratch;
    }
    if (mode == 0) say(QString::fromUtf8(kMsgMode0) + QString::fromUtf8(kMsgImporterNote));
    if (mode == 1 && request.option == 2) say(QString::fromUtf8(kMsgImporterNote));

    QSet<QString> booksWithTags;  // case-folded
    for (const QString& tag : ktcomm::matchingFiles(gbk(source + QStringLiteral("/*.tag")))) {
      const QString name = QFileInfo(tag).fileName();
      if (name.startsWith(QStringLiteral("note"))) continue;  // notebooks are copied as they are
      const QString book = name.left(name.size() - 4);
      booksWithTags.insert(book.toCaseFolded());
      // Table C, applied to what comes from the old folder only: a dropped
      // book is not carried over, and the records of this edition that an
      // existing user folder holds for it (四级词汇 is 1b0) stay.
      if (droppedBooks().contains(book, Qt::CaseInsensitive)) continue;
      if (!screenBook(source, book, report)) continue;
      const int converted = corvex::vcConvert2001BookRecTo2003(gbk(book), folderArg(source), folderArg(work));
      if (converted == -1) report.refuse(name, lexor::Refusal::CannotWrite);
      if (converted == -2) report.refuse(damagedFileOf(source, book), lexor::Refusal::Damaged);
      if (converted == 0) report.wrote(1);
      if (converted == 0 && book.compare(QStringLiteral("13b0"), Qt::CaseInsensitive) == 0) carriedMovedBook = true;
    }
    if (carriedMovedBook) {
      FolderNames names(work);
      renameMovedBook(names);
    }
    // A date file no tag file goes with was left behind by a rename: its
    // book's pages came over without their learn dates.
    for (const QString& day : ktcomm::matchingFiles(gbk(source + QStringLiteral("/*.day")))) {
      const QString name = QFileInfo(day).fileName();
      const QString book = name.left(name.size() - 4);
      if (name.startsWith(QStringLiteral("note")) || droppedBooks().contains(book, Qt::CaseInsensitive) ||
          booksWithTags.contains(book.toCaseFolded()))
        continue;
      report.datesLost(name);
    }
    for (const char* pattern : {"/note*.*", "/*.mdb"}) {
      const std::string group = gbk(source + QLatin1String(pattern));
      lexor::RefusedFiles refused;
      const int copied = ktcomm::vcCopyGroupFile(folderArg(work), group, &refused);
      report.wrote(copied >= 0 ? copied : int(ktcomm::matchingFiles(group).size()) - int(refused.size()));
      report.add(refused);
    }
    if (mode == 0 || mode == 1) {
      ktcomm::vcBatDeleteFile(gbk(scratch + QStringLiteral("/*.*")));
      QDir(work).rmdir(QString::fromLatin1(kScratchFolder));
    }
    QDir::setCurrent(request.installDir);
    // The rest of an existing folder (a learner's subfolders, links, FIFOs)
    // comes along: the old folder is removed once the new one is in place.
    const QString left = existed ? carryTheRest(real, work) : QString();
    if (!left.isEmpty()) {
      QDir(work).removeRecursively();
      wait.restore();
      say(QStringLiteral("用户文件夹 %1 中的“%2”不能搬到升级后的用户文件夹里，学习记录没有升级。原来的用户文件夹没有改变。")
              .arg(QDir::toNativeSeparators(newUser), left));
      return false;
    }
    if (!putInPlace(work, real, existed)) {
      QDir(work).removeRecursively();
      wait.restore();
      say(QStringLiteral("不能建立用户文件夹 %1，学习记录没有升级。").arg(QDir::toNativeSeparators(newUser)));
      return false;
    }
  }

  const QString notesQuestion = QString::fromUtf8(kAskNotes) +
                                QStringLiteral("\n注意：批注数据由本机的所有用户共用，替换后所有用户的批注都会改变。"
                                               "原来的文件会备份为同名的 .bak 文件。");
  if (ask(notesQuestion) && !replaceNoteDatabases(request.installDir, request.oldFolder, report))
    say(QStringLiteral("有些批注数据文件没能备份或替换，原来的文件没有改变。"));
  copyUserBooks(request.installDir, request.oldFolder, report);
  if (!report.clean())
    lexor::messages().show(report.warning(), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  QDir::setCurrent(request.installDir);
  if (report.written() == 0 && !report.clean()) {
    // Nothing carried over: no word of success.
    say(QStringLiteral("没有写入任何学习记录，学习记录没有升级。"));
    return false;
  }
  if (report.lostDates()) {
    // The records are there, but not all of them: no word of a finished upgrade.
    say(QStringLiteral("学习记录升级了，但有些书的学习日期没能升级，这些书里学过的页不会按时出现在复习中。\r\n"
                       "升级后的学习记录放在 ") +
        QDir::toNativeSeparators(newUser) + QStringLiteral("  文件夹下。"));
    return true;
  }
  say(QStringLiteral("学习记录升级完毕。\r\n升级后的学习记录放在 ") + QDir::toNativeSeparators(newUser) +
      QStringLiteral("  文件夹下。\r\n您在<<澄心记2003>>中应该在主界面上按 “用户管理” 按钮，\r\n"
                     "选择与该文件夹对应的用户名，就能使用这些学习记录了。 "));
  return true;
}

}  // namespace uplift
