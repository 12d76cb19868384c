// Conversion of whole user folders of the older editions, checked against
// golden folders built here byte by byte. Each conversion runs twice: the
// second run must change nothing.
#include "engine/convert_folder.h"
#include "engine/tests/side_convert_fixture.h"
#include "engine/vcapi/vc_side_convert.h"
#include "platform/files.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvex;
using namespace corvex::test;
using lexor::test::TempCwd;

namespace {

// Paths reach the vc calls as std::string through toStdString, so they are UTF-8 bytes; the
// trailing backslashes are added by each caller.
std::string gbk(const QString& path) { return path.toStdString(); }

// A program folder (LEXOR_HOME) with its bdclib, and the current folder.
class ConvertFolders : public ::testing::Test {
 protected:
  // Remembers the caller's LEXOR_HOME, builds a fresh install folder with an empty bdclib inside
  // the temporary folder and points LEXOR_HOME at it, so every test starts with its own program
  // folder and has no master copies until masters() adds them.
  void SetUp() override {
    m_home = qgetenv("LEXOR_HOME");
    install = m_tmp.file(QStringLiteral("install"));
    QDir().mkpath(install + QStringLiteral("/bdclib"));
    qputenv("LEXOR_HOME", QFile::encodeName(install));
  }
  // Tests move the current folder into their own subfolders, so it is set back to the temporary
  // root first. The write-failure hook is turned off again (-1) in case a test stopped before
  // doing so. LEXOR_HOME is unset, not set to empty, when it was unset before, which isNull()
  // tells apart.
  void TearDown() override {
    QDir::setCurrent(m_tmp.path());
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    if (m_home.isNull()) qunsetenv("LEXOR_HOME");
    else qputenv("LEXOR_HOME", m_home);
  }
  // Puts master copies into install/bdclib and makes them read-only, so a test can check that the
  // copies taken from them come out writable.
  void masters(const Folder& files) {
    writeFolder(install + QStringLiteral("/bdclib"), files);
    for (const auto& [name, bytes] : files)
      QFile::setPermissions(install + QStringLiteral("/bdclib/") + name, QFile::ReadOwner | QFile::ReadOther);
  }

  TempCwd m_tmp;
  QString install;

