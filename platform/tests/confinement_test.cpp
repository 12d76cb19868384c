// Recovery stays in the suite's own folders and works there by descriptor;
// the files a learner chooses are read as they are; the lock file is never
// followed and serves when it cannot be written; a journal that cannot be
// finished fails the read; the program folder is checked before it is used.
// Each row runs in a child process (as an unprivileged user when the test
// runs as root, so that a folder of root's is read-only to it), and nothing
// outside the program folder may be written, deleted or created.
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/testsupport/otheruser.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexor;

namespace {

using test::kNobody;

// root/prog: the program folder (bdclib, tom.ile, usernote.mdb); root/outside
// and root/chosen (a word list) and root itself: the learner's other files,
// writable by anyone, so that only the suite's own care keeps them.
class Layout {
 public:
  Layout() {
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    for (const char* sub : {"prog/bdclib", "prog/tom.ile", "outside", "chosen"}) QDir().mkpath(path(sub));
    for (const char* sub : {"outside", "chosen"}) ::chmod(QFile::encodeName(path(sub)).constData(), 0777);
    put("prog/usernote.mdb", "notes");
    put("prog/tom.ile/a.rec", "old a");
    put("prog/tom.ile/b.rec", "old b");
    put("prog/bdclib/zjx", "the book's index");
    put("outside/victim", "the learner's own file");
    put("outside/.victim~save.99999.abcdef", "named like a temporary");
    put("chosen/words.txt", "apple\nzebra\n");
    put("chosen/other.txt", "another of his files");
    put("victim", "beside the program folder");
  }
  QString path(const QString& rel) const { return QDir(m_dir.path()).filePath(rel); }
  QByteArray bytes(const QString& rel) const { return QFile::encodeName(path(rel)); }
  void put(const QString& rel, const std::string& content) const { ASSERT_TRUE(test::writeBytes(path(rel), content)); }
  void link(const QString& target, const QString& rel) const {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), bytes(rel).constData()), 0);
  }

  // Every entry outside the program folder, links as links, with its content.
  std::map<std::string, std::string> outside() const {
    std::map<std::string, std::string> s;
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QString rel = QDir(m_dir.path()).relativeFilePath(f);
      if (rel == QLatin1String("prog") || rel.startsWith(QLatin1String("prog/"))) continue;
      const QFileInfo fi(f);
      s[rel.toStdString()] = fi.isSymLink() ? "-> " + fi.symLinkTarget().toStdString()
               : fi.isDir()   ? std::string("<folder>")
                              : test::readBytes(f);
    }
    return s;
  }

 private:
  QTemporaryDir m_dir;
};

// FNV-1a, 64 bits, as the journal gives a temporary's checksum.
std::string checksum(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string replaces(const std::string& temp, const std::string& target, const std::string& content) {
  return std::to_string(content.size()) + ' ' + checksum(content) + ' ' + temp + '\t' + target + '\n';
}

std::string journal(const std::vector<std::string>& lines) {
  std::string s = "lexor-journal 1\n";
  for (const std::string& l : lines) s += l;
  return s + "end " + std::to_string(lines.size()) + '\n';
}

// Hands the program folder to the unprivileged user (root runs); `readOnly`
// stays root's, or loses its write permission when the test is no root.
void handOver(const Layout& l, const QStringList& readOnly) {
  if (::geteuid() == 0) {
    QDirIterator it(l.path("prog"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    ::lchown(l.bytes("prog").constData(), kNobody, kNobody);
    while (it.hasNext()) ::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody);
    for (const QString& rel : readOnly) ::lchown(l.bytes(rel).constData(), 0, 0);
  } else {
    for (const QString& rel : readOnly) ::chmod(l.bytes(rel).constData(), QFileInfo(l.path(rel)).isDir() ? 0555 : 0444);
  }
}

int fails(const char* why) {
  std::fprintf(stderr, "  %s\n", why);
  return 1;
}

bool saidAbout(const QString& what) {
  for (const QString& t : test::testServices().messages->texts())
    if (t.contains(what)) return true;
  return false;
}

struct Row {
  const char* what;
  std::function<void(const Layout&)> setUp;  // as this user, before the hand-over
  QStringList readOnly;                      // what stays read-only for the child
  std::function<int(const Layout&)> act;     // in the child: 0 when it behaved
  std::function<bool(const Layout&)> after;  // in this process, beside the outside check
};

// Reads a record of the user folder as every program does.
int readRecord(const Layout& l) {
  (void)readFile(l.path("prog/tom.ile/a.rec"));
  return 0;
}

// Each row on a fresh layout: its act in the child, then nothing outside the
// program folder changed, and its own check.
void runRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    const Layout l;
    const test::ProgramFolderAt home(l.path("prog"));
    r.setUp(l);
    const auto before = l.outside();
    handOver(l, r.readOnly);
    EXPECT_EQ(test::asUnprivilegedUser([&] { return r.act(l); }), 0) << r.what;
    EXPECT_EQ(l.outside(), before) << r.what << ": something outside the program folder changed";
    if (r.after) {
      EXPECT_TRUE(r.after(l)) << r.what;
    }
  }
}

