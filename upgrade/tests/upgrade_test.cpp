// Whole upgrades of fixture old installations, one per mode, and the refusals.
#include "engine/vcapi/vcapi.h"
#include "upgrade/tests/upgradefixture.h"
#include "suitekit/folderswap.h"
#include "suitekit/userfolderuse.h"
#include "upgrade/upgradeplan.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using lexor::MsgAnswer;
using lexor::test::testServices;
using uplift::test::Installations;
using uplift::test::tag2001;
using uplift::test::snapshot;

uplift::UpgradeRequest request(const Installations& f, int option) {
  return {option, f.old(), QStringLiteral("tom.ile"), f.prog()};
}

std::string tags2000(std::initializer_list<std::int32_t> values) {
  std::string t(400, '\0');
  for (std::int32_t v : values) t.append(reinterpret_cast<const char*>(&v), 4);
  return t;
}

TEST(Upgrade, Mode1CarriesRecordsThroughTheTables) {
  for (int option : {1, 2}) {
    Installations f;
    f.books2001({"0b0", "1b0", "1b5", "2b0", "2b4", "2b7", "10b0", "13b0", "3b2"});
    f.put("old/tom.ile/note3.tag", "notebook tags");
    f.put("old/tom.ile/note3.lib", "$w[]m$");
    f.put("old/tom.ile/note3", std::string(4, '\0'));
    f.put("old/tom.ile/root.mdb", "user roots");
    const auto oldBefore = snapshot(f.old());
    testServices().messages->answers = {MsgAnswer::No};  // keep the note database
    if (option == 2) testServices().messages->answers.push_front(MsgAnswer::Ok);  // the importer note
    ASSERT_TRUE(uplift::runUpgrade(request(f, option)));

    EXPECT_EQ(f.get("prog/tom.ile/zj新东方GRE词汇精选.tag"), tag2001("0b0"));
    EXPECT_EQ(f.get("prog/tom.ile/2b0.tag"), tag2001("2b4"));
    EXPECT_EQ(f.get("prog/tom.ile/2b3.tag"), tag2001("2b7"));
    EXPECT_EQ(f.get("prog/tom.ile/14b0.tag"), tag2001("13b0"));
    EXPECT_EQ(f.get("prog/tom.ile/3b2.tag"), tag2001("3b2"));
    EXPECT_TRUE(f.has("prog/tom.ile/3b2.pag")) << "page records converted";
    for (const char* gone : {"2b4.tag", "2b7.tag", "1b0.tag", "1b5.tag", "1b0.pag", "10b0.tag", "13b0.tag", "0b0.tag"})
      EXPECT_FALSE(f.has(QStringLiteral("prog/tom.ile/") + QLatin1String(gone))) << gone;
    EXPECT_EQ(f.get("prog/tom.ile/note3.tag"), "notebook tags");
    EXPECT_EQ(f.get("prog/tom.ile/note3.lib"), "$w[]m$");
    EXPECT_FALSE(f.has("prog/tom.ile/note3.pag")) << "notebooks are not converted";
    EXPECT_EQ(f.get("prog/tom.ile/root.mdb"), "user roots");
    EXPECT_FALSE(f.has("prog/tom.ile/TmpToConvert")) << "the scratch folder is removed";
    EXPECT_EQ(f.get("prog/bdclib/zjmybook.lib"), "$mine[]x$");
    EXPECT_FALSE(f.has("prog/bdclib/1b0.lib"));
    EXPECT_EQ(f.get("prog/usernote.mdb"), "new notes");
    EXPECT_EQ(snapshot(f.old()), oldBefore) << "the old installation is only read";

    const QStringList texts = testServices().messages->texts();
    ASSERT_EQ(texts.size(), option == 2 ? 3 : 2) << texts.join(QLatin1Char('|')).toStdString();
    if (option == 2) EXPECT_TRUE(texts[0].startsWith(QStringLiteral("注意：只有运行过")));
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("学习记录升级完毕。")));
    EXPECT_TRUE(texts.back().contains(f.newUser()));
    lexor::test::installTestServices();
  }
}