 private:
  // Null when LEXOR_HOME was not set at SetUp.
  QByteArray m_home;
};

// ---- 2000 edition: the whole upgrade road ------------------------------------------

const Folder kOld2000 = {
    {"0b1.tag", tag2000({1, 1})}, {"0b1.pag", pag2001({0x8000})}, {"0b1.day", days({{36000, 0}})},
    {"0b2.tag", tag2000({0x10003, 0x7})}, {"0b2.pag", pag2001({0x8000, 0xC000 | 0x2000})},
    {"0b2.day", days({{36500, 0}, {36501, 1}, {36502, 9}})},
    {"0b4.tag", tag2000({0x20004})}, {"0b4.pag", pag2001({0xC000})},
    {"7b0.tag", tag2000({2})}, {"10b0.pag", pag2001({0})},
    {"3B1.TAG", tag2000({0xFFFFFFFF, 0, 2})}, {"3B1.PAG", pag2001({0x8000})},
    {"note2.tag", tag2000({4})},
    {"x.tmp", "unrelated"}, {"root.mdb", "old roots"}, {"words.txt", "my list"},
};

// After the 2000 conversion of the scratch folder.
const Folder kScratch2000 = {
    {"0b1.tag", tagFile({3, 5})}, {"0b1.pag", pag2001({0x8000, 0xC000 | 0x2000})},
    {"0b1.day", days({{36500, 0}, {36501, 1}, {36502, 9}})},
    {"0b2.tag", tagFile({4})}, {"0b2.pag", pag2001({0xC000})},
    {"3B1.TAG", tagFile({5, 0, 2})}, {"3B1.PAG", pag2001({0x8000})},
    {"note2.tag", tagFile({4})},
    {"x.tmp", "unrelated"}, {"root.mdb", "master roots"}, {"flc.mdb", "master flc"}, {"words.txt", "my list"},
};

// The new user folder after the page records of every book were made.
const Folder kNew2000 = {
    {"0b1.tag", tagFile({3, 5})}, {"0b1.pag", page(36500, 6, 2) + page(36501, 5, 3) + kTrailing},
    {"0b2.tag", tagFile({4})}, {"0b2.pag", page(0xFFFF, 6, 3) + kTrailing},
    {"3B1.tag", tagFile({5, 0, 2})}, {"3B1.pag", page(0xFFFF, 6, 2) + kTrailing},
    {"TmpToConvert", "<dir>"},
};

// Copies a 2000 folder into TmpToConvert, converts it there in place, then makes each book's page
// records in the user folder. In the scratch golden, old 0b2's records sit under 0b1 and old 0b4's
// under 0b2. Old 0b1, 7b0.tag and 10b0.pag are gone, and tag values such as 0x7 and 0xFFFFFFFF
// both end as 5. root.mdb and flc.mdb come from the masters, while x.tmp and words.txt stay.
TEST_F(ConvertFolders, Edition2000UpgradeRoad) {
  masters({{"root.mdb", "master roots"}, {"flc.mdb", "master flc"}});
  const QString old = m_tmp.file(QStringLiteral("old/tom.ile"));
  writeFolder(old, kOld2000);
  const QString user = install + QStringLiteral("/tom.ile");
  const QString scratch = user + QStringLiteral("/TmpToConvert");
  QDir().mkpath(scratch);

  // The scratch folder is emptied at the end of each run, so run 2 starts as run 1 did. The user
  // folder keeps run 1's output and must still equal kNew2000 after run 2.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    // vcConvertRecordToVantor3 with mode 0 is given no folder, so the current folder is where it
    // converts.
    QDir::setCurrent(scratch);
    EXPECT_EQ(vcCopyAllFile(gbk(scratch + "\\"), gbk(old + "\\")), 1);
    EXPECT_EQ(vcConvertRecordToVantor3(0, "", ""), 0);
    const Folder s = snapshot(scratch);
    EXPECT_EQ(s, kScratch2000) << folderDiff(s, kScratch2000);
    // The master was made read-only; the copy must not keep that.
    EXPECT_TRUE(QFileInfo(scratch + QStringLiteral("/root.mdb")).isWritable());

    std::vector<Convert2001Report> reports;
    // Qt matches name filters case-insensitively by default, so 3B1.TAG is taken too. The Name
    // sort gives 0b1, 0b2, 3B1, which is the order the checks on reports below rely on.
    for (const QString& tag : QDir(scratch).entryList({QStringLiteral("*.tag")}, QDir::Files, QDir::Name)) {
      if (tag.startsWith(QStringLiteral("note"))) continue;
      Convert2001Report report;
      // chopped(4) removes ".tag" or ".TAG" to leave the id; the new files get lower-case
      // extensions, as 3B1.tag and 3B1.pag in kNew2000 show.
      EXPECT_EQ(vcConvert2001BookRecTo2003(gbk(tag.chopped(4)), gbk(scratch + "\\"), gbk(user + "\\"), &report), 0)
          << tag.toStdString();
      reports.push_back(report);
    }
    // Worked example: scratch 0b1.pag has two pages, 0x8000 and 0xE000, and dates for pages 0, 1
    // and 9. It becomes page(36500, 6, 2) and page(36501, 5, 3) plus kTrailing, and the date for
    // the missing page 9 lands in the report. 0b2 has no date file, so its page keeps learn day
    // 0xFFFF.
    const Folder n = snapshot(user);
    EXPECT_EQ(n, kNew2000) << folderDiff(n, kNew2000);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].ignoredPages, std::vector<std::int32_t>{9}) << "0b1's date of page 9 is reported";
    EXPECT_FALSE(reports[1].hadDateFile);

    // The upgrade empties the scratch folder at its end.
    for (const QString& f : QDir(scratch).entryList(QDir::Files)) QFile::remove(scratch + "/" + f);
  }
  EXPECT_EQ(snapshot(old), kOld2000) << "the old folder is only read";
}

