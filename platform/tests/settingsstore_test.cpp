#include "platform/files.h"
#include "platform/settingsstore.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexor;

namespace {
const QString kApp = QStringLiteral("lexor2003");
QString u(const char* s) { return QString::fromUtf8(s); }

QString iniText(const QString& app = kApp) {
  return QString::fromStdString(test::readBytes(settingsFolder() + QLatin1Char('/') + app + QLatin1String(".ini")));
}
}  // namespace

TEST(IniSettings, NamesMatchRegardlessOfCaseAndKeepFirstSpelling) {
  IniSettings& s = *test::testServices().settings;
  ASSERT_TRUE(s.set(kApp, u("User"), u("name"), u("tom")));
  ASSERT_TRUE(s.set(u("LEXOR2003"), u("USER"), u("Name"), u("ann")));
  ASSERT_TRUE(s.set(kApp, u("tom.ile"), u("BookID"), u("7b0")));

  struct Case {
    const char* app;
    const char* section;
    const char* key;
    const char* want;
  } cases[] = {
      {"lexor2003", "User", "name", "ann"}, {"Lexor2003", "user", "NAME", "ann"},
      {"lexor2003", "TOM.ILE", "bookid", "7b0"}, {"tidelex2003", "User", "name", "<none>"},
      {"lexor2003", "Alluser", "name", "<none>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.get(u(c.app), u(c.section), u(c.key), u("<none>")), u(c.want)) << c.app << " " << c.section;

  EXPECT_EQ(s.sections(kApp), (QStringList{u("User"), u("tom.ile")}));
  EXPECT_EQ(s.keys(kApp, u("USER")), QStringList{u("name")});
  EXPECT_EQ(iniText(), u("[User]\nname=ann\n\n[tom.ile]\nBookID=7b0\n"));
  // The service the programs reach is this store.
  EXPECT_EQ(settings().get(kApp, u("user"), u("name")), u("ann"));
}

TEST(IniSettings, RemovalOfKeysAndSections) {
  IniSettings& s = *test::testServices().settings;
  EXPECT_TRUE(s.removeKey(kApp, u("User"), u("name")));  // nothing there yet: nothing to do
  EXPECT_TRUE(s.removeSection(kApp, u("User")));
  EXPECT_FALSE(QFile::exists(settingsFolder() + u("/lexor2003.ini")));

  for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(s.set(kApp, u("One"), u(k), u(k)));
  ASSERT_TRUE(s.set(kApp, u("Two"), u("x"), u("1")));
  EXPECT_TRUE(s.removeKey(kApp, u("ONE"), u("B")));
  EXPECT_EQ(s.keys(kApp, u("One")), (QStringList{u("a"), u("c")}));
  EXPECT_EQ(s.get(kApp, u("One"), u("b"), u("gone")), u("gone"));
  EXPECT_TRUE(s.removeSection(kApp, u("one")));
  EXPECT_EQ(s.sections(kApp), QStringList{u("Two")});
  EXPECT_TRUE(s.keys(kApp, u("One")).isEmpty());
  EXPECT_TRUE(s.removeKey(kApp, u("Missing"), u("x")));
  EXPECT_EQ(s.get(kApp, u("two"), u("X")), u("1"));
}

TEST(IniSettings, AnyTextSurvivesInValuesAndNames) {
  const char* texts[] = {
      "",          "a=b=c",         "line1\nline2", "\r\n",      "back\\slash", "\\n is not a break",
      "[Section]", " spaced ",      "中文 值",      "tab\there", "ctrl\x01\x1f", ";not a comment",
      "#neither",  "ends with \\",  "=",         "\t tabs \t", "\u3000全角\u3000", "\\u0041",
  };
  {
    IniSettings& s = *test::testServices().settings;
    int i = 0;
    for (const char* t : texts) {
      ASSERT_TRUE(s.set(kApp, u("Values"), QStringLiteral("k%1").arg(i++), u(t))) << t;
      if (*t) {
        ASSERT_TRUE(s.set(kApp, u("Names ") + u(t), u(t), u("v"))) << t;
      }
    }
    ASSERT_TRUE(s.set(kApp, u("Values"), u("last"), u("end")));
  }
  // A fresh store reads everything back from the file.
  IniSettings again(settingsFolder());
  int i = 0;
  for (const char* t : texts) {
    EXPECT_EQ(again.get(kApp, u("Values"), QStringLiteral("k%1").arg(i++)), u(t)) << t;
    if (!*t) continue;
    EXPECT_EQ(again.keys(kApp, u("Names ") + u(t)), QStringList{u(t)}) << t;
    EXPECT_EQ(again.get(kApp, u("Names ") + u(t), u(t)), u("v")) << t;
  }
  EXPECT_EQ(again.get(kApp, u("Values"), u("last")), u("end"));
  EXPECT_EQ(again.keys(kApp, u("Values")).size(), static_cast<qsizetype>(std::size(texts)) + 1);
}

TEST(IniSettings, WhatTheStoreAcceptsReadsBackUnderEitherCaseAndTheRestIsRefused) {
  struct Case {
    QString name;
    bool kept;
  };
  const QChar loneHigh(static_cast<char16_t>(0xD800)), loneLow(static_cast<char16_t>(0xDC01));
  const Case cases[] = {
      {u("Tom"), true},
      {u("张三"), true},
      {u("Straight ascii_09"), true},
      {u("é à Ü"), true},
      {QString(loneHigh) + u("x"), false},          // a lone surrogate half: no letter case to match
      {u("x") + QString(loneLow), false},
      {u("😀"), true},                        // a whole pair
      {u("ı"), false},                                // dotless i: its upper case I folds to i
      {u("İ"), false},                                // dotted capital I: lower case has two characters
      {u("Straße"), false},                           // ß: upper case SS
  };
  for (const Case& c : cases) {
    test::installTestServices();
    IniSettings& s = *test::testServices().settings;
    const QString value = u("v ") + c.name;
    EXPECT_EQ(s.set(kApp, c.name, c.name, value), c.kept) << c.name.toStdString();
    IniSettings again(settingsFolder());
    if (!c.kept) {
      EXPECT_TRUE(again.sections(kApp).isEmpty()) << c.name.toStdString();
      continue;
    }
    EXPECT_EQ(again.sections(kApp), QStringList{c.name}) << c.name.toStdString();
    EXPECT_EQ(again.keys(kApp, c.name), QStringList{c.name}) << c.name.toStdString();
    for (const QString& spelling : {c.name, c.name.toUpper(), c.name.toLower()})
      EXPECT_EQ(again.get(kApp, spelling, spelling, u("def")), value) << c.name.toStdString();
    ASSERT_TRUE(s.set(kApp, u("Values"), u("v"), c.name));
    EXPECT_EQ(IniSettings(settingsFolder()).get(kApp, u("Values"), u("v")), c.name) << c.name.toStdString();
  }
  // Values keep any text: a lone half stays what it was, never '?'.
  test::installTestServices();
  IniSettings& s = *test::testServices().settings;
  const QString values[] = {QString(loneHigh), QString(loneLow) + u("x"), u("a") + QString(loneHigh) + u(" "),
                            QString(loneLow) + QString(loneHigh), u("ı İ ß")};
  for (int i = 0; i < int(std::size(values)); ++i) ASSERT_TRUE(s.set(kApp, u("Values"), QString::number(i), values[i]));
  IniSettings again(settingsFolder());
  for (int i = 0; i < int(std::size(values)); ++i)
    EXPECT_EQ(again.get(kApp, u("Values"), QString::number(i)), values[i]) << i;
}

TEST(IniSettings, BadNamesGiveDefaultsAndWriteNothing) {
  IniSettings& s = *test::testServices().settings;
  struct Case {
    const char* app;
    const char* section;
    const char* key;
  } cases[] = {
      {"", "User", "name"},         {"../escape", "User", "name"}, {"a/b", "User", "name"},
      {"a\\b", "User", "name"},     {".hidden", "User", "name"},   {"lexor2003", "", "name"},
      {"lexor2003", "User", ""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(s.set(u(c.app), u(c.section), u(c.key), u("v"))) << c.app;
    EXPECT_EQ(s.get(u(c.app), u(c.section), u(c.key), u("def")), u("def")) << c.app;
  }
  QDir(settingsFolder()).mkpath(QStringLiteral("."));
  const QStringList left = QDir(settingsFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_FALSE(left.contains(u("lexor2003.ini")));
  EXPECT_FALSE(QFile::exists(test::testServices().configHome + u("/escape.ini")));
}

TEST(IniSettings, ReadsHandEditedFiles) {
  QDir().mkpath(settingsFolder());
  ASSERT_TRUE(test::writeBytes(settingsFolder() + u("/lexor2003.ini"),
                               "\xEF\xBB\xBF"
                               "orphan=ignored\r\n"
                               "; a comment\r\n"
                               "[User]\r\n"
                               "name=tom\r\n"
                               "NAME=second\r\n"
                               "junk line\r\n"
                               "[broken\r\n"
                               "lost=1\r\n"
                               "[user]\r\n"
                               "extra=yes\r\n"
                               "  [ Alluser ]  \r\n"
                               "  InsertCD = 0 \r\n"));
  IniSettings& s = *test::testServices().settings;
  EXPECT_EQ(s.get(kApp, u("User"), u("name")), u("tom"));
  EXPECT_EQ(s.get(kApp, u("User"), u("extra")), u("yes"));
  EXPECT_EQ(s.get(kApp, u("User"), u("orphan"), u("-")), u("-"));
  EXPECT_EQ(s.get(kApp, u("Alluser"), u("InsertCD")), u("0"));
  EXPECT_EQ(s.sections(kApp), (QStringList{u("User"), u("Alluser")}));
  // A write keeps what was readable.
  ASSERT_TRUE(s.set(kApp, u("Alluser"), u("InsertCD"), u("1")));
  EXPECT_EQ(iniText(), u("[User]\nname=tom\nextra=yes\n\n[Alluser]\nInsertCD=1\n"));
}

TEST(IniSettings, FailedWriteKeepsTheOldFile) {
  IniSettings& s = *test::testServices().settings;
  ASSERT_TRUE(s.set(kApp, u("User"), u("name"), u("tom")));
  const QString before = iniText();
  AtomicFile::setFailAfterBytesForTesting(5);
  EXPECT_FALSE(s.set(kApp, u("User"), u("name"), u("ann")));
  AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(iniText(), before);
  EXPECT_EQ(s.get(kApp, u("User"), u("name")), u("tom"));

  // A settings file that cannot be read is not replaced by one made from nothing.
  QDir(settingsFolder()).mkpath(u("tidelex2003.ini"));
  EXPECT_FALSE(s.set(u("tidelex2003"), u("Main"), u("speed"), u("3")));
  EXPECT_EQ(s.get(u("tidelex2003"), u("Main"), u("speed"), u("def")), u("def"));
  EXPECT_TRUE(QFileInfo(settingsFolder() + u("/tidelex2003.ini")).isDir());
}

// A write that fails says so, naming the file and why, instead of failing
// silently; the old file stays. The learner hears of one file's failure once
// until it is written again (a full disk fails every write of a closing window).
TEST(IniSettings, AFailedWriteSaysWhichFileAndWhy) {
  test::ScriptedMessages& said = *test::testServices().messages;
  struct Row {
    const char* what;
    std::function<void(const QString& folder)> breakIt, mendIt;
    const char* why;
  } rows[] = {
      {"a full disk", [](const QString&) { AtomicFile::setFailAfterBytesForTesting(0); },
       [](const QString&) { AtomicFile::setFailAfterBytesForTesting(-1); }, "磁盘空间不足"},
      {"the rename fails", [](const QString&) { AtomicFile::setFailCommitForTesting(true); },
       [](const QString&) { AtomicFile::setFailCommitForTesting(false); }, "磁盘读写出错"},
      {"the file cannot be read",
       [](const QString& f) {
         QFile::remove(f + u("/games.ini"));
         QDir(f).mkpath(u("games.ini"));
       },
       [](const QString& f) { QDir(f).rmdir(u("games.ini")); }, "原来的文件读不出来，没有改写它"},
      {"the folder cannot be made",
       [](const QString& f) {
         QDir(f).removeRecursively();
         QFile file(f);
         file.open(QIODevice::WriteOnly);
       },
       [](const QString& f) { QFile::remove(f); }, "不能建立文件夹"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const QString folder = test::testServices().configHome + u("/") + QString::fromUtf8(r.what);
    IniSettings s(folder);
    ASSERT_TRUE(s.set(u("games"), u("Main"), u("level"), u("1")));
    const QString file = s.filePath(u("games"));
    said.shown.clear();
    r.breakIt(folder);
    EXPECT_FALSE(s.set(u("games"), u("Main"), u("level"), u("2")));
    EXPECT_FALSE(s.set(u("games"), u("Main"), u("level"), u("3")));
    r.mendIt(folder);
    ASSERT_EQ(said.texts().size(), 1) << "told once, not at every write";
    const QString text = said.texts().first();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(r.why))) << text.toStdString();
    EXPECT_EQ(said.shown.front().icon, MsgIcon::Error);
    // Mended, it writes; a later failure is told again.
    ASSERT_TRUE(s.set(u("games"), u("Main"), u("level"), u("4")));
    AtomicFile::setFailAfterBytesForTesting(0);
    EXPECT_FALSE(s.set(u("games"), u("Main"), u("level"), u("5")));
    AtomicFile::setFailAfterBytesForTesting(-1);
    EXPECT_EQ(said.texts().size(), 2);
    EXPECT_EQ(s.get(u("games"), u("Main"), u("level")), u("4"));
  }
}

TEST(IniSettings, TwoProcessesWritingAtOnceLoseNothing) {
  const QString folder = settingsFolder();
  constexpr int kKeys = 60;
  pid_t kids[2] = {-1, -1};
  for (int w = 0; w < 2; ++w) {
    kids[w] = ::fork();
    ASSERT_GE(kids[w], 0);
    if (kids[w] == 0) {
      IniSettings store(folder);
      bool ok = true;
      for (int i = 0; i < kKeys; ++i) {
        // Both write the shared section and one of their own.
        ok = store.set(kApp, u("Shared"), QStringLiteral("w%1k%2").arg(w).arg(i), QString::number(i)) && ok;
        ok = store.set(kApp, QStringLiteral("Writer%1").arg(w), QStringLiteral("k%1").arg(i), QString::number(i)) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  IniSettings s(folder);
  EXPECT_EQ(s.keys(kApp, u("Shared")).size(), 2 * kKeys);
  int missing = 0;
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kKeys; ++i) {
      missing += s.get(kApp, u("Shared"), QStringLiteral("w%1k%2").arg(w).arg(i)) != QString::number(i);
      missing += s.get(kApp, QStringLiteral("Writer%1").arg(w), QStringLiteral("k%1").arg(i)) != QString::number(i);
    }
  EXPECT_EQ(missing, 0);
}

TEST(IniSettings, EveryTestHasItsOwnConfigFolder) {
  const QString first = test::testServices().configHome;
  EXPECT_EQ(settingsFolder(), first + u("/lexor2003"));
  EXPECT_TRUE(settings().sections(kApp).isEmpty());
  settings().set(kApp, u("User"), u("name"), u("tom"));
  test::installTestServices();  // what the next test gets
  EXPECT_NE(test::testServices().configHome, first);
  EXPECT_EQ(settings().get(kApp, u("User"), u("name"), u("230026")), u("230026"));
}

TEST(IniSettings, FolderFollowsXdgConfigHome) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  struct Case {
    const char* xdg;
    QString want;
  } cases[] = {
      {"/tmp/cfg", u("/tmp/cfg/lexor2003")},
      {"", QDir::homePath() + u("/.config/lexor2003")},
      {"relative/cfg", QDir::homePath() + u("/.config/lexor2003")},
  };
  for (const auto& c : cases) {
    qputenv("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(settingsFolder(), c.want) << c.xdg;
  }
  qputenv("XDG_CONFIG_HOME", saved);
}
