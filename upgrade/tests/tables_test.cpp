// The three record tables on one folder, and the list of old users.
#include "upgrade/tests/upgradefixture.h"
#include "upgrade/upgradeplan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using uplift::test::Snapshot;
using uplift::test::snapshot;

TEST(UpgradeTables, RenameSwapAndDeleteAsTheTablesSay) {
  QTemporaryDir dir;
  const char* ids[] = {"0b0", "0b1", "0b2", "1b0", "1b1", "1b3", "1b5", "1b6", "2b0", "2b1", "2b2", "2b3",
                       "2b4", "2b5", "2b6", "2b7", "10b0", "10b1", "10b2", "13b0", "13b1", "5b0"};
  for (const char* id : ids)
    for (const char* ext : {".tag", ".day", ".pag"})
      lexor::test::writeBytes(dir.filePath(QLatin1String(id) + QLatin1String(ext)), std::string(id) + ext);
  uplift::ConvertXdfRecordTo2001(dir.path());
  uplift::ConvertCetAndNewConceptTo2001(dir.path());
  uplift::DeleteOldBadBookRecord(dir.path());

  Snapshot expected;
  auto from = [&](const QString& now, const char* old, const char* ext) {
    expected[now + QLatin1String(ext)] = std::string(old) + ext;
  };
  for (const char* ext : {".tag", ".day", ".pag"}) {
    from(QStringLiteral("zj新东方GRE词汇精选"), "0b0", ext);
    from(QStringLiteral("zj新东方托福词汇精选"), "0b1", ext);
    from(QStringLiteral("zj新东方GMAT词汇精选"), "0b2", ext);
    for (int i = 0; i < 4; ++i)  // 2b4..2b7 become 2b0..2b3; the old 2b0..2b3 are gone
      expected[QStringLiteral("2b%1").arg(i) + QLatin1String(ext)] = "2b" + std::to_string(i + 4) + ext;
    from(QStringLiteral("10b0"), "10b0", ext);
    from(QStringLiteral("5b0"), "5b0", ext);
  }
  // Only the learn-date files of the dropped books stay; the swapped pairs swap them.
  from(QStringLiteral("1b0"), "1b5", ".day");
  from(QStringLiteral("1b5"), "1b0", ".day");
  from(QStringLiteral("1b1"), "1b6", ".day");
  from(QStringLiteral("1b6"), "1b1", ".day");
  for (const char* id : {"1b3", "10b1", "10b2", "13b1"}) from(QLatin1String(id), id, ".day");
  expected.erase(QStringLiteral("10b0.tag"));
  expected.erase(QStringLiteral("10b0.pag"));
  // The moved book takes its learn dates along.
  for (const char* ext : {".tag", ".day", ".pag"}) from(QStringLiteral("14b0"), "13b0", ext);
  EXPECT_EQ(snapshot(dir.path()), expected);

  // Missing files are skipped without harm.
  QTemporaryDir empty;
  uplift::ConvertXdfRecordTo2001(empty.path());
  uplift::ConvertCetAndNewConceptTo2001(empty.path());
  uplift::DeleteOldBadBookRecord(empty.path());
  EXPECT_TRUE(snapshot(empty.path()).empty());
}

// Old folders copied from Windows hold names in any case: a table's name
// finds its file in another case, and the folder listed once stays true to
// what each rename and deletion did. A FIFO or a folder under a table's name
// is no record and stays as it is.
TEST(UpgradeTables, NamesInAnotherCaseAndOtherKinds) {
  QTemporaryDir dir;
  for (const char* name : {"1B5.TAG", "1b0.tag", "2B4.PAG", "2b0.pag", "10B0.TAG", "13b0.Tag", "0B1.DAY", "keep.txt"})
    lexor::test::writeBytes(dir.filePath(QLatin1String(name)), name);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("1b6.tag"))).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("1B1.tag")));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("keep.txt")), dir.filePath(QStringLiteral("2b5.day"))));

  uplift::ConvertXdfRecordTo2001(dir.path());
  uplift::ConvertCetAndNewConceptTo2001(dir.path());
  EXPECT_EQ(snapshot(dir.path()), (Snapshot{{QStringLiteral("1b0.tag"), "1B5.TAG"},
                                            {QStringLiteral("1b5.tag"), "1b0.tag"},
                                            {QStringLiteral("2b0.pag"), "2B4.PAG"},
                                            {QStringLiteral("10B0.TAG"), "10B0.TAG"},
                                            {QStringLiteral("13b0.Tag"), "13b0.Tag"},
                                            {QStringLiteral("zj新东方托福词汇精选.day"), "0B1.DAY"},
                                            {QStringLiteral("2b1.day"), "keep.txt"},
                                            {QStringLiteral("keep.txt"), "keep.txt"}}))
      << "a link to a regular file is renamed as a record would be";
  for (const char* other : {"1b6.tag", "1B1.tag"}) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(dir.filePath(QLatin1String(other))).constData(), &st), 0) << other;
  }

  uplift::DeleteOldBadBookRecord(dir.path());
  EXPECT_EQ(snapshot(dir.path()), (Snapshot{{QStringLiteral("2b0.pag"), "2B4.PAG"},
                                            {QStringLiteral("14b0.tag"), "13b0.Tag"},
                                            {QStringLiteral("zj新东方托福词汇精选.day"), "0B1.DAY"},
                                            {QStringLiteral("2b1.day"), "keep.txt"},
                                            {QStringLiteral("keep.txt"), "keep.txt"}}));
}

TEST(UpgradeTables, OldUsersAreFoldersOnly) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("TOM.ILE"));
  QDir(dir.path()).mkpath(QStringLiteral("ann.ile"));
  QDir(dir.path()).mkpath(QStringLiteral("other"));
  lexor::test::writeBytes(dir.filePath(QStringLiteral("bob.ile")), "a file, not a user");
  EXPECT_EQ(uplift::oldUserFolders(dir.path()), (QStringList{QStringLiteral("TOM.ILE"), QStringLiteral("ann.ile")}));
  EXPECT_EQ(uplift::shownUserName(QStringLiteral("TOM.ILE")), QStringLiteral("TOM"));
  EXPECT_EQ(uplift::modeOfOption(0), 0);
  EXPECT_EQ(uplift::modeOfOption(1), 1);
  EXPECT_EQ(uplift::modeOfOption(2), 1);
  EXPECT_EQ(uplift::modeOfOption(3), 3);
}

}  // namespace