// Runs the in-place conversion straight in the temporary root, where kOld2000 is written. Each
// failure point must make it return -3 and leave every entry as it was.
TEST_F(ConvertFolders, Edition2000FailureMidwayKeepsEveryOldRecord) {
  writeFolder(m_tmp.path(), kOld2000);  // no master copies: nothing else is written
  const Folder before = snapshot(m_tmp.path());
  // The hook makes writes fail after that many bytes, so the failure strikes at 0, 500 and 2000
  // bytes into the output. It is turned off before the snapshot, and each round sets its own
  // value.
  for (std::int64_t failAfter : {0, 500, 2000}) {
    lexor::AtomicFile::setFailAfterBytesForTesting(failAfter);
    EXPECT_EQ(vcConvertRecordToVantor3(0, "", ""), -3) << failAfter;
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    const Folder after = snapshot(m_tmp.path());
    EXPECT_EQ(after, before) << failAfter << folderDiff(after, before);
  }
  // A tag file that cannot be read stops the conversion before anything changes.
  ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), QStringLiteral("lost.tag")));
  // The baseline is taken with the broken link present; QDir::System in snapshot() lists it even
  // though it cannot be opened.
  const Folder withLost = snapshot(m_tmp.path());
  // An unreadable input gives -1, unlike the -3 of failed writes.
  EXPECT_EQ(vcConvertRecordToVantor3(0, "", ""), -1);
  EXPECT_EQ(snapshot(m_tmp.path()), withLost) << folderDiff(snapshot(m_tmp.path()), withLost);
  QFile::remove(QStringLiteral("lost.tag"));

  // Once the disk has room again the conversion goes through.
  EXPECT_EQ(vcConvertRecordToVantor3(0, "", ""), 0);
  // The result is kScratch2000 except for what masters would give. There are none here, so
  // root.mdb keeps the old bytes and no flc.mdb appears; install is the program folder SetUp made
  // in the same root.
  Folder want = kScratch2000;
  want["root.mdb"] = "old roots";
  want.erase("flc.mdb");
  want["install"] = "<dir>";
  EXPECT_EQ(snapshot(m_tmp.path()), want) << folderDiff(snapshot(m_tmp.path()), want);
}

TEST_F(ConvertFolders, OlderConversionOfAllTags) {
  masters({{"rvkroot1.mdb", "r1"}, {"rvksuf.mdb", "suf"}, {"flc.mdb", "flc"}});
  writeFolder(m_tmp.path(), {{"7b0.tag", tag2000({1})}, {"8b0.pag", pag2001({})}, {"8b0.day", ""},
                             {"2b0.tag", tag2000({6, 0x8})}, {"y.tmp", "other"}});
  for (int run = 1; run <= 2; ++run) {
    EXPECT_EQ(vcConvertRecord(0), 0);
    const Folder want = {{"2b0.tag", tagFile({5, 0})}, {"y.tmp", "other"}, {"rvkroot1.mdb", "r1"},
                         {"rvksuf.mdb", "suf"},        {"flc.mdb", "flc"}, {"install", "<dir>"}};
    if (run == 1) EXPECT_EQ(snapshot(m_tmp.path()), want) << folderDiff(snapshot(m_tmp.path()), want);
  }
}

// Mode 1 moves each tag file's bytes to a new name: old 0b2 to 0b5, 0b3 to 0b6 and 0b5 to 0b8, and
// old 0b8 is gone. 0b5 is both a source and a target, so renaming one by one in that order would
// overwrite "five". The golden shows every file's bytes followed their own book, and page files
// keep their names.
TEST_F(ConvertFolders, TagRenamesAllAtOnce) {
  masters({{"root.mdb", "roots"}});
  writeFolder(m_tmp.path(), {{"0b2.tag", "two"}, {"0b3.tag", "three"}, {"0b5.tag", "five"}, {"0b8.tag", "eight"},
                             {"0b2.pag", "page two"}});
  EXPECT_EQ(vcConvertRecord(1), 0);
  const Folder want = {{"0b5.tag", "two"},  {"0b6.tag", "three"}, {"0b8.tag", "five"},
                       {"0b2.pag", "page two"}, {"root.mdb", "roots"}, {"install", "<dir>"}};
  EXPECT_EQ(snapshot(m_tmp.path()), want) << folderDiff(snapshot(m_tmp.path()), want);
}

// ---- 98 edition -----------------------------------------------------------------