TEST(Upgrade, Mode3ReadsTheOldFolderOnlyAndReplacesNotesWithABackup) {
  Installations f;
  f.books2001({"2b4", "1b0", "13b0"});
  const std::string oldNotes = std::string("SQLite format 3\0", 16) + "old notes";
  f.put("old/usernote.mdb", oldNotes);
  f.put("old/userdict.mdb", "old user dictionary");
  f.put("old/tom.ile/note0.tag", "nb");
  const auto oldBefore = snapshot(f.old());
  testServices().messages->answers = {MsgAnswer::Yes};
  ASSERT_TRUE(uplift::runUpgrade(request(f, 3)));
  EXPECT_EQ(snapshot(f.old()), oldBefore);
  EXPECT_EQ(f.get("prog/tom.ile/2b4.tag"), tag2001("2b4")) << "no table B in mode 3";
  EXPECT_FALSE(f.has("prog/tom.ile/1b0.tag"));
  EXPECT_EQ(f.get("prog/tom.ile/14b0.tag"), tag2001("13b0"));
  EXPECT_EQ(f.get("prog/tom.ile/note0.tag"), "nb");
  EXPECT_FALSE(f.has("prog/tom.ile/TmpToConvert"));
  EXPECT_EQ(f.get("prog/usernote.mdb"), oldNotes);
  EXPECT_EQ(f.get("prog/usernote.mdb.bak"), "new notes");
  EXPECT_EQ(f.get("prog/userdict.mdb"), "old user dictionary");
  EXPECT_FALSE(f.has("prog/userdict.mdb.bak")) << "nothing to back up";
  const auto& shown = testServices().messages->shown;
  ASSERT_GE(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("所有用户"))) << "the question says it affects every user";
  EXPECT_EQ(shown[0].buttons, lexor::MsgButtons::YesNoDefaultNo) << "Enter keeps every user's notes";
}