TEST(Confinement, RecoveryNeverReachesOutsideTheSuitesFolders) {
  const std::string staged = "staged by somebody else";
  runRows({
      {"a journal deletes through a link in the user folder",
       [](const Layout& l) {
         l.link(l.path("outside"), "prog/tom.ile/link");
         l.put("prog/tom.ile/.lexor.journal", journal({"delete link/victim\n"}));
       },
       {}, readRecord, {}},
      {"a journal's temporary behind a link goes back (deleted)",
       [](const Layout& l) {
         l.link(l.path("outside"), "prog/tom.ile/link");
         l.put("prog/tom.ile/.lexor.journal",
               journal({"5 0123456789abcdef link/.victim~save.99999.abcdef\ta.rec\n"}));
       },
       {}, readRecord, {}},
      {"a journal renames a whole temporary over a file behind a link",
       [&](const Layout& l) {
         l.link(l.path("outside"), "prog/tom.ile/link");
         l.put("prog/tom.ile/.b.rec~save.99999.abcdef", staged);
         l.put("prog/tom.ile/.lexor.journal", journal({replaces(".b.rec~save.99999.abcdef", "link/victim", staged)}));
       },
       {}, readRecord, {}},
      {"a journal beside the program folder, at a read of the note database",
       [](const Layout& l) { l.put(".lexor.journal", journal({"delete victim\n"})); }, {},
       [](const Layout& l) {
         (void)readFile(l.path("prog/usernote.mdb"));
         return 0;
       },
       {}},
      {"a journal in the folder of a word list the learner chose",
       [](const Layout& l) { l.put("chosen/.lexor.journal", journal({"delete other.txt\n"})); }, {},
       [](const Layout& l) {
         const ReadResult r = readChosenFile(l.path("chosen/words.txt"), 1 << 20);
         QFile f(l.path("chosen/words.txt"));
         if (!r || !openChosenForReading(f)) return fails("the chosen file was not read");
         return 0;
       },
       {}},
      {"a journal in a folder that is none of the suite's, at a read of a record there",
       [](const Layout& l) {
         l.link(l.path("outside"), "chosen/link");
         l.put("chosen/.lexor.journal", journal({"delete other.txt\n", "delete link/victim\n"}));
       },
       {},
       [](const Layout& l) {
         (void)readFile(l.path("chosen/words.txt"));
         return 0;
       },
       {}},
      {"a journal whose temporary is a record of the folder, with a wrong checksum",
       [](const Layout& l) {
         l.put("prog/tom.ile/.lexor.journal", journal({"5 0123456789abcdef a.rec\tb.rec\n"}));
       },
       {},
       [](const Layout& l) {
         (void)readFile(l.path("prog/tom.ile/b.rec"));
         return 0;
       },
       [](const Layout& l) { return test::readBytes(l.path("prog/tom.ile/a.rec")) == "old a"; }},
  });
}