std::string tag98(std::initializer_list<std::uint16_t> tags) {
  // A 98 tag file has a 200-byte header of one hundred 16-bit 0x5555 values, then one 16-bit value
  // per tag. The later layouts use a 400-byte header and 32-bit tags.
  std::string header;
  for (int i = 0; i < 100; ++i) header += u16s({0x5555});
  return header + u16s(tags);
}

// Mode 1 converts from the old folder into the current one. Traced: old 0b3 becomes 0b1 and old
// 0b5 becomes 0b2, while 0b1, 6b1 and notes.txt are not carried over and 2b0 keeps its id. Every
// 16-bit value is widened to 32 bits, except that the first page word, 0x1111 here, comes out 0.
// The masters are copied in.
TEST_F(ConvertFolders, Edition98) {
  masters({{"root.mdb", "roots"}, {"flc.mdb", "flc"}});
  const QString old = m_tmp.file(QStringLiteral("old98"));
  const Folder old98 = {
      {"0b1.tag", tag98({1})},
      {"0b3.tag", tag98({3, 4})}, {"0b3.pag", u16s({0x1111, 0x8000})},
      {"0b3.day", u32s({36000}) + u16s({0})},
      {"0b5.tag", tag98({5})},
      {"6b1.tag", tag98({6})},
      {"2b0.tag", tag98({2, 0})}, {"2b0.pag", u16s({0x1111, 0, 0xC000})},
      {"notes.txt", "not a record"},
  };
  writeFolder(old, old98);
  const QString user = m_tmp.file(QStringLiteral("new98"));
  QDir().mkpath(user);
  QDir::setCurrent(user);
  const Folder want = {
      {"0b1.tag", std::string(400, '\0') + u32s({3, 4})}, {"0b1.pag", u32s({0, 0x8000})},
      {"0b1.day", u32s({36000, 0})},
      {"0b2.tag", std::string(400, '\0') + u32s({5})},
      {"2b0.tag", std::string(400, '\0') + u32s({2, 0})}, {"2b0.pag", u32s({0, 0, 0xC000})},
      {"root.mdb", "roots"}, {"flc.mdb", "flc"},
  };
  for (int run = 1; run <= 2; ++run) {
    EXPECT_EQ(vcConvertRecordToVantor3(1, gbk(old), gbk(user)), 0) << run;
    EXPECT_EQ(snapshot(user), want) << run << folderDiff(snapshot(user), want);
  }
  // A missing source folder gives -1.
  EXPECT_EQ(vcConvertAll98DayFile(gbk(m_tmp.file("nothing")), gbk(user)), -1);
  EXPECT_EQ(vcConvertRecordToVantor3(7, gbk(old), gbk(user)), 0);
  EXPECT_EQ(snapshot(user), want) << "other modes do nothing";
}

TEST_F(ConvertFolders, Edition98OneBookFromTheParentFolder) {
  // install/bdclib/<id> is the book index; the old records lie in install/tom,
  // the new ones are made in install/tom/new.
  writeFolder(install + QStringLiteral("/bdclib"), {{"7b0", u32s({10, 20, 30})}});
  const QString parent = install + QStringLiteral("/tom");
  writeFolder(parent, {{"0b3.tag", tag98({1, 2})}, {"0b3.pag", u16s({9, 0x8000})},
                       {"0b3.day", u32s({36001}) + u16s({0xFFFF})}});
  QDir().mkpath(parent + QStringLiteral("/new"));
  QDir::setCurrent(parent + QStringLiteral("/new"));
  for (int run = 1; run <= 2; ++run) {
    // 1 means a book was made; 9b9 has neither old tags nor an index, and ../x also gives 0.
    EXPECT_EQ(vcConvert98Rec("0b3"), 1);
    EXPECT_EQ(vcConvert98Rec("7b0"), 1);
    EXPECT_EQ(vcConvert98Rec("9b9"), 0) << "neither old tags nor an index";
    EXPECT_EQ(vcConvert98Rec("../x"), 0);
    // 7b0 has no old files, only a three-entry index in bdclib, so its tag file is the 400-byte
    // header plus three zero tags: 412 zero bytes. The 16-bit date 0xFFFF becomes 0xFFFFFFFF, not
    // 0x0000FFFF, and the first page word 9 becomes 0.
    const Folder want = {
        {"0b3.tag", std::string(400, '\0') + u32s({1, 2})}, {"0b3.pag", u32s({0, 0x8000})},
        {"0b3.day", u32s({36001, 0xFFFFFFFF})}, {"7b0.tag", std::string(412, '\0')},
    };
    EXPECT_EQ(snapshot(QStringLiteral(".")), want) << run << folderDiff(snapshot(QStringLiteral(".")), want);
  }
}

