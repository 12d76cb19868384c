// Backup and restore stay within their folders: no link in a user folder,
// the book folder or a backup is followed (each is named instead), each copy
// keeps its file's permissions, and a disk that fills up midway leaves the
// old backup, or the current records, whole.
#include "mainfixture.h"

#include "main/shell/backupplan.h"
#include "platform/files.h"
#include "platform/testsupport/killpoints.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

namespace lexmain::test {
namespace {

// Uses lstat, so for a link this is the link's own mode and not its target's. The mask keeps the
// permission, setuid, setgid and sticky bits. A missing path gives mode_t(-1), which never equals
// an expected mode such as 0600.
mode_t modeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}
// ASSERT_* needs a void function, so it lives in this helper. A failed chmod returns from the
// helper and marks the test failed.
void chmodTo(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }
// QFile::link makes a symbolic link named `at` that points to `target`. It fails if `at` already
// exists, which is why the note file is removed before a link takes its name.
void linkTo(const QString& target, const QString& at) { ASSERT_TRUE(QFile::link(target, at)) << at.toStdString(); }

// Names a backup copies as they are: the restore must too.
std::vector<QByteArray> oddNames() { return {QByteArray("tab\there.tag"), QByteArray("line\nbreak.pag"), QByteArray("\xff\xfe\x80.tag")}; }
// Takes the path as raw bytes, so names that would not survive a trip through QString reach the
// file system unchanged. It returns true only if a single write call stored the whole buffer.
bool writeRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
  ::close(fd);
  return ok;
}
// Reads at most 4096 bytes in one read call, which is enough for the short contents compared here.
QByteArray readRaw(const QByteArray& path) {
  QByteArray out(4096, 0);
  const int fd = ::open(path.constData(), O_RDONLY);
  // A missing file yields a marker instead of empty bytes, so a failed comparison shows why it
  // failed.
  if (fd < 0) return "<missing>";
  const ssize_t n = ::read(fd, out.data(), size_t(out.size()));
  ::close(fd);
  // A read error (n < 0) leaves an empty result rather than a negative size.
  out.resize(n < 0 ? 0 : n);
  return out;
}

// A folder with a 1 MB file system of its own, for a disk that fills up.
class SmallDisk {
 public:
  // Mounts a 1 MiB tmpfs over the temporary folder, which needs mount privilege. If the mount
  // fails, m_mounted stays false and the case that needs the small disk returns false from its
  // prepare step.
  SmallDisk() { m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=1m") == 0; }
  ~SmallDisk() {
    // The destructor body runs before the members are destroyed, so the file system is detached
    // before m_dir removes its folder. MNT_DETACH unmounts lazily, so the unmount goes through
    // even while something still uses the mount.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
  }
  bool mounted() const { return m_mounted; }
  QString path() const { return m_dir.path(); }

 private:
  QTemporaryDir m_dir;
  bool m_mounted = false;
};

// Adds a folder outside the user, book and program folders. The links in the cases point into it,
// and every case checks afterwards that it is unchanged.
class BackupConfined : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    // The secret file is the target of the links that must never be followed. Its bytes and its
    // 0600 mode are compared after every case.
    lexor::test::writeBytes(m_outside.filePath(QStringLiteral("secret")), "only root may read this");
    chmodTo(m_outside.filePath(QStringLiteral("secret")), 0600);
    // Resets the copy limit that the full-disk cases lower.
    setCopyLimitForTesting(-1);
  }
  void TearDown() override {
    // Resets the limit again, so a case stopped midway by a failed assertion cannot pass its limit
    // on to a later test.
    setCopyLimitForTesting(-1);
    MainTest::TearDown();
  }
  QString outside(const QString& rel = QString()) const { return m_outside.filePath(rel); }
  QTemporaryDir m_outside;
};

