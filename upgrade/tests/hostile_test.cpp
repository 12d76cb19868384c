// Whole upgrades of hand-made old folders full of what an attacker would put
// there: names that are paths, control characters, FIFOs, sockets, links out
// of the folder, outsized and empty files. Nothing is written or read outside
// the program folder and the chosen old folder, every refusal is named with
// its cause, and nothing hangs.
#include "upgrade/oldfolder.h"
#include "upgrade/tests/upgradefixture.h"
#include "upgrade/upgradeplan.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using lexor::MsgAnswer;
using lexor::test::testServices;
using uplift::test::Installations;
using uplift::test::snapshot;
using uplift::test::tag2001;

// A run that hangs (a FIFO opened for reading) ends the test program with
// a word instead of the test suite's global time limit.
class TimeLimit {
 public:
  explicit TimeLimit(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
      static const char text[] = "the upgrade hung\n";
      (void)::write(2, text, sizeof text - 1);
      std::_Exit(3);
    });
    ::alarm(seconds);
  }
  ~TimeLimit() { ::alarm(0); }
};

const QString kDeep = QStringLiteral("l1/l2/l3/l4/l5/l6");
const std::string kSecret = "SECRET-OUTSIDE-BYTES";

enum class Kind { Bytes, Fifo, Socket, LinkOut, Sparse2G, Empty };

struct Hostile {
  const char* name;  // in the old user folder (old/tom.ile), old/ itself with "../", bdclib with "../bdclib/"
  Kind kind;
  const char* cause;  // in the warning, after "<name>：" (nullptr: not refused)
};

// The names reach every reader of the plan: book records (*.tag), notebooks
// (note*.*), root and note databases (*.mdb), user books (bdclib/zj*).
const Hostile kHostile[] = {
    {"\\..\\..\\..\\..\\..\\victim.tag", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"\\..\\..\\..\\..\\PWNED-user.mdb", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"note\\..\\..\\..\\climb.lib", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"a..b.tag", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"3b\n0.tag", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"note\x01" "1.lib", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"3b7.tag", Kind::Fifo, "不是普通文件"},
    {"note5.lib", Kind::Fifo, "不是普通文件"},
    {"3b8.tag", Kind::Socket, "不是普通文件"},
    {"3b9.tag", Kind::LinkOut, "是指向别处的链接"},
    {"note9.lib", Kind::LinkOut, "是指向别处的链接"},
    {"4b1.tag", Kind::Sparse2G, "文件太大"},
    {"4b0.tag", Kind::Empty, "已经损坏"},
    {"note0.lib", Kind::Empty, nullptr},
    {"../\\..\\..\\..\\..\\PWNED-notes.mdb", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"../fifo.mdb", Kind::Fifo, "不是普通文件"},
    {"../bdclib/zj\\..\\..\\..\\book.lib", Kind::Bytes, "名字里有路径符号或控制字符"},
    {"../bdclib/zjpipe.lib", Kind::Fifo, "不是普通文件"},
};

void make(const Installations& f, const Hostile& h) {
  const QString rel = QStringLiteral("old/tom.ile/") + QString::fromUtf8(h.name);
  const QByteArray path = QFile::encodeName(f.path(rel));
  switch (h.kind) {
    case Kind::Bytes: f.put(rel, tag2001("hostile")); break;
    case Kind::Empty: f.put(rel, ""); break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << h.name; break;
    case Kind::LinkOut:
      ASSERT_EQ(::symlink(QFile::encodeName(f.root() + QStringLiteral("/secret.txt")).constData(), path.constData()), 0);
      break;
    case Kind::Sparse2G: {
      QFile big(QFile::decodeName(path));
      ASSERT_TRUE(big.open(QIODevice::WriteOnly));
      ASSERT_TRUE(big.resize(qint64{2} << 30));
      break;
    }
    case Kind::Socket: {
      // Bound from its own folder: socket paths are short.
      const QString here = QDir::currentPath();
      ASSERT_TRUE(QDir::setCurrent(QFileInfo(QFile::decodeName(path)).path()));
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, QFileInfo(QFile::decodeName(path)).fileName().toUtf8().constData(),
                   sizeof addr.sun_path - 1);
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
      ::close(fd);
      QDir::setCurrent(here);
      break;
    }
  }
}

