/*
 * These tests check how openerUrl turns an open target into a QUrl, and how DesktopOpener reports
 * the result. Targets with a scheme stay as written. Other targets become local file URLs under
 * the current folder, where backslashes act as separators and existing names are matched to their
 * spelling on disk. A trailing '#…' becomes the fragment. DesktopOpener refuses empty or
 * anchor-only targets, and when its launcher fails it shows one warning naming the target.
 */
#include "platform/opener.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace lexor;

// Doc/Help.htm is made in mixed case so that lower- and upper-case targets can be seen resolving
// to the spelling on disk.
TEST(OpenerUrl, UrlsStayAndPathsBecomeFileUrls) {
  test::TempCwd cwd;
  QDir().mkpath(QStringLiteral("Doc"));
  test::writeBytes(QStringLiteral("Doc/Help.htm"), "<html></html>");
  const QString here = QDir::currentPath();
  struct Case {
    const char* target;
    QString localFile;  // empty: not a local file
    const char* fragment;
    const char* url;  // for targets that are not local files
  } cases[] = {
      {"http://www.example.com/news.htm#today", {}, "today", "http://www.example.com/news.htm#today"},
      {"mailto:help@example.com", {}, "", "mailto:help@example.com"},
      {"doc\\help.htm#learn", here + "/Doc/Help.htm", "learn", nullptr},
      {"DOC/HELP.HTM", here + "/Doc/Help.htm", "", nullptr},
      {"./doc/../doc/help.htm#a b", here + "/Doc/Help.htm", "a b", nullptr},
      {"/tmp/打印 单词.rtf", QStringLiteral("/tmp/打印 单词.rtf"), "", nullptr},
      {"dir#1/list.txt", here + "/dir#1/list.txt", "", nullptr},  // '#' inside a folder name
      {"C:\\print.txt", here + "/C:/print.txt", "", nullptr},      // a drive letter is no scheme
      {"  ", {}, "", ""},
      {"#top", {}, "", ""},
  };
  for (const auto& c : cases) {
    const QUrl url = openerUrl(QString::fromUtf8(c.target));
    // An empty localFile selects the string comparison; blank and anchor-only targets expect an
    // empty URL string.
    if (c.localFile.isEmpty()) {
      EXPECT_EQ(url.toString(), QString::fromUtf8(c.url)) << c.target;
      continue;
    }
    EXPECT_TRUE(url.isLocalFile()) << c.target;
    EXPECT_EQ(url.toLocalFile(), c.localFile) << c.target;
    EXPECT_EQ(url.fragment(), QString::fromUtf8(c.fragment)) << c.target;
  }
}

TEST(OpenerUrl, NothingToOpenIsRefused) {
  DesktopOpener opener;
  EXPECT_FALSE(opener.open(QString()));
  EXPECT_FALSE(opener.open(QStringLiteral("#only-an-anchor")));
}

TEST(DesktopOpenerTest, FailureIsReportedWithTheFileNamed) {
  // The shared message sink is cleared so that the counts below see only this test's warnings.
  lexor::test::testServices().messages->shown.clear();
  QUrl launched;
  bool launches = false;
  // The injected launcher records the URL it got and returns launches, so the test decides success
  // without a desktop.
  DesktopOpener opener([&](const QUrl& url) {
    launched = url;
    return launches;
  });
  EXPECT_FALSE(opener.open(QStringLiteral("/tmp/lexor 帮助/lexor2003help.htm")));
  // The space and non-ASCII folder name come back intact from toLocalFile.
  EXPECT_EQ(launched.toLocalFile(), QStringLiteral("/tmp/lexor 帮助/lexor2003help.htm"));
  auto& shown = lexor::test::testServices().messages->shown;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.contains(QStringLiteral("/tmp/lexor 帮助/lexor2003help.htm")));
  EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
  // A failing web URL also warns and names the URL, which makes the second message.
  EXPECT_FALSE(opener.open(QStringLiteral("http://www.example.com/faq.htm")));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].text.contains(QStringLiteral("http://www.example.com/faq.htm")));
  launches = true;
  EXPECT_TRUE(opener.open(QStringLiteral("/tmp/x.rtf")));
  EXPECT_EQ(shown.size(), 2u);  // success says nothing
}