TEST(Upgrade, Mode0ConvertsThe2000LayoutWithTheMasterRootLibraries) {
  Installations f;
  const std::string t0 = tags2000({1, 2}), t2 = tags2000({3}), t4 = tags2000({4, 5, 6});
  f.put("old/tom.ile/0b0.tag", t0);
  f.put("old/tom.ile/0b1.tag", tags2000({7}));
  f.put("old/tom.ile/0b2.tag", t2);
  f.put("old/tom.ile/0b4.tag", t4);
  f.put("old/tom.ile/root.mdb", "old roots");
  testServices().messages->answers = {MsgAnswer::Ok, MsgAnswer::No};
  ASSERT_TRUE(uplift::runUpgrade(request(f, 0)));
  auto converted = [](const std::string& old) {
    auto bytes = corvex::convert2000TagBytes(std::span(reinterpret_cast<const std::uint8_t*>(old.data()), old.size()));
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(f.get("prog/tom.ile/zj新东方GRE词汇精选.tag"), converted(t0));
  EXPECT_EQ(f.get("prog/tom.ile/zj新东方托福词汇精选.tag"), converted(t2)) << "0b2 became 0b1, then table A";
  EXPECT_EQ(f.get("prog/tom.ile/zj新东方GMAT词汇精选.tag"), converted(t4)) << "0b4 became 0b2, then table A";
  EXPECT_EQ(f.get("prog/tom.ile/root.mdb"), "master root");
  EXPECT_EQ(f.get("prog/tom.ile/flc.mdb"), "master flc");
  EXPECT_TRUE(QFileInfo(f.path("prog/tom.ile/root.mdb")).permissions() & QFile::WriteOwner);
  EXPECT_FALSE(f.has("prog/tom.ile/TmpToConvert"));
  EXPECT_EQ(f.get("prog/usernote.mdb"), "new notes");
  EXPECT_TRUE(testServices().messages->texts().front().startsWith(QStringLiteral("在《澄心记2003》中")));
}

TEST(Upgrade, RefusesTheSameFolderAndAsksBeforeAnExistingOne) {
  Installations f;
  f.books2001({"3b0"});
  // The old folder is the program folder itself, also when reached through a link.
  QDir(f.prog()).mkpath(QStringLiteral("tom.ile"));
  f.put("prog/tom.ile/3b0.tag", "current");
  ASSERT_TRUE(QFile::link(f.prog(), f.path("link")));
  const auto progBefore = snapshot(f.prog());
  for (const QString& old : {f.prog(), f.path("link"), f.path("prog/../prog")}) {
    lexor::test::installTestServices();
    EXPECT_FALSE(uplift::runUpgrade({3, old, QStringLiteral("TOM.ile"), f.prog()})) << old.toStdString();
    EXPECT_EQ(testServices().messages->texts(), QStringList{QString::fromUtf8(uplift::kMsgSameFolder)});
  }
  EXPECT_EQ(snapshot(f.prog()), progBefore);

  lexor::test::installTestServices();  // unscripted: the default button answers
  EXPECT_FALSE(uplift::runUpgrade(request(f, 3)));
  EXPECT_EQ(testServices().messages->shown.at(0).buttons, lexor::MsgButtons::YesNoDefaultNo);
  EXPECT_EQ(snapshot(f.prog()), progBefore) << "Enter (No) writes nothing";

  lexor::test::installTestServices();
  testServices().messages->answers = {MsgAnswer::Yes, MsgAnswer::No};
  EXPECT_TRUE(uplift::runUpgrade(request(f, 3)));
  EXPECT_EQ(f.get("prog/tom.ile/3b0.tag"), tag2001("3b0"));

  lexor::test::installTestServices();
  EXPECT_FALSE(uplift::runUpgrade({3, f.old(), QString(), f.prog()}));
  EXPECT_EQ(testServices().messages->texts(), QStringList{QString::fromUtf8(uplift::kMsgNoRecords)});
}

TEST(Upgrade, RefusesAUserFolderAnotherProgramWorksOn) {
  struct Case {
    const char* what;
    bool existing;  // the user folder is there before the upgrade
    bool marked;    // the main program or the test centre holds it
    bool runs;
  } cases[] = {
      {"a new user", false, false, true},
      {"an existing user nobody works on", true, false, true},
      {"an existing user a program works on", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installations f;
    f.books2001({"3b0"});
    if (c.existing) QDir(f.prog()).mkpath(QStringLiteral("tom.ile"));
    lexkit::UserFolderUse other;
    if (c.marked) other = lexkit::UserFolderUse(f.newUser(), lexkit::UserFolderUse::Mode::Shared);
    ASSERT_EQ(other.held(), c.marked);
    const auto before = snapshot(f.prog());
    lexor::test::installTestServices();
    testServices().messages->answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_EQ(uplift::runUpgrade(request(f, 3)), c.runs);
    if (c.runs) {
      EXPECT_EQ(f.get("prog/tom.ile/3b0.tag"), tag2001("3b0"));
      EXPECT_FALSE(lexkit::userFolderInUse(f.newUser())) << "the upgrade lets go of the folder when it is done";
    } else {
      EXPECT_EQ(testServices().messages->texts(),
                QStringList{QString::fromUtf8(uplift::kMsgUserFolderInUse).arg(QStringLiteral("tom"))});
      EXPECT_EQ(snapshot(f.prog()), before) << "nothing is written";
    }
  }
}

TEST(Upgrade, AnExistingUserKeepsThisEditionsRecordsOfTheBooksThatAreNotCarriedOver) {
  for (int option : {1, 3}) {
    SCOPED_TRACE(option);
    Installations f;
    f.books2001({"1b0", "13b0", "3b0"});
    // The user learns 四级词汇 (1b0) and 1b1 in this edition already.
    QDir(f.prog()).mkpath(QStringLiteral("tom.ile"));
    for (const char* rec : {"1b0.tag", "1b0.pag", "1b1.tag", "1b1.pag"})
      f.put(QStringLiteral("prog/tom.ile/") + QLatin1String(rec), std::string("current ") + rec);
    testServices().messages->answers = {MsgAnswer::Yes};  // write into the existing folder; then defaults
    ASSERT_TRUE(uplift::runUpgrade(request(f, option)));
    for (const char* rec : {"1b0.tag", "1b0.pag", "1b1.tag", "1b1.pag"})
      EXPECT_EQ(f.get(QStringLiteral("prog/tom.ile/") + QLatin1String(rec)), std::string("current ") + rec);
    EXPECT_EQ(f.get("prog/tom.ile/3b0.tag"), tag2001("3b0"));
    EXPECT_EQ(f.get("prog/tom.ile/14b0.tag"), tag2001("13b0"));
    EXPECT_FALSE(f.has("prog/tom.ile/13b0.tag"));
    lexor::test::installTestServices();
  }
}

// A user folder kept on another disk, linked into the program folder: the
// upgrade writes into the folder the link leads to, keeps what it held and
// leaves the link a link, also where the file system has no exchange.
TEST(Upgrade, AUserFolderThatIsALinkIsUpgradedWhereItLeads) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "with exchange" : "without exchange");
    lexkit::setNoRenameExchangeForTesting(!exchange);
    Installations f;
    f.books2001({"3b0"});
    QDir(f.root()).mkpath(QStringLiteral("disk/tom"));
    for (int i = 0; i < 24; ++i) f.put(QStringLiteral("disk/tom/%1b1.tag").arg(i), "current");
    ASSERT_TRUE(QFile::link(f.path(QStringLiteral("disk/tom")), f.newUser()));
    testServices().messages->answers = {MsgAnswer::Yes};
    EXPECT_TRUE(uplift::runUpgrade(request(f, 1)));
    lexkit::setNoRenameExchangeForTesting(false);
    EXPECT_TRUE(QFileInfo(f.newUser()).isSymLink());
    for (int i = 0; i < 24; ++i) EXPECT_EQ(f.get(QStringLiteral("disk/tom/%1b1.tag").arg(i)), "current") << i;
    EXPECT_EQ(f.get("disk/tom/3b0.tag"), tag2001("3b0"));
    EXPECT_EQ(QDir(f.path(QStringLiteral("disk"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tom")});
    EXPECT_EQ(QDir(f.prog()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~save.")),
              QStringList());
    lexor::test::installTestServices();
  }
}

// Where the file system has no exchange the old user folder steps aside
// first; when the new one then cannot take its place, the old one goes back.
TEST(Upgrade, AUserFolderSetAsideComesBackWhenTheSecondRenameFails) {
  lexkit::setNoRenameExchangeForTesting(true);
  Installations f;
  f.books2001({"3b0"});
  QDir(f.prog()).mkpath(QStringLiteral("tom.ile"));
  f.put("prog/tom.ile/1b1.tag", "current");
  // The moment the old folder stepped aside, the new one is gone.
  lexor::setRenameHookForTesting([&](int) {
    const QDir prog(f.prog());
    const QStringList entries = prog.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries.filter(QStringLiteral("~aside~save.")).isEmpty()) return;
    for (const QString& e : entries.filter(QStringLiteral("tom.ile~save."))) QDir(prog.filePath(e)).removeRecursively();
  });
  testServices().messages->answers = {MsgAnswer::Yes};
  EXPECT_FALSE(uplift::runUpgrade(request(f, 1)));
  lexor::setRenameHookForTesting({});
  lexkit::setNoRenameExchangeForTesting(false);
  EXPECT_TRUE(testServices().messages->texts().join(u'|').contains(QStringLiteral("不能建立用户文件夹")));
  EXPECT_EQ(f.get("prog/tom.ile/1b1.tag"), "current");
  EXPECT_EQ(QDir(f.prog()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~")),
            QStringList());
  lexor::test::installTestServices();
}

// Over an existing user folder the upgrade carries what it does not replace:
// a learner's folders with their files, links as links, FIFOs; where the
// user folder is a link too, and where the disk has no exchange. What it
// cannot carry (a socket, a folder where it writes a record) stops the
// upgrade, named, before the old folder is touched.
TEST(Upgrade, EverythingInAnExistingUserFolderComesAlongOrTheUpgradeStops) {
  struct Case {
    const char* what;
    bool linked;    // the user folder lies in disk/ and is a link in the program folder
    bool exchange;
    const char* inTheWay;  // an entry that cannot come along, or null
  } cases[] = {{"a user folder", false, true, nullptr},
               {"a user folder, no exchange", false, false, nullptr},
               {"a linked user folder", true, true, nullptr},
               {"a socket", false, true, "talk"},
               {"a folder named as a record the upgrade writes", false, true, "3b0.tag"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lexkit::setNoRenameExchangeForTesting(!c.exchange);
    Installations f;
    f.books2001({"3b0"});
    const QString user = c.linked ? f.path(QStringLiteral("disk/tom.ile")) : f.newUser();
    QDir().mkpath(user + QStringLiteral("/mine/deeper"));
    f.put("elsewhere.txt", "outside");
    lexor::test::writeBytes(user + QStringLiteral("/1b1.tag"), "current");
    lexor::test::writeBytes(user + QStringLiteral("/mine/words.txt"), "my words");
    lexor::test::writeBytes(user + QStringLiteral("/mine/deeper/more.txt"), "more words");
    ASSERT_EQ(::symlink("../../elsewhere.txt", QFile::encodeName(user + QStringLiteral("/outside")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(user + QStringLiteral("/mine/dangling")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(user + QStringLiteral("/pipe")).constData(), 0600), 0);
    if (c.linked) ASSERT_TRUE(QFile::link(user, f.newUser()));
    int sock = -1;
    if (c.inTheWay && QByteArray(c.inTheWay) == "talk") {
      sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      const QByteArray path = QFile::encodeName(user + QStringLiteral("/talk"));
      ASSERT_LT(std::size_t(path.size()), sizeof addr.sun_path);
      std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
      ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    } else if (c.inTheWay) {
      QDir().mkpath(user + QLatin1Char('/') + QLatin1String(c.inTheWay));
    }
    const auto before = snapshot(user);  // FIFOs and sockets left out: never opened
    testServices().messages->answers = {MsgAnswer::Yes};
    const bool ran = uplift::runUpgrade(request(f, 3));
    lexkit::setNoRenameExchangeForTesting(false);
    if (sock >= 0) ::close(sock);
    const QString texts = testServices().messages->texts().join(u'|');
    EXPECT_EQ(QDir(QFileInfo(user).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral("~save.")),
              QStringList());
    if (c.inTheWay) {
      EXPECT_FALSE(ran);
      EXPECT_TRUE(texts.contains(QStringLiteral("“%1”不能搬到升级后的用户文件夹里").arg(QLatin1String(c.inTheWay)))) << texts.toStdString();
      auto after = snapshot(user);
      after.erase(QStringLiteral(".lexor.inuse"));  // who worked on the folder, not what it holds
      EXPECT_EQ(after, before);
      EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/pipe")));
      lexor::test::installTestServices();
      continue;
    }
    ASSERT_TRUE(ran) << texts.toStdString();
    EXPECT_EQ(lexor::test::readBytes(user + QStringLiteral("/3b0.tag")), tag2001("3b0"));
    EXPECT_EQ(lexor::test::readBytes(user + QStringLiteral("/1b1.tag")), "current");
    EXPECT_EQ(lexor::test::readBytes(user + QStringLiteral("/mine/words.txt")), "my words");
    EXPECT_EQ(lexor::test::readBytes(user + QStringLiteral("/mine/deeper/more.txt")), "more words");
    EXPECT_EQ(QFileInfo(user + QStringLiteral("/outside")).symLinkTarget(), f.path(QStringLiteral("elsewhere.txt")));
    EXPECT_EQ(lexor::test::readBytes(user + QStringLiteral("/outside")), "outside");
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/mine/dangling")).isSymLink());
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(user + QStringLiteral("/pipe")).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(f.get("elsewhere.txt"), "outside");
    if (c.linked) EXPECT_TRUE(QFileInfo(f.newUser()).isSymLink());
    lexor::test::installTestServices();
  }
}

TEST(Upgrade, UserBooksOfThisInstallationThatDifferAreReplacedOnlyAfterAYes) {
  for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    Installations f;
    f.books2001({"3b0"});
    // zjmybook (old: "$mine[]x$") exists here with other words; zjsame is the same in both.
    f.put("prog/bdclib/zjmybook", std::string(8, '\0'));
    f.put("prog/bdclib/zjmybook.lib", "$theirs[]y$");
    for (const char* where : {"old", "prog"}) {
      f.put(QStringLiteral("%1/bdclib/zjsame").arg(QLatin1String(where)), std::string(4, '\0'));
      f.put(QStringLiteral("%1/bdclib/zjsame.lib").arg(QLatin1String(where)), "$same[]z$");
    }
    f.put("old/bdclib/zjnew.lib", "$new[]n$");
    testServices().messages->answers = {MsgAnswer::No, answer};  // notes, then the books
    ASSERT_TRUE(uplift::runUpgrade(request(f, 3)));
    const auto& shown = testServices().messages->shown;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("mybook"))) << shown[1].text.toStdString();
    EXPECT_FALSE(shown[1].text.contains(QStringLiteral("same"))) << "an identical book is no conflict";
    EXPECT_EQ(shown[1].buttons, lexor::MsgButtons::YesNoDefaultNo);
    if (answer == MsgAnswer::Yes) {
      EXPECT_EQ(f.get("prog/bdclib/zjmybook.lib"), "$mine[]x$");
      EXPECT_EQ(f.get("prog/bdclib/zjmybook"), std::string(4, '\0'));
    } else {
      EXPECT_EQ(f.get("prog/bdclib/zjmybook.lib"), "$theirs[]y$") << "index and library stay together";
      EXPECT_EQ(f.get("prog/bdclib/zjmybook"), std::string(8, '\0'));
    }
    EXPECT_EQ(f.get("prog/bdclib/zjnew.lib"), "$new[]n$") << "a book this installation lacks is copied";
    EXPECT_EQ(f.get("prog/bdclib/zjsame.lib"), "$same[]z$");
    EXPECT_TRUE(testServices().messages->texts().back().startsWith(QStringLiteral("学习记录升级完毕。")));
    lexor::test::installTestServices();
  }
}

TEST(Upgrade, ANoteDatabaseOfAnotherFormatIsNotTaken) {
  Installations f;  // the old usernote.mdb is not an SQLite file
  f.books2001({"3b0"});
  testServices().messages->answers = {MsgAnswer::Yes};
  ASSERT_TRUE(uplift::runUpgrade(request(f, 3)));
  EXPECT_EQ(f.get("prog/usernote.mdb"), "new notes");
  EXPECT_FALSE(f.has("prog/usernote.mdb.bak"));
  EXPECT_TRUE(testServices().messages->texts().at(1).contains(QStringLiteral("批注数据没有替换")));
}

TEST(Upgrade, WriteFailuresAreReportedNotHidden) {
  Installations f;
  f.books2001({"3b0"});
  testServices().messages->answers = {MsgAnswer::Ok, MsgAnswer::No};
  lexor::AtomicFile::setFailAfterBytesForTesting(0);
  const bool ran = uplift::runUpgrade(request(f, 3));
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_FALSE(ran) << "an upgrade that wrote nothing is no success";
  EXPECT_FALSE(f.has("prog/tom.ile/3b0.pag"));
  const QStringList texts = testServices().messages->texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts[texts.size() - 2].contains(QStringLiteral("3b0.tag：没能写入"))) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(texts.back().startsWith(QStringLiteral("学习记录升级完毕"))) << texts.back().toStdString();

  // A damaged old page file: that book is named, the others are upgraded.
  lexor::test::installTestServices();
  Installations d;
  d.books2001({"3b0", "3b1"});
  d.put("old/tom.ile/3b1.pag", "short");
  testServices().messages->answers = {MsgAnswer::No};
  EXPECT_TRUE(uplift::runUpgrade(request(d, 3)));
  EXPECT_EQ(d.get("prog/tom.ile/3b0.tag"), tag2001("3b0"));
  const auto& damaged = testServices().messages->shown;
  ASSERT_GE(damaged.size(), 3u);
  const auto& warning = damaged[damaged.size() - 2];
  EXPECT_EQ(warning.icon, lexor::MsgIcon::Warning);
  EXPECT_TRUE(warning.text.contains(QStringLiteral("3b1.pag：已经损坏"))) << warning.text.toStdString();
  EXPECT_FALSE(warning.text.contains(QStringLiteral("3b0")));

  // A program folder where the user folder cannot be made: nothing is done.
  lexor::test::installTestServices();
  Installations g;
  g.books2001({"3b0"});
  g.put("prog/tom.ile", "a file in the way");
  EXPECT_FALSE(uplift::runUpgrade(request(g, 3)));
}

}  // namespace

namespace {

// The old installations of the kill tests: 2001 books (mode 3) or a 2000-edition
// user (mode 0), into a new user folder or over an existing one.
struct KillCase {
  const char* what;
  int option;
  bool existing;
  bool exchange = true;  // false: a disk without rename-exchange (a FAT stick, NFS)
};

lexor::test::KillSaveCase killCase(const Installations& f, const KillCase& c, const lexor::test::FolderState& baseline) {
  return {[&f, c, baseline] {
            lexor::test::emptyFolder(f.path(QStringLiteral(".")));
            lexor::test::putFiles(f.path(QStringLiteral(".")), baseline);
            lexor::test::installTestServices();
            testServices().messages->answers =
                c.existing ? std::deque<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No}
                           : std::deque<MsgAnswer>{MsgAnswer::Ok, MsgAnswer::No};
          },
          [&f, c] { uplift::runUpgrade(request(f, c.option)); },
          // The user folder and the scratch folders beside it; the shared books and notes are another matter.
          [&f] {
            auto s = lexor::test::filesUnder(f.prog());
            std::erase_if(s, [](const auto& e) {
              return e.first.startsWith(QStringLiteral("bdclib")) || e.first == QStringLiteral("usernote.mdb");
            });
            return s;
          },
          [&f] {
            lexor::readFile(f.path(QStringLiteral("prog/any")));
            lexor::readFile(f.path(QStringLiteral("prog/tom.ile/any")));
          }};
}

lexor::test::FolderState killBaseline(const Installations& f, const KillCase& c) {
  if (c.option == 0) {
    for (int b : {0, 1, 2, 4}) f.put(QStringLiteral("old/tom.ile/0b%1.tag").arg(b), tags2000({1, 2, 3, b}));
    f.put("old/tom.ile/root.mdb", "old roots");
  } else {
    f.books2001({"3b0", "3b1"});
  }
  if (c.existing) {
    QDir(f.prog()).mkpath(QStringLiteral("tom.ile"));
    f.put("prog/tom.ile/3b0.tag", "current");
    f.put("prog/tom.ile/note1", "a notebook of this edition");
    f.put("prog/tom.ile/mine/words.txt", "a folder of the learner's own");
  }
  return lexor::test::filesUnder(f.path(QStringLiteral(".")));
}

const KillCase kKillCases[] = {
    {"2001 records, new user folder", 3, false},
    {"2001 records over an existing user folder", 3, true},
    {"2000-edition user, new user folder", 0, false},
    {"2001 records, new user folder, no exchange", 3, false, false},
    {"2001 records over an existing user folder, no exchange", 3, true, false},
    {"2000-edition user over an existing user folder, no exchange", 0, true, false},
};

// Killed at every rename and sync, the user folder is the one that was there
// (or none) or the whole upgraded one, and no scratch folder is left once the
// program folder is opened again; also on a disk without an exchange, where
// the old folder steps aside before the new one takes its place.
// The cases with an exchange and those without run as two tests, so that
// CTest runs them side by side: each kills at a few hundred points.
void killEveryCase(bool exchange) {
  for (const KillCase& c : kKillCases) {
    if (c.exchange != exchange) continue;
    SCOPED_TRACE(c.what);
    Installations f;
    lexkit::setNoRenameExchangeForTesting(!c.exchange);
    const auto r = lexor::test::killAtEveryPoint(killCase(f, c, killBaseline(f, c)));
    lexkit::setNoRenameExchangeForTesting(false);
    EXPECT_EQ(r.problems, QStringList());
    EXPECT_GT(r.points, 4);
  }
}

TEST(Upgrade, AKilledUpgradeLeavesTheOldUserFolderOrTheNewOne) { killEveryCase(true); }

TEST(Upgrade, AKilledUpgradeWithoutAnExchangeLeavesTheOldUserFolderOrTheNewOne) { killEveryCase(false); }

// The user books of the old installation go into the shared book folder book
// by book: killed anywhere, a book replaced there has its old index and
// library or its new ones, never one of each.
TEST(Upgrade, AKilledUpgradeLeavesEachUserBookWholeOldOrWholeNew) {
  Installations f;
  f.books2001({"3b0"});
  f.put("prog/bdclib/zjmybook", std::string(8, '\0'));
  f.put("prog/bdclib/zjmybook.lib", "$theirs[]y$");
  f.put("old/bdclib/zjmybook", std::string(4, '\0'));
  f.put("old/bdclib/zjmybook.lib", "$mine[]x$");
  const auto baseline = lexor::test::filesUnder(f.path(QStringLiteral(".")));
  const QString books = f.path(QStringLiteral("prog/bdclib"));
  const auto r = lexor::test::killAtEveryPoint(
      {[&] {
         lexor::test::emptyFolder(f.path(QStringLiteral(".")));
         lexor::test::putFiles(f.path(QStringLiteral(".")), baseline);
         lexor::test::installTestServices();
         testServices().messages->answers = {MsgAnswer::No, MsgAnswer::Yes};  // notes, then the books
       },
       [&] { uplift::runUpgrade(request(f, 3)); }, [&] { return lexor::test::filesUnder(books); },
       [&] { lexor::readFile(books + QStringLiteral("/any")); }});
  EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(r.points, 4);
  lexor::test::installTestServices();
}

// Random-moment kills (scripts/random-kills.sh): prints the table of outcomes.
TEST(Upgrade, DISABLED_RandomMomentKills) {
  const int trials = qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") > 0 ? qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") : 300;
  for (const KillCase& c : kKillCases) {
    Installations f;
    const auto n = lexor::test::killAtRandomMoments(killCase(f, c, killBaseline(f, c)), trials, 2000);
    std::printf("upgrade, %-42s %7d %7d %5d %5d %6d %5d %10d\n", c.what, n.trials, n.killedMidway, n.oldSet, n.newSet,
                n.mixed, n.torn, n.leftovers);
    EXPECT_EQ(n.mixed + n.torn + n.leftovers, 0) << c.what;
  }
}

}  // namespace