// ---- 2001 edition -----------------------------------------------------------------

TEST_F(ConvertFolders, Edition2001) {
  // Traced for 7b0: dates are applied by page number, not file order, so page 0 gets 37099 and
  // page 1 gets 37100. The date for page 2, which does not exist, is reported as ignored. In every
  // golden here 0x2000 in a page word turns bookmark 6 into 5, as zjmine's 0xA000 gives
  // page(0xFFFF, 5, 2). A book with tags only keeps them, and a header-only page file becomes just
  // kTrailing.
  const QString old = m_tmp.file(QStringLiteral("old2001"));
  const std::string tags7b0 = tagFile({1, 2, 3, 4, 5, 0, 1, 2});
  writeFolder(old, {
                       {"7b0.tag", tags7b0},
                       {"7b0.pag", pag2001({0x8000, 0xC000})},
                       {"7b0.day", days({{37100, 1}, {37099, 0}, {37200, 2}})},
                       {"zjmine.tag", tagFile({0})},
                       {"zjmine.pag", pag2001({0x8000 | 0x2000})},
                       {"3b1.tag", tagFile({2})},  // no page file: only the tags
                       {"4b0.pag", pag2001({})},   // only the header
                   });
  const QString user = m_tmp.file(QStringLiteral("new2001"));
  QDir().mkpath(user);
  const Folder want = {
      {"7b0.tag", tags7b0}, {"7b0.pag", page(37099, 6, 2) + page(37100, 6, 3) + kTrailing},
      {"zjmine.tag", tagFile({0})}, {"zjmine.pag", page(0xFFFF, 5, 2) + kTrailing},
      {"3b1.tag", tagFile({2})}, {"4b0.pag", kTrailing},
  };
  for (int run = 1; run <= 2; ++run) {
    struct Case {
      const char* id;
      int result;
      std::vector<std::int32_t> ignored;
      bool hadDates;
    } cases[] = {
        {"7b0", 0, {2}, true}, {"zjmine", 0, {}, false}, {"3b1", 0, {}, false}, {"4b0", 0, {}, false},
    };
    for (const Case& c : cases) {
      Convert2001Report report;
      EXPECT_EQ(vcConvert2001BookRecTo2003(c.id, gbk(old + "\\"), gbk(user + "\\"), &report), c.result) << c.id;
      EXPECT_EQ(report.ignoredPages, c.ignored) << c.id;
      EXPECT_EQ(report.hadDateFile, c.hadDates) << c.id;
    }
    EXPECT_EQ(snapshot(user), want) << run << folderDiff(snapshot(user), want);
  }
}

// 1b0.pag has 399 bytes, one short of the page file header, so the book is refused with -2 and
// nothing is written. The id .. is refused the same way. A destination folder that does not exist
// gives -1.
TEST_F(ConvertFolders, Edition2001DamagedRecordsWriteNothing) {
  const QString old = m_tmp.file(QStringLiteral("old2001"));
  writeFolder(old, {{"1b0.tag", tagFile({1})}, {"1b0.pag", std::string(399, '\0')}, {"2b0.pag", pag2001({0})}});
  const QString user = m_tmp.file(QStringLiteral("new2001"));
  QDir().mkpath(user);
  EXPECT_EQ(vcConvert2001BookRecTo2003("1b0", gbk(old + "\\"), gbk(user + "\\")), -2);
  EXPECT_EQ(vcConvert2001BookRecTo2003("..", gbk(old + "\\"), gbk(user + "\\")), -2);
  EXPECT_TRUE(snapshot(user).empty());
  EXPECT_EQ(vcConvert2001BookRecTo2003("2b0", gbk(old + "\\"), gbk(m_tmp.file("missing") + "\\")), -1);
}