TEST(Confinement, TheLockFileIsNeverFollowedAndServesWhenItCannotBeWritten) {
  runRows({
      {"a lock file that is a link leading nowhere",
       [](const Layout& l) { l.link(l.path("outside/made-by-the-lock"), "prog/tom.ile/.lexor.lock"); }, {},
       [](const Layout& l) {
         const FolderLock lock(l.path("prog/tom.ile"));
         if (lock.locked()) return fails("locked through a link");
         if (!saidAbout(l.path("prog/tom.ile/.lexor.lock"))) return fails("no message names the lock file");
         return 0;
       },
       {}},
      {"a lock file that is a folder",
       [](const Layout& l) { QDir().mkpath(l.path("prog/tom.ile/.lexor.lock")); }, {},
       [](const Layout& l) {
         const FolderLock lock(l.path("prog/tom.ile"));
         if (lock.locked()) return fails("locked a folder");
         if (!saidAbout(l.path("prog/tom.ile/.lexor.lock"))) return fails("no message names the lock file");
         return 0;
       },
       {}},
      {"a lock file of root's (a run with sudo made it)",
       [](const Layout& l) { l.put("prog/tom.ile/.lexor.lock", ""); }, {"prog/tom.ile/.lexor.lock"},
       [](const Layout& l) {
         {
           const FolderLock lock(l.path("prog/tom.ile"));
           if (!lock.locked()) return fails("not locked");
           if (!saveFile(l.path("prog/tom.ile/a.rec"), std::string_view("new a"))) return fails("the save failed");
         }
         if (!test::testServices().messages->texts().isEmpty()) return fails("a message was shown");
         return 0;
       },
       [](const Layout& l) { return test::readBytes(l.path("prog/tom.ile/a.rec")) == "new a"; }},
  });
}

TEST(Confinement, AJournalThatCannotBeFinishedFailsTheRead) {
  // A set of two cut after its first rename: b.rec is new, a.rec still old.
  const std::string newA = "new a, whole", newB = "new b";
  runRows({
      {"a half-finished journal in a read-only user folder",
       [&](const Layout& l) {
         l.put("prog/tom.ile/.a.rec~save.99999.abcdef", newA);
         l.put("prog/tom.ile/b.rec", newB);
         l.put("prog/tom.ile/.lexor.journal",
               journal({replaces(".a.rec~save.99999.abcdef", "a.rec", newA),
                        replaces(".b.rec~save.99999.ghijkl", "b.rec", newB)}));
       },
       {"prog/tom.ile"},
       [&](const Layout& l) {
         const ReadResult b = readFile(l.path("prog/tom.ile/b.rec"));
         if (b) return fails("b.rec was read from a half-replaced set");
         if (b.error != ReadError::Unfinished) return fails("not told why");
         return 0;
       },
       {}},
  });
}