// Runs each case in turn in the same fixture. It resets the folders, prepares the case, runs one
// backup or restore, then checks the returned message, the case's own expectations and the shared
// rules that follow the run.
TEST_F(BackupConfined, LinksModesAndFullDisks) {
  enum class Run { Backup, Restore };
  struct Case {
    // Besides naming the trace, the text "small file system" in a name marks the one case that may
    // skip and that uses the tmpfs path.
    const char* name;
    Run run;
    // Makes the case; `dest` is the backup folder (written by a backup, read by a restore).
    std::function<bool(const QString& dest)> prepare;
    // Each string must appear somewhere in the text the run returns; order is not checked.
    QStringList said;  // what the closing message holds
    // Receives the path the run actually used, which for the small-disk case is not the `dest`
    // given to prepare.
    std::function<void(const QString& dest)> check;
  };
  // Declared before the table because two lambdas capture it by reference. The mount is tried once
  // for the whole test.
  SmallDisk small;
  const Case cases[] = {
      {"a backup names a link in the user folder and never follows it", Run::Backup,
       [this](const QString&) {
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "tags");
         // A link to a file outside the folders.
         linkTo(outside(QStringLiteral("secret")), user(QStringLiteral("2b0.tag")));
         // A link to a whole folder outside; a backup that followed it would copy the secret file.
         linkTo(outside(QString()), user(QStringLiteral("3b0.tag")));
         return true;
       },
       {QString::fromUtf8(kMsgBackupDone), QStringLiteral("链接"), QStringLiteral("2b0.tag"), QStringLiteral("3b0.tag")},
       [this](const QString& dest) {
         EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/1b0.tag")), "tags");
         EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/2b0.tag")));
         // QFileInfo::exists follows links, so a link copied as a link with a missing target would
         // pass the check above; this check catches that.
         EXPECT_FALSE(QFileInfo(dest + QStringLiteral("/2b0.tag")).isSymLink());
         EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/3b0.tag")));
       }},
      {"a backup names a link or a FIFO among the user books and the notes", Run::Backup,
       [this](const QString&) {
         lexor::test::writeBytes(books(QStringLiteral("zjmine")), "index");
         // A link placed in the book folder, alongside a real index file.
         linkTo(outside(QStringLiteral("secret")), books(QStringLiteral("zjevil.lib")));
         QFile::remove(homeFile(QStringLiteral("usernote.mdb")));
         linkTo(outside(QStringLiteral("secret")), homeFile(QStringLiteral("usernote.mdb")));
         // A FIFO stands in the user folder; a reader that opened it would block. If mkfifo fails,
         // prepare returns false, which the loop accepts only for the small-file-system case.
         return ::mkfifo(QFile::encodeName(user(QStringLiteral("5b0.tag"))).constData(), 0600) == 0;
       },
       {QString::fromUtf8(kMsgBackupDone), QStringLiteral("bdclib/zjevil.lib"), QStringLiteral("usernote.mdb"),
        QStringLiteral("5b0.tag")},
       [this](const QString& dest) {
         // The book folder's index lands flat in the backup folder, beside the user records.
         EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/zjmine")), "index");
         for (const char* gone : {"/zjevil.lib", "/usernote.mdb", "/5b0.tag"})
           EXPECT_FALSE(QFileInfo::exists(dest + QLatin1String(gone))) << gone;
       }},
      {"a backup keeps each file's permissions", Run::Backup,
       [this](const QString&) {
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "tags");
         lexor::test::writeBytes(user(QStringLiteral("1b0.pag")), "pages");
         lexor::test::writeBytes(books(QStringLiteral("zjmine")), "index");
         chmodTo(user(QStringLiteral("1b0.tag")), 0600);
         chmodTo(user(QStringLiteral("1b0.pag")), 0640);
         chmodTo(books(QStringLiteral("zjmine")), 0604);
         return true;
       },
       {QString::fromUtf8(kMsgBackupDone)},
       [this](const QString& dest) {
         // lstat-based modes must match exactly, so a copy made with default permissions fails
         // here.
         EXPECT_EQ(modeOf(dest + QStringLiteral("/1b0.tag")), mode_t(0600));
         EXPECT_EQ(modeOf(dest + QStringLiteral("/1b0.pag")), mode_t(0640));
         EXPECT_EQ(modeOf(dest + QStringLiteral("/zjmine")), mode_t(0604));
       }},
      {"a backup onto a disk that fills up keeps the old backup whole", Run::Backup,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         for (const char* f : {"1b0.tag", "1b0.pag", "card.lib"}) {
           // Each old backup file holds "old <name>", so the check can tell every old file from a
           // new one.
           lexor::test::writeBytes(dest + QLatin1Char('/') + QLatin1String(f), std::string("old ") + f);
           // Each user file is 40 bytes.
           lexor::test::writeBytes(user(QLatin1String(f)), std::string(40, 'n'));
         }
         // Queues a Yes for the question the run may ask, so the run goes on to the copy.
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         // With a limit of 100 bytes, the first two files fit (40 + 40 = 80) and the third would
         // make 120, so the copy fails partway.
         setCopyLimitForTesting(100);  // two of the three files fit
         return true;
       },
       {QStringLiteral("学习记录没有备份"), QStringLiteral("磁盘空间不足"), QStringLiteral("原来的备份没有改变")},
       [this](const QString& dest) {
         for (const char* f : {"1b0.tag", "1b0.pag", "card.lib"})
           EXPECT_EQ(lexor::test::readBytes(dest + QLatin1Char('/') + QLatin1String(f)), std::string("old ") + f) << f;
       }},
      {"a backup onto a small file system that fills up keeps the old backup whole", Run::Backup,
       [this, &small](const QString&) {
         // Skips the case when no tmpfs could be mounted.
         if (!small.mounted()) return false;
         const QString dest = small.path() + QStringLiteral("/tom.ile");
         QDir().mkpath(dest);
         // The old backup takes 300 KiB, that is 307,200 bytes.
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), std::string(300 << 10, 'o'));
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.pag"), "old pages");
         // The new records take 2 × 409,600 = 819,200 bytes. Together with the old backup that
         // makes more than the 1,048,576-byte disk, so writing the new copy beside the old one
         // fails with a real out-of-space error.
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), std::string(400 << 10, 'n'));
         lexor::test::writeBytes(user(QStringLiteral("1b0.pag")), std::string(400 << 10, 'p'));
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QStringLiteral("学习记录没有备份"), QStringLiteral("原来的备份没有改变")},
       [this, &small](const QString&) {
         const QString dest = small.path() + QStringLiteral("/tom.ile");
         EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/1b0.tag")), std::string(300 << 10, 'o'));
         EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/1b0.pag")), "old pages");
         // Only the backup folder remains on the small disk, so no half-written scratch folder is
         // left behind.
         EXPECT_EQ(QDir(small.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                   QStringList{QStringLiteral("tom.ile")});
       }},
      {"a backup folder that is a link leading to the user folder is refused", Run::Backup,
       [this](const QString& dest) {
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "tags");
         // The backup folder is a link to the user folder, so a backup through it would write over
         // the records it reads.
         linkTo(user(QString()), dest);
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QString::fromUtf8(kMsgBackupHere)},
       [this](const QString& dest) {
         EXPECT_TRUE(QFileInfo(dest).isSymLink());
         struct stat st {};
         ASSERT_EQ(::lstat(QFile::encodeName(user(QString())).constData(), &st), 0);
         // lstat proves the user folder is still a real folder and was not replaced by a link or a
         // file.
         EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the user folder is still itself";
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "tags");
         // The refusal comes before any question is shown.
         EXPECT_TRUE(svc->messages->shown.empty()) << "nothing asked";
         // The filter is a substring match, so any entry whose name holds the scratch prefix would
         // show up here.
         EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~save.")),
                   QStringList());
       }},
      {"a backup with a file past the size cap names it and keeps the old backup", Run::Backup,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "old tags");
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "tags");
         QFile big(user(QStringLiteral("big.tag")));  // sparse: takes no room
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         // Resizing an empty file makes it sparse. The size (1 << 30) + 1 is 1,073,741,825 bytes,
         // one byte past 2^30. Prepare succeeds only if both the open and the resize worked.
         return big.open(QIODevice::WriteOnly) && big.resize((qint64(1) << 30) + 1);
       },
       {QStringLiteral("学习记录没有备份"), QStringLiteral("big.tag"), QStringLiteral("太大"),
        QStringLiteral("原来的备份没有改变")},
       [](const QString& dest) { EXPECT_EQ(lexor::test::readBytes(dest + QStringLiteral("/1b0.tag")), "old tags"); }},
      {"a restore with a file past the size cap names it and changes nothing", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "backed-up tags");
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "current tags");
         // The oversized file is in the backup this time, so the restore must reject it before it
         // changes the user folder.
         QFile big(dest + QStringLiteral("/big.tag"));
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return big.open(QIODevice::WriteOnly) && big.resize((qint64(1) << 30) + 1);
       },
       {QStringLiteral("学习记录没有恢复"), QStringLiteral("big.tag"), QStringLiteral("太大"),
        QStringLiteral("现在的学习记录没有改变")},
       [this](const QString&) {
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "current tags");
         // The oversized file was not copied even in part.
         EXPECT_FALSE(QFileInfo::exists(user(QStringLiteral("big.tag"))));
       }},
      {"a restore over a user folder holding a folder named like a backed-up file", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         // The backup holds seven files, r0 to r6.
         for (const char* f : {"r0", "r1", "r2", "r3", "r4", "r5", "r6"})
           lexor::test::writeBytes(dest + QLatin1Char('/') + QLatin1String(f), std::string("backed-up ") + f);
         for (const char* f : {"r0", "r1", "r2", "r3", "r5", "r6"})
           lexor::test::writeBytes(user(QLatin1String(f)), std::string("current ") + f);
         // In the user folder r4 is a folder with a file inside, where the backup has a plain file
         // of that name.
         QDir().mkpath(user(QStringLiteral("r4")));
         lexor::test::writeBytes(user(QStringLiteral("r4/inside")), "kept");
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QString::fromUtf8(kMsgRestoreDone), QStringLiteral("文件夹"), QStringLiteral("r4")},
       [this](const QString&) {
         for (const char* f : {"r0", "r1", "r2", "r3", "r5", "r6"})
           EXPECT_EQ(lexor::test::readBytes(user(QLatin1String(f))), std::string("backed-up ") + f) << f;
         // The folder in the way is kept with its contents, and the message names it instead of
         // replacing it.
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("r4/inside"))), "kept");
         // No journal is left in the user folder once the restore is over.
         EXPECT_FALSE(QFileInfo::exists(user(QStringLiteral(".lexor.journal"))));
         // lexor::readFile on the user folder succeeds after the restore.
         EXPECT_TRUE(lexor::readFile(user(QStringLiteral("r0")))) << "the user folder reads";
       }},
      {"a restore copies names with a tab, a line break or bytes of no encoding as they are", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "backed-up tags");
         for (const QByteArray& n : oddNames()) {
           // A failed raw write returns false, which the loop rejects for any case other than the
           // small-file-system one.
           if (!writeRaw(QFile::encodeName(dest) + '/' + n, "backed-up " + n)) return false;
           // Each odd name also exists in the user folder with current contents, so the restore
           // has to replace it by exact bytes.
           if (!writeRaw(QFile::encodeName(user(QString())) + '/' + n, "current " + n)) return false;
         }
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QString::fromUtf8(kMsgRestoreDone), QStringLiteral("恢复了 4 个文件")},
       [this](const QString&) {
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "backed-up tags");
         for (const QByteArray& n : oddNames())
           EXPECT_EQ(readRaw(QFile::encodeName(user(QString())) + '/' + n), "backed-up " + n) << n.toHex().toStdString();
         EXPECT_EQ(QDir(user(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~save.")),
                   QStringList());
       }},
      {"a restore names a link in the backup and never follows it", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "backed-up tags");
         // A link in the backup named like a user record.
         linkTo(outside(QStringLiteral("secret")), dest + QStringLiteral("/2b0.tag"));
         // A link named with the "zj" prefix of a user book, which a restore would place in the
         // book folder.
         linkTo(outside(QStringLiteral("secret")), dest + QStringLiteral("/zjevil"));
         return true;
       },
       {QString::fromUtf8(kMsgRestoreDone), QStringLiteral("2b0.tag"), QStringLiteral("zjevil")},
       [this](const QString&) {
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "backed-up tags");
         EXPECT_FALSE(QFileInfo::exists(user(QStringLiteral("2b0.tag"))));
         EXPECT_FALSE(QFileInfo::exists(books(QStringLiteral("zjevil"))));
       }},
      {"a restore replaces a link in the user folder as a name, never through it", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "backed-up tags");
         // The current user record is a link to the secret. Writing through it would change the
         // secret file, which the loop checks after the run.
         linkTo(outside(QStringLiteral("secret")), user(QStringLiteral("1b0.tag")));
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QString::fromUtf8(kMsgRestoreDone)},
       [this](const QString&) {
         EXPECT_FALSE(QFileInfo(user(QStringLiteral("1b0.tag"))).isSymLink());
         // Besides the content, the loop's later check shows the secret still has its old bytes
         // and mode.
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "backed-up tags");
         EXPECT_EQ(svc->messages->shown.size(), 1u) << "the link counts as a file replaced";
       }},
      {"a restore keeps each file's permissions", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         lexor::test::writeBytes(dest + QStringLiteral("/1b0.tag"), "backed-up tags");
         // No current zjmine exists in the user folder, and the check looks for it in the book
         // folder: the restore sends a "zj" entry from the flat backup to the book folder.
         lexor::test::writeBytes(dest + QStringLiteral("/zjmine"), "backed-up index");
         chmodTo(dest + QStringLiteral("/1b0.tag"), 0600);
         chmodTo(dest + QStringLiteral("/zjmine"), 0640);
         lexor::test::writeBytes(user(QStringLiteral("1b0.tag")), "current tags");
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         return true;
       },
       {QString::fromUtf8(kMsgRestoreDone)},
       [this](const QString&) {
         EXPECT_EQ(lexor::test::readBytes(user(QStringLiteral("1b0.tag"))), "backed-up tags");
         EXPECT_EQ(modeOf(user(QStringLiteral("1b0.tag"))), mode_t(0600));
         EXPECT_EQ(modeOf(books(QStringLiteral("zjmine"))), mode_t(0640));
       }},
      {"a restore onto a disk that fills up keeps the current records whole", Run::Restore,
       [this](const QString& dest) {
         QDir().mkpath(dest);
         for (const char* f : {"1b0.tag", "1b0.pag", "card.lib"}) {
           // Each backed-up file is 40 bytes, so the limit of 100 stops the third copy, as in the
           // backup case.
           lexor::test::writeBytes(dest + QLatin1Char('/') + QLatin1String(f), std::string(40, 'b'));
           lexor::test::writeBytes(user(QLatin1String(f)), std::string("current ") + f);
         }
         svc->messages->answers = {lexor::MsgAnswer::Yes};
         setCopyLimitForTesting(100);
         return true;
       },
       {QStringLiteral("学习记录没有恢复"), QStringLiteral("磁盘空间不足"), QStringLiteral("现在的学习记录没有改变")},
       [this](const QString&) {
         for (const char* f : {"1b0.tag", "1b0.pag", "card.lib"})
           EXPECT_EQ(lexor::test::readBytes(user(QLatin1String(f))), std::string("current ") + f) << f;
       }},
  };
  // Each case starts from an empty user folder, an empty book folder, no note file, no copy limit
  // and no queued or shown messages.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lexor::test::emptyFolder(user(QString()));
    lexor::test::emptyFolder(homeFile(QStringLiteral("bdclib")));
    QFile::remove(homeFile(QStringLiteral("usernote.mdb")));
    setCopyLimitForTesting(-1);
    svc->messages->shown.clear();
    svc->messages->answers.clear();
    // A fresh temporary parent for each case. The backup folder inside it does not exist until a
    // prepare step or the backup makes it.
    QTemporaryDir target;
    const QString dest = target.filePath(QStringLiteral("tom.ile"));
    if (!c.prepare(dest)) {
      // Only the small-disk case may skip; a prepare failure in any other case fails the test.
      ASSERT_TRUE(std::string(c.name).find("small file system") != std::string::npos);
      std::printf("[ skipped ] %s: no tmpfs could be mounted here\n", c.name);
      continue;
    }
    // The small-disk case prepared its records on the tmpfs, so the run and the checks must use
    // that path.
    const QString to = std::string(c.name).find("small file system") != std::string::npos
                           ? small.path() + QStringLiteral("/tom.ile") : dest;
    const auto outsideBefore = lexor::test::filesUnder(outside());
    // The lock file a transaction across the program folder's subfolders takes is no change.
    auto progEntries = [&] {
      // Snapshot of the program folder's top-level entries. Any entry added or left behind by the
      // run changes the comparison at the end.
      QStringList e = QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      e.removeAll(QStringLiteral(".lexor.lock"));
      return e;
    };
    const QStringList progBefore = progEntries();
    // Backup takes the user folder, the program folder and the target; restore takes the source
    // backup first.
    const QString text = c.run == Run::Backup ? backUpRecords(user(QString()), home(), to)
                                              : restoreRecords(to, user(QString()), home());
    // Clears the limit before the checks, so reading and comparing files is not cut short.
    setCopyLimitForTesting(-1);
    for (const QString& s : c.said) EXPECT_TRUE(text.contains(s)) << text.toStdString() << " lacks " << s.toStdString();
    c.check(to);
    // Nothing outside the folders changed, and nothing was left behind.
    EXPECT_EQ(lexor::test::filesUnder(outside()), outsideBefore);
    // filesUnder compares contents only, so the mode of the secret is checked on its own.
    EXPECT_EQ(modeOf(outside(QStringLiteral("secret"))), mode_t(0600));
    EXPECT_EQ(progEntries(), progBefore);
    // A backup leaves nothing in the target's parent except the backup folder itself, not even a
    // scratch sibling; in the refused-link case that entry is the link.
    if (c.run == Run::Backup)
      EXPECT_EQ(QDir(QFileInfo(to).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{QStringLiteral("tom.ile")});
  }
}

}  // namespace
}  // namespace lexmain::test