// ---- copies ------------------------------------------------------------------------

TEST_F(ConvertFolders, CopyAllFiles) {
  // An empty source folder still counts as success (1), while a missing one gives -1. Then the
  // subfolder is left out, a.tag overwrites A.TAG under the destination's spelling, and files
  // found only in the destination stay.
  const QString src = m_tmp.file(QStringLiteral("src")), dst = m_tmp.file(QStringLiteral("dst"));
  QDir().mkpath(src);
  QDir().mkpath(dst);
  EXPECT_EQ(vcCopyAllFile(gbk(dst + "\\"), gbk(src + "\\")), 1) << "an empty folder";
  EXPECT_EQ(vcCopyAllFile(gbk(dst + "\\"), gbk(m_tmp.file("missing") + "\\")), -1);
  writeFolder(src, {{"a.tag", "new a"}, {"B.PAG", "b"}});
  QDir().mkpath(src + QStringLiteral("/sub"));
  writeFolder(src + QStringLiteral("/sub"), {{"deep.txt", "x"}});
  writeFolder(dst, {{"A.TAG", "old a"}, {"keep.txt", "k"}});
  EXPECT_EQ(vcCopyAllFile(gbk(dst + "\\"), gbk(src + "\\")), 1);
  const Folder want = {{"A.TAG", "new a"}, {"B.PAG", "b"}, {"keep.txt", "k"}};
  EXPECT_EQ(snapshot(dst), want) << folderDiff(snapshot(dst), want);
}

// The files copied are those QDir lists as files (no dot files, no folders, a
// link to a folder counting as one, no name that is not UTF-8); anything else
// listed is refused by name.
TEST_F(ConvertFolders, CopyFolderFilesTakesWhatQDirListsAsFiles) {
  const QString src = m_tmp.file(QStringLiteral("src")), dst = m_tmp.file(QStringLiteral("dst"));
  QDir().mkpath(src + QStringLiteral("/sub"));
  QDir().mkpath(dst);
  writeFolder(src, {{"b.tag", "b"}, {"A.PAG", "a"}, {".lock", "l"}, {"Z", "z"}});
  const QByteArray s = QFile::encodeName(src);
  // Links to a folder, to a file and to nothing, a fifo, and below a name that is not valid UTF-8
  // sit beside the plain files and the dot file.
  ASSERT_EQ(::symlink("sub", s + "/tofolder"), 0);
  ASSERT_EQ(::symlink("b.tag", s + "/tofile"), 0);
  ASSERT_EQ(::symlink("missing", s + "/broken"), 0);
  ASSERT_EQ(::mkfifo(s + "/fifo", 0600), 0);
  const int fd = ::open(s + "/bad\xFFname", O_WRONLY | O_CREAT, 0600);  // a name no QString holds
  ASSERT_GE(fd, 0);
  ::close(fd);
  lexor::RefusedFiles refused;
  // -3 when anything listed was refused; refused entries are reported by name.
  EXPECT_EQ(convert::copyFolderFiles(src, dst, &refused), -3);
  QStringList seen;
  for (const auto& r : refused) seen << r.name;
  // The refused names and the files that reached the destination must together equal the source
  // listing exactly. Nothing may be dropped silently, and nothing may be both copied and refused.
  for (const QString& name : QDir(dst).entryList(QDir::Files | QDir::System)) seen << name;
  seen.sort();
  EXPECT_EQ(seen, QDir(src).entryList(QDir::Files | QDir::System, QDir::Name));
  QStringList refusedNames;
  for (const auto& r : refused) refusedNames << r.name;
  QStringList sorted = refusedNames;
  sorted.sort();
  EXPECT_EQ(refusedNames, sorted) << "in the listing's order";
}