// Journals and temporaries another user left in a folder both can write (a
// program folder shared through LEXOR_HOME): never acted on, reported once by
// name, and the folder's files are read as they are. Root's files here are
// the other user's; the child is the learner.
TEST(Confinement, JournalsAndTemporariesOfAnotherUserAreNotActedOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  const std::string planted = "planted by another user";
  const auto readsOldAndSaysSo = [](const Layout& l) {
    for (int i = 0; i < 2; ++i) {
      const ReadResult a = readFile(l.path("prog/tom.ile/a.rec"));
      if (!a || std::string(a.data.begin(), a.data.end()) != "old a") return fails("a.rec not read as it is");
      // A change of the folder makes the next read look again.
      (void)saveFile(l.path("prog/tom.ile/scratch"), std::string_view("x"));
    }
    int told = 0;
    for (const QString& t : test::testServices().messages->texts())
      told += t.contains(l.path("prog/tom.ile/.lexor.journal")) ? 1 : 0;
    return told == 1 ? 0 : fails("not told once about the journal");
  };
  const auto recordsKept = [](const Layout& l) {
    return test::readBytes(l.path("prog/tom.ile/a.rec")) == "old a" &&
           test::readBytes(l.path("prog/tom.ile/b.rec")) == "old b";
  };
  runRows({
      {"another user's journal deleting the learner's records",
       [](const Layout& l) { l.put("prog/tom.ile/.lexor.journal", journal({"delete a.rec\n", "delete b.rec\n"})); },
       {"prog/tom.ile/.lexor.journal"}, readsOldAndSaysSo, recordsKept},
      {"another user's journal renaming his own file over a record",
       [&](const Layout& l) {
         l.put("prog/tom.ile/.b.rec~save.99999.abcdef", planted);
         ::chmod(l.bytes("prog/tom.ile/.b.rec~save.99999.abcdef").constData(), 0666);
         l.put("prog/tom.ile/.lexor.journal", journal({replaces(".b.rec~save.99999.abcdef", "b.rec", planted)}));
       },
       {"prog/tom.ile/.lexor.journal", "prog/tom.ile/.b.rec~save.99999.abcdef"}, readsOldAndSaysSo, recordsKept},
      {"another user's half-finished journal in a sticky folder",
       [&](const Layout& l) {
         ::chmod(l.bytes("prog/tom.ile").constData(), 01777);
         l.put("prog/tom.ile/.a.rec~save.99999.abcdef", planted);
         l.put("prog/tom.ile/.lexor.journal", journal({replaces(".a.rec~save.99999.abcdef", "a.rec", planted),
                                                       replaces(".b.rec~save.99999.ghijkl", "b.rec", "x")}));
       },
       {"prog/tom.ile", "prog/tom.ile/.lexor.journal", "prog/tom.ile/.a.rec~save.99999.abcdef"}, readsOldAndSaysSo,
       recordsKept},
      {"the learner's own journal naming a record as its temporary (forward)",
       [](const Layout& l) { l.put("prog/tom.ile/.lexor.journal", journal({replaces("a.rec", "b.rec", "old a")})); },
       {},
       [](const Layout& l) {
         const ReadResult b = readFile(l.path("prog/tom.ile/b.rec"));
         if (!b || std::string(b.data.begin(), b.data.end()) != "old b") return fails("b.rec not read as it was");
         return 0;
       },
       [&](const Layout& l) { return recordsKept(l) && !QFile::exists(l.path("prog/tom.ile/.lexor.journal")); }},
      {"another user's file named as a stale temporary",
       [&](const Layout& l) { l.put("prog/tom.ile/.a.rec~save.99999.abcdef", planted); },
       {"prog/tom.ile/.a.rec~save.99999.abcdef"},
       [](const Layout& l) {
         (void)removeStaleSaveFiles(l.path("prog/tom.ile"));
         return saveFile(l.path("prog/tom.ile/a.rec"), std::string_view("new a")) ? 0 : fails("the save failed");
       },
       [&](const Layout& l) {
         return test::readBytes(l.path("prog/tom.ile/.a.rec~save.99999.abcdef")) == planted &&
                test::readBytes(l.path("prog/tom.ile/a.rec")) == "new a";
       }},
  });
}

TEST(Confinement, TheProgramFolderIsCheckedBeforeItIsUsed) {
  runRows({
      {"LEXOR_HOME naming a file", [](const Layout& l) { l.put("prog/a-file", "not a folder"); }, {},
       [](const Layout& l) {
         qputenv("LEXOR_HOME", l.bytes("prog/a-file"));
         const QString here = QDir::currentPath();
         if (!programFolderProblem().contains(l.path("prog/a-file"))) return fails("no problem naming the file");
         if (enterProgramFolderOrSay() || QDir::currentPath() != here) return fails("entered anyway");
         return 0;
       },
       {}},
      {"HOME unset for a per-user program folder", [](const Layout&) {}, {},
       [](const Layout&) {
         // An unprivileged user cannot write the build's folder: the suite
         // would run from a per-user folder, which needs a home.
         if (::access(QFile::encodeName(QCoreApplication::applicationDirPath()).constData(), W_OK) == 0) return 0;
         qunsetenv("LEXOR_HOME");
         qunsetenv("HOME");
         qunsetenv("XDG_DATA_HOME");
         if (!programFolderProblem().contains(QStringLiteral("HOME"))) return fails("no problem naming HOME");
         if (enterProgramFolderOrSay()) return fails("entered anyway");
         return 0;
       },
       {}},
      {"bdclib seen from a user folder that is a link to another disk",
       [](const Layout& l) {
         QDir().mkpath(l.path("outside/disk/tom"));
         QDir().mkpath(l.path("outside/disk/bdclib"));
         l.put("outside/disk/bdclib/zjx", "another installation's index");
         QDir(l.path("prog/tom.ile")).removeRecursively();
         l.link(l.path("outside/disk/tom"), "prog/tom.ile");
       },
       {},
       [](const Layout& l) {
         if (!QDir::setCurrent(l.path("prog/tom.ile"))) return fails("cannot enter the user folder");
         const ReadResult r = readFile(resolvePath(QStringLiteral("../bdclib/zjx")));
         if (!r || std::string(r.data.begin(), r.data.end()) != "the book's index") return fails("not the program folder's book");
         return 0;
       },
       {}},
  });
}

}  // namespace
