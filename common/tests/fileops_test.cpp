/*
 * Exercises the file helpers that take Windows-style names, with backslashes and any letter case,
 * against a temporary working folder that each test sets up with TempCwd. Each test lays out real
 * files with writeBytes, calls the helpers, and then checks both the return codes and what is left
 * on disk, read back through readBytes and a sorted listing. The failure test arms AtomicFile's
 * byte limit before a call and disarms it right after, so later writes in the same process are not
 * cut short. The media test installs its own media roots and resets them with nullopt before it
 * ends.
 */
#include "common/fileops.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

using namespace ktcomm;
using lexor::test::readBytes;
using lexor::test::TempCwd;
using lexor::test::writeBytes;

namespace {
// Converts a UTF-8 literal into a QString so test names can be handed to Qt.
QString q(const char* s) { return QString::fromUtf8(s); }
bool exists(const char* p) { return QFileInfo::exists(q(p)); }
// Lists only plain and hidden files, so folders never show up. Names are sorted with case counted,
// so "NOTE1.TAG" comes before "Note0.LIB" and "note0", which keeps the order stable for comparison
// with a literal list.
QStringList sortedFiles(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
}  // namespace

TEST(FileOps, CopyAndAppend) {
  TempCwd cwd;
  QDir().mkpath(q("BdcLib"));
  writeBytes(q("BdcLib/Root.MDB"), "master");
  writeBytes(q("note0.lib"), "$abc$");
  writeBytes(q("zjbook.lib"), "$xyz$");

  // Source found regardless of case and '\'; an existing destination is replaced.
  EXPECT_EQ(vcCopyFile("..\\x\\..\\bdclib\\root.mdb", "root.mdb"), -1);  // no such folder
  // The source is given in lower case with a backslash while the file on disk is BdcLib/Root.MDB;
  // the copy still succeeds, and the destination takes the name as written, root.mdb.
  EXPECT_EQ(vcCopyFile("bdclib\\root.mdb", "root.mdb"), 0);
  EXPECT_EQ(readBytes(q("root.mdb")), "master");
  writeBytes(q("BdcLib/Root.MDB"), "newer");
  // ROOT.mdb matches the existing root.mdb regardless of case, so that file is overwritten; the
  // listing below confirms that no second copy appears.
  EXPECT_EQ(vcCopyFile("BDCLIB\\ROOT.MDB", "ROOT.mdb"), 0);  // overwrites root.mdb, no second file
  EXPECT_EQ(readBytes(q("root.mdb")), "newer");
  EXPECT_EQ(sortedFiles(cwd.path()), (QStringList{q("note0.lib"), q("root.mdb"), q("zjbook.lib")}));

  // The source bytes go after the destination's, so "$xyz$" followed by "$abc$" gives
  // "$xyz$$abc$".
  EXPECT_EQ(vcAppendFile("note0.lib", "zjbook.lib"), 0);
  EXPECT_EQ(readBytes(q("zjbook.lib")), "$xyz$$abc$");
  EXPECT_EQ(vcAppendFile("note0.lib", "fresh.lib"), 0);  // a missing destination is created
  EXPECT_EQ(readBytes(q("fresh.lib")), "$abc$");
  // A file appended to itself is expected to end up holding its content exactly twice.
  EXPECT_EQ(vcAppendFile("note0.lib", "note0.lib"), 0);
  EXPECT_EQ(readBytes(q("note0.lib")), "$abc$$abc$");

  // A missing source changes nothing.
  EXPECT_EQ(vcCopyFile("missing.lib", "zjbook.lib"), -1);
  // Both operations return -1 for a missing source, and zjbook.lib keeps the content it had after
  // the earlier append.
  EXPECT_EQ(vcAppendFile("missing.lib", "zjbook.lib"), -1);
  EXPECT_EQ(readBytes(q("zjbook.lib")), "$xyz$$abc$");
  EXPECT_FALSE(exists("missing.lib"));
}

TEST(FileOps, FailedCopyOrAppendKeepsTheOldDestination) {
  TempCwd cwd;
  writeBytes(q("src"), "new content");
  writeBytes(q("dst"), "old");
  struct Case {
    int (*op)(std::string_view, std::string_view);
  } cases[] = {{vcCopyFile}, {vcAppendFile}};
  for (const auto& c : cases) {
    // The limit makes the write fail after 4 bytes; both operations must then return -3 with dst
    // still reading "old", and the listing at the end checks that no temporary file remains.
    lexor::AtomicFile::setFailAfterBytesForTesting(4);
    EXPECT_EQ(c.op("src", "dst"), -3);
    // Passing -1 turns the limit off again before the next case and before any later test.
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    EXPECT_EQ(readBytes(q("dst")), "old");
  }
  EXPECT_EQ(sortedFiles(cwd.path()), (QStringList{q("dst"), q("src")}));  // no temporary left
}

TEST(FileOps, RenameAndUnlinkTolerateMissingFiles) {
  TempCwd cwd;
  writeBytes(q("1b5.TAG"), "five");
  writeBytes(q("1b0.tag"), "zero");
  writeBytes(q("tmp.tag"), "stale");
  QDir().mkpath(q("folder"));

  // Swap through a temporary name, as record upgrades do.
  EXPECT_EQ(vcRename("1b5.tag", "tmp.tag"), 0);  // replaces the stale file
  EXPECT_EQ(vcRename("1b0.tag", "1b5.tag"), 0);
  EXPECT_EQ(vcRename("tmp.tag", "1b0.tag"), 0);
  EXPECT_EQ(readBytes(q("1b0.tag")), "five");
  EXPECT_EQ(readBytes(q("1b5.tag")), "zero");
  EXPECT_EQ(sortedFiles(cwd.path()), (QStringList{q("1b0.tag"), q("1b5.tag")}));

  // Renaming a missing file returns 0 and creates nothing at the destination.
  EXPECT_EQ(vcRename("13b0.tag", "14b0.tag"), 0);  // missing: no error, nothing made
  EXPECT_FALSE(exists("14b0.tag"));
  // A name that differs only in case refers to the same file, so the call returns 0 and the
  // content is untouched.
  EXPECT_EQ(vcRename("1b0.tag", "1B0.TAG"), 0);    // the same file
  EXPECT_EQ(readBytes(q("1b0.tag")), "five");
  // A folder at the destination makes the rename return -1, and the source stays where it was.
  EXPECT_EQ(vcRename("1b0.tag", "folder"), -1);    // a folder is not replaced
  EXPECT_EQ(readBytes(q("1b0.tag")), "five");

  EXPECT_EQ(vcUnlink("1B5.Tag"), 0);
  EXPECT_FALSE(exists("1b5.tag"));
  // Deleting a file that is already gone still returns 0, and so does naming a folder.
  EXPECT_EQ(vcUnlink("1b5.tag"), 0);
  EXPECT_EQ(vcUnlink("folder"), 0);  // folders are not files: left alone
  EXPECT_TRUE(exists("folder"));
}

TEST(FileOps, GroupCopyAndBatchDelete) {
  TempCwd cwd;
  QDir().mkpath(q("old/sub"));
  QDir().mkpath(q("New"));
  for (const char* f : {"old/note0", "old/note0.lib", "old/NOTE1.TAG", "old/root.mdb", "old/card0",
                        "old/sub/note9"})
    writeBytes(q(f), f);
  writeBytes(q("New/note0"), "older note");
  writeBytes(q("New/Note0.LIB"), "older lib");

  // The pattern note*.* matches note0, which has no dot, as well as note0.lib and NOTE1.TAG. It
  // does not match card0, root.mdb or the file in sub, so the count is 3. The existing New/note0
  // and New/Note0.LIB are overwritten in place, without a second entry.
  EXPECT_EQ(vcCopyGroupFile("new\\", "OLD\\note*.*"), 3);
  EXPECT_EQ(sortedFiles(q("New")), (QStringList{q("NOTE1.TAG"), q("Note0.LIB"), q("note0")}));
  EXPECT_EQ(readBytes(q("New/note0")), "old/note0");
  EXPECT_EQ(readBytes(q("New/Note0.LIB")), "old/note0.lib");  // replaced under its existing name
  EXPECT_EQ(vcCopyGroupFile("new", "old\\*.mdb"), 1);         // no trailing separator is fine
  EXPECT_EQ(readBytes(q("New/root.mdb")), "old/root.mdb");
  EXPECT_EQ(vcCopyGroupFile("new\\", "old\\*.xyz"), 0);

  // The five plain files in old are deleted and counted; sub and its file are left alone, so a
  // second call finds nothing and returns 0.
  EXPECT_EQ(vcBatDeleteFile("old\\*.*"), 5);
  EXPECT_TRUE(sortedFiles(q("old")).isEmpty());
  EXPECT_TRUE(exists("old/sub/note9"));  // folders and their files stay
  EXPECT_EQ(vcBatDeleteFile("old\\*.*"), 0);
}

TEST(FileOps, FindFilePatterns) {
  TempCwd cwd;
  QDir().mkpath(q("dir.tes"));
  // Adjacent literals join into names such as 0303151000017b01.tes, which puts "7b0" right after
  // twelve leading characters, where the first pattern below fixes it.
  for (const char* f : {"030315100001" "7b0" "1.tes", "030316090002" "7b0" "2.TES", "0303151000017b1x.tes",
                        "7b0.tes", "notes", "readme"})
    writeBytes(q(f), "x");
  using V = std::vector<std::string>;
  struct Case {
    std::string pattern;
    V names;
  } cases[] = {
      {"????????????7b0*.tes", V{"0303151000017b01.tes", "0303160900027b02.TES"}},
      {"*.TES", V{"0303151000017b01.tes", "0303151000017b1x.tes", "0303160900027b02.TES", "7b0.tes"}},
      {"note?", V{"notes"}},
      {"*.*", V{"0303151000017b01.tes", "0303151000017b1x.tes", "0303160900027b02.TES", "7b0.tes",
                "notes", "readme"}},
      {"readme.*", V{"readme"}},
      {".\\READ*", V{"readme"}},
      {"nothing*", V{}},
      {"", V{}},
  };
  for (const auto& c : cases) {
    // Each pattern gets a fresh state. FindFile fills name with the next match and returns
    // nonzero; once no match is left, it empties name and keeps returning 0.
    FindFileState state(c.pattern);
    V got;
    std::string name = "junk";
    while (FindFile(state, name)) got.push_back(name);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(FindFile(state, name), 0);  // stays at the end
    EXPECT_EQ(got, c.names) << c.pattern;
  }
}

TEST(FileOps, CdMarkerIsLookedForInMediaFolders) {
  TempCwd cwd;
  QDir().mkpath(q("media/tom/USB"));
  QDir().mkpath(q("media/tom/LEXOR_CD"));
  QDir().mkpath(q("mnt/cdrom"));
  // The searched folders are the ones two levels below media and one level below mnt, as the
  // mediaFolders check at the end shows.
  setMediaRootsForTesting(std::vector<std::pair<QString, int>>{{cwd.file(q("media")), 2}, {cwd.file(q("mnt")), 1}});
  std::string folder = "junk";
  // With no marker file in any media folder, the call returns 0 and clears the folder name.
  EXPECT_EQ(vcIfCdFileReady("lexor2003.usr", folder), 0);
  EXPECT_TRUE(folder.empty());

  writeBytes(q("mnt/cdrom/lexor2003.usr"), "");
  EXPECT_NE(vcIfCdFileReady("lexor2003.usr", folder), 0);
  // The folder is returned as a GBK-encoded absolute path.
  EXPECT_EQ(folder, lexor::toGbk(cwd.file(q("mnt/cdrom"))));

  writeBytes(q("media/tom/LEXOR_CD/LEXOR2003.USR"), "");  // earlier root, other case
  // With the marker in both roots, the folder under media wins because it belongs to the earlier
  // root, and the file name is matched regardless of case.
  EXPECT_NE(vcIfCdFileReady("lexor2003.usr", folder), 0);
  EXPECT_EQ(folder, lexor::toGbk(cwd.file(q("media/tom/LEXOR_CD"))));

  // A name with a path part is refused with 0, even though a matching marker exists.
  EXPECT_EQ(vcIfCdFileReady("..\\lexor2003.usr", folder), 0);  // a name, not a path
  EXPECT_EQ(mediaFolders(), (QStringList{cwd.file(q("media/tom/LEXOR_CD")), cwd.file(q("media/tom/USB")),
                                         cwd.file(q("mnt/cdrom"))}));
  // Restores the default roots so later tests do not search this temporary folder.
  setMediaRootsForTesting(std::nullopt);
}

TEST(FileOps, FileExists) {
  TempCwd cwd;
  QDir().mkpath(q("DictLib"));
  writeBytes(q("DictLib/Sound2003.idx"), "x");
  struct Case {
    const char* path;
    int present;
  } cases[] = {{"dictlib\\sound2003.IDX", 1}, {"dictlib", 1}, {"dictlib\\none.idx", 0}, {"", 0}};
  // Case-blind, backslash-separated paths are found; a folder counts as present, and an empty path
  // does not.
  for (const auto& c : cases) EXPECT_EQ(vcIfFileExist(c.path) != 0, c.present != 0) << c.path;
}
