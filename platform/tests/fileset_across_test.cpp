// Sets across sibling folders (a user book's index and library in the book
// folder, its tags in the user folder) are one transaction with the journal in
// the common parent; and a save made without the folder's lock stays a success
// when another process finishes its journal while it renames.
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/testservices.h"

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
// folders as one set, then removes the scratch folder.
bool saveAcross(const QString& root) {
  const QString scratch = makeScratchFolder(QDir(root).filePath("zjx"));
  if (scratch.isEmpty()) return false;
  std::vector<StagedRename> set;
  for (const auto& [name, bytes] : kNew) {
    const QString temp = QDir(scratch).filePath(QFileInfo(name).fileName());
    if (!test::writeBytes(temp, bytes)) return false;
    set.push_back({temp, QDir(root).filePath(name)});
  }
  const bool ok = renameTogether(set);
  QDir(scratch).removeRecursively();
  return ok;
}

TEST(FileSetAcrossFolders, KilledAnywhereAReaderOfEitherFolderGivesTheOldSetOrTheNew) {
  for (const char* through : {"tom.ile", "bdclib"}) {
    SCOPED_TRACE(through);
    TempCwd cwd;
    const test::KillReport r = test::killAtEveryPoint({
        [&] {
          test::emptyFolder(cwd.path());
          test::putFiles(cwd.path(), kOld);
        },
        [&] { saveAcross(cwd.path()); }, [&] { return test::filesUnder(cwd.path()); },
        [&] { readFile(cwd.file(QStringLiteral("%1/zjx.any").arg(QLatin1String(through)))); }});
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(r.points, 6);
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
  auto bytes = [](const std::string& s) { return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); };
  struct Case {
    const char* what;
    std::function<bool(const QString&)> save;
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
         const QString ta = QDir(dir).filePath("a.new"), tb = QDir(dir).filePath("b.new");
         if (!test::writeBytes(ta, a) || !test::writeBytes(tb, b)) return false;
         const StagedRename set[] = {{ta, QDir(dir).filePath("a.rec")}, {tb, QDir(dir).filePath("b.rec")}};
         return renameTogether(set);
       }},
  };
  // Rename 1 puts the journal in place; 2 and 3 are the files'.
  for (const Case& c : saves)
    for (int at : {2, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", finished before rename " << at);
      TempCwd cwd;
      ASSERT_TRUE(test::writeBytes(cwd.file("a.rec"), "old a"));
      ASSERT_TRUE(test::writeBytes(cwd.file("b.rec"), "old b"));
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
      EXPECT_FALSE(QFile::exists(cwd.file(QLatin1String(kJournalName))));
    }
}

}  // namespace