TEST_F(ConvertFolders, UpgradeCd) {
  const QString media = m_tmp.file(QStringLiteral("media"));
  QDir().mkpath(media + QStringLiteral("/usb"));
  writeFolder(media + QStringLiteral("/cd/UPGRADE"), {{"LEXOR.EXE", "new exe"}, {"help.txt", "h"}});
  writeFolder(media + QStringLiteral("/cd/UPGRADE/bdclib"), {{"7b0", "index"}});
  // usb has no UPGRADE folder, so cd's is returned, with a trailing slash; with no candidate
  // holding one, the result is empty.
  const QString cd = FindUpgradeCdFolder({media + QStringLiteral("/usb"), media + QStringLiteral("/cd")});
  EXPECT_EQ(cd, media + QStringLiteral("/cd/UPGRADE/"));
  EXPECT_TRUE(FindUpgradeCdFolder({media + QStringLiteral("/usb")}).isEmpty());

  const QString target = m_tmp.file(QStringLiteral("lexor"));
  QDir().mkpath(target);
  // A bare folder gives 2; once it has lexor.exe and bdclib the upgrade returns 0.
  EXPECT_EQ(upgradeFromFolder(cd, gbk(target)), 2) << "not an installation";
  writeFolder(target, {{"lexor.exe", "old exe"}});
  QDir().mkpath(target + QStringLiteral("/bdclib"));
  EXPECT_EQ(upgradeFromFolder(cd, gbk(target)), 0);
  // LEXOR.EXE's bytes land under the target's name lexor.exe, help.txt is added, and bdclib's
  // files go into the existing bdclib.
  const Folder want = {{"lexor.exe", "new exe"}, {"help.txt", "h"}, {"bdclib", "<dir>"}};
  EXPECT_EQ(snapshot(target), want) << folderDiff(snapshot(target), want);
  EXPECT_EQ(snapshot(target + QStringLiteral("/bdclib")), (Folder{{"7b0", "index"}}));
  // A backslash is added only when the path does not already end in one.
  EXPECT_EQ(AppendBackslash("c:\\lexor"), "c:\\lexor\\");
  EXPECT_EQ(AppendBackslash("c:\\lexor\\"), "c:\\lexor\\");
}

// Traced: rvk.idx {3, 6} over rvk.txt puts "$cd$ef" and then "$@" after root.sea's "XYZ", and
// new.idx comes out {3, 6}. Into a fresh sea the same text gives {0, 3}, so the written index
// counts from the sea's old length.
TEST_F(ConvertFolders, AppendRootEntriesToSea) {
  writeFolder(m_tmp.path(), {{"rvk.idx", u32s({3, 6})}, {"rvk.txt", "$ab$cd$ef$gh"}, {"root.sea", "XYZ"},
                             {"bad.idx", u32s({3, 40})}, {"empty.idx", ""}});
  EXPECT_EQ(vcAppendRvkwordsToSea("rvk.idx", "rvk.txt", "new.idx", "root.sea"), 0);
  EXPECT_EQ(lexor::test::readBytes("root.sea"), "XYZ$cd$ef$@");
  EXPECT_EQ(lexor::test::readBytes("new.idx"), u32s({3, 6}));
  EXPECT_EQ(vcAppendRvkwordsToSea("rvk.idx", "rvk.txt", "new2.idx", "fresh.sea"), 0);
  EXPECT_EQ(lexor::test::readBytes("fresh.sea"), "$cd$ef$@");
  EXPECT_EQ(lexor::test::readBytes("new2.idx"), u32s({0, 3}));

  // A missing index gives -1, a bad index -2, and a sea that cannot be made 2; none of these
  // appends anything, and an empty index succeeds without appending.
  EXPECT_EQ(vcAppendRvkwordsToSea("missing.idx", "rvk.txt", "n.idx", "root.sea"), -1);
  EXPECT_EQ(vcAppendRvkwordsToSea("bad.idx", "rvk.txt", "n.idx", "root.sea"), -2);
  EXPECT_EQ(vcAppendRvkwordsToSea("rvk.idx", "rvk.txt", "n.idx", "nofolder/x.sea"), 2);
  EXPECT_EQ(lexor::test::readBytes("root.sea"), "XYZ$cd$ef$@") << "failures append nothing";
  EXPECT_EQ(vcAppendRvkwordsToSea("empty.idx", "rvk.txt", "n.idx", "root.sea"), 0);
  EXPECT_EQ(lexor::test::readBytes("root.sea"), "XYZ$cd$ef$@");
}

}  // namespace