// Every file under root but the program folder, by path.
uplift::test::Snapshot outside(const Installations& f) {
  uplift::test::Snapshot all;
  QDirIterator it(f.root(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    if (p.startsWith(f.prog() + QLatin1Char('/'))) continue;
    const QFileInfo fi(p);
    all[QDir(f.root()).relativeFilePath(p)] =
        fi.isSymLink() ? "link" : fi.isFile() && fi.size() < 4096 ? lexor::test::readBytes(p) : "special";
  }
  return all;
}

TEST(UpgradeHostile, NothingOutsideIsWrittenOrReadAndEveryRefusalIsNamed) {
  const TimeLimit limit(120);
  for (int option : {0, 1, 3}) {
    SCOPED_TRACE(option);
    lexor::test::installTestServices();
    Installations f(kDeep);
    f.books2001({"3b0"});
    lexor::test::writeBytes(f.root() + QStringLiteral("/secret.txt"), kSecret);
    for (const Hostile& h : kHostile) make(f, h);
    const auto before = outside(f);

    testServices().messages->answers = {MsgAnswer::Yes};  // replace the notes
    EXPECT_TRUE(uplift::runUpgrade({option, f.old(), QStringLiteral("tom.ile"), f.prog()}));

    EXPECT_EQ(outside(f), before) << "nothing written outside the program folder";
    EXPECT_FALSE(QFileInfo::exists(f.root() + QStringLiteral("/../victim.tag")));
    for (const auto& [name, bytes] : snapshot(f.prog()))
      EXPECT_EQ(bytes.find(kSecret), std::string::npos) << name.toStdString() << ": read through a link";
    // The sound records are still carried over (mode 0 converts the 2000 layout).
    if (option != 0) EXPECT_EQ(f.get("prog/tom.ile/3b0.tag"), tag2001("3b0"));
    EXPECT_TRUE(f.has("prog/tom.ile/3b0.pag"));
    EXPECT_TRUE(f.has("prog/tom.ile/note0.lib")) << "an empty notebook file is copied as it is";

    const auto& shown = testServices().messages->shown;
    QString warning;
    for (const auto& m : shown)
      if (m.icon == lexor::MsgIcon::Warning) warning += m.text;
    for (const Hostile& h : kHostile) {
      const QString name = QString::fromUtf8(h.name);
      QString listed = name.startsWith(QStringLiteral("../")) ? name.mid(3) : name;
      if (!h.cause) {
        EXPECT_FALSE(warning.contains(uplift::shownFileName(listed))) << h.name;
        continue;
      }
      if (option == 0 && h.kind == Kind::Empty) continue;  // the 2000 conversion rebuilds tag files
      EXPECT_TRUE(warning.contains(uplift::shownFileName(listed) + QStringLiteral("：") + QString::fromUtf8(h.cause)))
          << h.name << "\n" << warning.toStdString();
    }
    EXPECT_TRUE(shown.back().text.startsWith(QStringLiteral("学习记录升级完毕"))) << shown.back().text.toStdString();
  }
}

TEST(UpgradeHostile, AUserFolderNamedAsAPathIsNeitherListedNorFollowed) {
  const TimeLimit limit(60);
  lexor::test::installTestServices();
  Installations f(kDeep);
  const QString climber = QStringLiteral("..\\..\\climb.ile");
  QDir(f.old()).mkpath(climber);
  lexor::test::writeBytes(f.old() + QLatin1Char('/') + climber + QStringLiteral("/3b0.tag"), tag2001("x"));
  const auto before = outside(f);
  EXPECT_EQ(uplift::oldUserFolders(f.old()), QStringList{QStringLiteral("tom.ile")});
  EXPECT_FALSE(uplift::runUpgrade({3, f.old(), climber, f.prog()}));
  EXPECT_EQ(outside(f), before);
  EXPECT_EQ(QDir(f.prog()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("bdclib"), QStringLiteral("usernote.mdb")}));
  const QStringList texts = testServices().messages->texts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(climber)) << texts[0].toStdString();
  EXPECT_FALSE(texts[0].contains(QStringLiteral("climb.ile  文件夹")));
}

TEST(UpgradeHostile, AUserFolderNamedInGbkBytesIsListedAndUpgraded) {
  lexor::test::installTestServices();
  Installations f;
  const QByteArray gbkName("\xd5\xc5\xc8\xfd.ile");  // 张三.ile as a Windows archive holds it
  const QByteArray folder = QFile::encodeName(f.old()) + '/' + gbkName;
  ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
  for (const auto& [file, bytes] : {std::pair<QByteArray, std::string>{"3b0.tag", tag2001("3b0")},
                                    {"3b0.pag", uplift::test::pages2001(2)},
                                    {"note1.lib", "$w[]m$"}}) {
    // The path holds bytes that are not UTF-8: write it with the system's calls.
    const int fd = ::open((folder + '/' + file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  const QString zhang = QStringLiteral("张三.ile");
  EXPECT_EQ(uplift::oldUserFolders(f.old()), (QStringList{QStringLiteral("tom.ile"), zhang}));
  testServices().messages->answers = {MsgAnswer::No};
  ASSERT_TRUE(uplift::runUpgrade({3, f.old(), zhang, f.prog()}));
  EXPECT_EQ(f.get(QStringLiteral("prog/张三.ile/3b0.tag")), tag2001("3b0"));
  EXPECT_TRUE(f.has(QStringLiteral("prog/张三.ile/3b0.pag")));
  EXPECT_EQ(f.get(QStringLiteral("prog/张三.ile/note1.lib")), "$w[]m$");
  EXPECT_TRUE(testServices().messages->texts().back().contains(zhang));
}

}  // namespace
