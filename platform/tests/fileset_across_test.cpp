// Sets across sibling folders (a user book's index and library in the book
// folder, its tags in the user folder) are one transaction with the journal in
// the common parent; and a save made without the folder's lock stays a success
// when another process finishes its journal while it renames.
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexor;
using lexor::test::TempCwd;

namespace {

const test::FolderState kOld{{"bdclib/zjx", "old index"},
                             {"bdclib/zjx.lib", "$old$"},
                             {"tom.ile/zjx.tag", "old tags"},
                             {"tom.ile/zjx.pag", "old pages"}};
const test::FolderState kNew{{"bdclib/zjx", "new index, longer"},
                             {"bdclib/zjx.lib", std::string(70000, 'L')},
                             {"tom.ile/zjx.tag", "new tags"},
                             {"tom.ile/zjx.pag", "new pages!"}};

// Stages the new files in a scratch folder of root and renames them into both
// folders as one set, deleting the files named in `deleted` with them, then
// removes the scratch folder.
bool saveAcross(const QString& root, const QStringList& deleted = {}) {
  const QString scratch = makeScratchFolder(QDir(root).filePath("zjx"));
  if (scratch.isEmpty()) return false;
  std::vector<StagedRename> set;
  for (const auto& [name, bytes] : kNew) {
    if (deleted.contains(name)) {
      set.push_back({QString(), QDir(root).filePath(name)});
      continue;
    }
    const QString temp = QDir(scratch).filePath(QFileInfo(name).fileName());
    if (!test::writeBytes(temp, bytes)) return false;
    set.push_back({temp, QDir(root).filePath(name)});
  }
  const bool ok = renameTogether(set);
  QDir(scratch).removeRecursively();
  return ok;
}

// A book replaced with its records deleted, and a whole book deleted.
const QStringList kPagesGo{"tom.ile/zjx.tag", "tom.ile/zjx.pag"};
const QStringList kAllGo{"bdclib/zjx", "bdclib/zjx.lib", "tom.ile/zjx.tag", "tom.ile/zjx.pag"};

TEST(FileSetAcrossFolders, KilledAnywhereAReaderOfEitherFolderGivesTheOldSetOrTheNew) {
  const struct {
    const char* what;
    QStringList deleted;
  } sets[] = {{"all replaced", {}}, {"index and library replaced, records deleted", kPagesGo}, {"all deleted", kAllGo}};
  for (const auto& set : sets)
    for (const char* through : {"tom.ile", "bdclib"}) {
      SCOPED_TRACE(testing::Message() << set.what << ", read through " << through);
      test::ProgramFolderCwd cwd;
      const test::KillReport r = test::killAtEveryPoint({
          [&] {
            test::emptyFolder(cwd.path());
            test::putFiles(cwd.path(), kOld);
          },
          [&] { saveAcross(cwd.path(), set.deleted); }, [&] { return test::filesUnder(cwd.path()); },
          [&] { readFile(cwd.file(QStringLiteral("%1/zjx.any").arg(QLatin1String(through)))); }});
      EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
      EXPECT_GT(r.points, 6);
    }
}

// A journal with deletions: once whole it goes forward (a deletion cannot be
// undone, and each one is done again harmlessly); without its end nothing was
// deleted; a deletion naming a file outside the journal's folder is refused.
TEST(FileSetAcrossFolders, AJournalWithDeletionsGoesForwardOnlyWhenWhole) {
  const test::FolderState kPagesGone{{"bdclib/zjx", kNew.at("bdclib/zjx")}, {"bdclib/zjx.lib", kNew.at("bdclib/zjx.lib")}};
  const test::FolderState kOldFiles = kOld;
  struct Case {
    const char* what;
    QStringList deleted;
    FaultPoint point;
    int at;
    std::function<void(std::string&)> damage;  // done to the journal's text
    Recovery expected;
    test::FolderState after;
  };
  auto cutEnd = [](std::string& text) { text.resize(text.rfind("end ")); };
  auto climbOut = [](const char* to) {
    return [to](std::string& text) {
      const std::size_t at = text.find("delete tom.ile/zjx.tag\n");
      ASSERT_NE(at, std::string::npos) << text;
      text.replace(at + 7, std::string("tom.ile/zjx.tag").size(), to);
    };
  };
  const Case cases[] = {
      {"journal in place, nothing done", kPagesGo, FaultPoint::Rename, 2, {}, Recovery::Forward, kPagesGone},
      {"renames done, nothing deleted", kPagesGo, FaultPoint::Delete, 1, {}, Recovery::Forward, kPagesGone},
      {"one of two deleted", kPagesGo, FaultPoint::Delete, 2, {}, Recovery::Forward, kPagesGone},
      {"deletions only, one of four done", kAllGo, FaultPoint::Delete, 2, {}, Recovery::Forward, {}},
      {"deletions only, the journal without its end", kAllGo, FaultPoint::Delete, 1, cutEnd, Recovery::Back, kOldFiles},
      {"mixed, the journal without its end", kPagesGo, FaultPoint::Rename, 2, cutEnd, Recovery::Back, kOldFiles},
      {"a deletion out of the folder", kAllGo, FaultPoint::Delete, 1, climbOut("../victim"), Recovery::Back, kOldFiles},
      {"a deletion out through a folder", kAllGo, FaultPoint::Delete, 1, climbOut("tom.ile/../../victim"),
       Recovery::Back, kOldFiles},
      {"a deletion too deep", kAllGo, FaultPoint::Delete, 1, climbOut("tom.ile/x/victim"), Recovery::Back, kOldFiles},
      {"an empty deletion", kAllGo, FaultPoint::Delete, 1, climbOut(""), Recovery::Back, kOldFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempCwd cwd;
    const QString root = cwd.file("prog");
    const test::ProgramFolderAt home(root);
    test::putFiles(root, kOld);
    ASSERT_TRUE(test::writeBytes(cwd.file("victim"), "keep me"));
    ASSERT_TRUE(QDir().mkpath(QDir(root).filePath("tom.ile/x")));
    ASSERT_TRUE(test::writeBytes(QDir(root).filePath("tom.ile/x/victim"), "keep me"));
    const pid_t child = ::fork();
    if (child == 0) {
      killAtForTesting(c.point, c.at);
      saveAcross(root, c.deleted);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the kill point was never reached";
    const QString journal = QDir(root).filePath(QLatin1String(kJournalName));
    std::string text = test::readBytes(journal);
    for (const QString& d : c.deleted)
      EXPECT_NE(text.find("delete " + d.toStdString() + "\n"), std::string::npos) << text;
    if (c.damage) {
      c.damage(text);
      ASSERT_TRUE(test::writeBytes(journal, text));
    }
    EXPECT_EQ(recoverFolder(root), c.expected);
    EXPECT_EQ(test::readBytes(cwd.file("victim")), "keep me");
    EXPECT_EQ(test::readBytes(QDir(root).filePath("tom.ile/x/victim")), "keep me");
    test::FolderState got = test::filesUnder(root);
    got.erase("tom.ile/x");
    got.erase("tom.ile/x/victim");
    for (const char* folder : {"bdclib", "tom.ile"}) got.erase(folder);
    EXPECT_EQ(got, c.after) << "the old set or the new, no temporary or journal left";
  }
}

TEST(FileSetAcrossFolders, AJournalNamingFilesOutsideItsFolderIsNeverFollowed) {
  // A whole journal whose temporaries match; only the target is changed to
  // lead out of the folder (or too deep into it).
  const char* targets[] = {"../victim", "bdclib/../../victim", "bdclib/x/y", "", "/", "./zjx"};
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    TempCwd cwd;
    const QString root = cwd.file("prog");
    const test::ProgramFolderAt home(root);
    test::putFiles(root, kOld);
    const test::FolderState before = test::filesUnder(root);
    ASSERT_TRUE(test::writeBytes(cwd.file("victim"), "keep me"));
    const pid_t child = ::fork();
    if (child == 0) {
      killAtForTesting(FaultPoint::Rename, 2);  // the journal is in place, nothing renamed
      saveAcross(root);
      ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const QString journal = QDir(root).filePath(QLatin1String(kJournalName));
    std::string text = test::readBytes(journal);
    const std::size_t at = text.find("\tbdclib/zjx\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + 1, std::string("bdclib/zjx").size(),
                 std::string(target) == "/" ? QFile::encodeName(cwd.file("victim")).toStdString() : target);
    ASSERT_TRUE(test::writeBytes(journal, text));
    EXPECT_EQ(recoverFolder(root), Recovery::Back);
    EXPECT_EQ(test::readBytes(cwd.file("victim")), "keep me");
    EXPECT_EQ(test::filesUnder(root), before) << "the old set, no temporary or journal left";
  }
}

// A save without the folder's lock (roots builder, importer, backups): a
// reader in another process finishes its journal before the writer's next
// rename. The set is whole, and the writer says so.
TEST(FileSetAcrossFolders, AWriterWhoseJournalAnotherProcessFinishedReportsSuccess) {
  const std::string a(5000, 'a'), b = "bee";
  // Finished files are staged under the save helper's names, as every caller does.
  auto staged = [](const char* target) {
    return QStringLiteral(".%1~save.%2.abcdef").arg(QLatin1String(target)).arg(QCoreApplication::applicationPid());
  };
  auto bytes = [](const std::string& s) { return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); };
  struct Case {
    const char* what;
    std::function<bool(const QString&)> save;
    bool deletesC = false;
  };
  const Case saves[] = {
      {"commitTogether",
       [&](const QString& dir) {
         AtomicFile fa(QDir(dir).filePath("a.rec")), fb(QDir(dir).filePath("b.rec"));
         if (!fa.open() || !fa.write(bytes(a)) || !fb.open() || !fb.write(bytes(b))) return false;
         AtomicFile* set[] = {&fa, &fb};
         return commitTogether(set);
       }},
      {"renameTogether",
       [&](const QString& dir) {
         const QString ta = QDir(dir).filePath(staged("a.rec")), tb = QDir(dir).filePath(staged("b.rec"));
         if (!test::writeBytes(ta, a) || !test::writeBytes(tb, b)) return false;
         const StagedRename set[] = {{ta, QDir(dir).filePath("a.rec")}, {tb, QDir(dir).filePath("b.rec")}};
         return renameTogether(set);
       }},
      {"renameTogether, deleting c.rec too",
       [&](const QString& dir) {
         const QString ta = QDir(dir).filePath(staged("a.rec")), tb = QDir(dir).filePath(staged("b.rec"));
         if (!test::writeBytes(ta, a) || !test::writeBytes(tb, b)) return false;
         const StagedRename set[] = {
             {ta, QDir(dir).filePath("a.rec")}, {tb, QDir(dir).filePath("b.rec")}, {{}, QDir(dir).filePath("c.rec")}};
         return renameTogether(set);
       },
       true},
  };
  // Rename 1 puts the journal in place; 2 and 3 are the files'.
  for (const Case& c : saves)
    for (int at : {2, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", finished before rename " << at);
      test::ProgramFolderCwd cwd;
      ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), "old a"));
      ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), "old b"));
      ASSERT_TRUE(test::writeBytes(cwd.file("c.rec"), "old c"));
      Recovery other = Recovery::Nothing;
      killAtForTesting(FaultPoint::Rename, 0);
      setRenameHookForTesting([&](int n) {
        if (n == at) other = recoverFolderInAnotherProcessForTesting(cwd.path());
      });
      const bool ok = c.save(cwd.path());
      setRenameHookForTesting({});
      EXPECT_EQ(other, Recovery::Forward) << "the other process finished the journal";
      EXPECT_TRUE(ok);
      EXPECT_EQ(test::readBytes(cwd.file("a.rec")), a);
      EXPECT_EQ(test::readBytes(cwd.file("b.rec")), b);
      EXPECT_EQ(QFile::exists(cwd.file("c.rec")), !c.deletesC);
      EXPECT_FALSE(QFile::exists(cwd.file(QLatin1String(kJournalName))));
    }
}

}  // namespace