namespace lexmain::test {
namespace {

// Peak memory growth (KiB) of a child process running `run`.
long peakGrowthInChild(const std::function<void()>& run) {
  // The pipe carries the child's result back to the parent as one long.
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  // Flushes stdio buffers before fork, so output buffered in the parent is not written twice by
  // the child.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  // Running in a forked child keeps the measurement apart from the test process's own peak.
  // ru_maxrss is a high-water mark, so only a rise above the child's earlier peak counts.
  if (child == 0) {
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    run();
    ::getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is in KiB.
    const long growth = after.ru_maxrss - before.ru_maxrss;
    (void)!::write(fds[1], &growth, sizeof growth);
    ::_exit(0);
  }
  ::close(fds[1]);
  long growth = -1;
  // A short read, for example when the child died before writing, gives -1, which fails the
  // EXPECT_GE at the end.
  if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return growth;
}

// Large files are copied and compared in blocks: a backup and a restore of a
// 300 MB file hold no more than a few blocks of it in memory.
TEST_F(BackupConfined, LargeFilesAreCopiedInBlocks) {
  // 300 << 20 is 314,572,800 bytes, far above the 64 MiB the memory check allows.
  const qint64 size = qint64(300) << 20;
  {
    QFile big(user(QStringLiteral("big.tag")));  // sparse: takes no room
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));
  }
  QTemporaryDir target;
  const QString dest = target.filePath(QStringLiteral("tom.ile"));
  // One Yes for the backup and one for the restore, each run in its own child.
  svc->messages->answers = {lexor::MsgAnswer::Yes, lexor::MsgAnswer::Yes};
  const long backup = peakGrowthInChild([&] { backUpRecords(user(QString()), home(), dest); });
  // The backup's copy of the big file reached the parent's file system, even though the child's
  // memory did not survive it.
  EXPECT_EQ(QFileInfo(dest + QStringLiteral("/big.tag")).size(), size);
  {
    QFile big(user(QStringLiteral("big.tag")));  // the current file differs in its last block
    // Writes to the last byte only, so a comparison that stopped early would judge the file
    // unchanged and skip the restore.
    ASSERT_TRUE(big.open(QIODevice::ReadWrite) && big.seek(size - 1) && big.write("x", 1) == 1);
  }
  const long restore = peakGrowthInChild([&] { restoreRecords(dest, user(QString()), home()); });
  {
    QFile big(user(QStringLiteral("big.tag")));
    // Starts as 'x' so a read that fails cannot pass the check below.
    char last = 'x';
    ASSERT_TRUE(big.open(QIODevice::ReadOnly) && big.seek(size - 1) && big.read(&last, 1) == 1);
    // The sparse backup holds zeros, so a restored file ends in '\0'.
    EXPECT_EQ(last, '\0') << "restored";
  }
  for (const long kib : {backup, restore}) {
    EXPECT_GE(kib, 0);
    // 64 << 10 KiB is 64 MiB, about a fifth of the 300 MiB file, so holding the whole file in
    // memory would fail the check.
    EXPECT_LT(kib, 64 << 10) << "KiB more at the peak";
  }
}

}  // namespace
}  // namespace lexmain::test
