#include "common/news.h"

#include "platform/codepage.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>

#include <string>

using namespace ktcomm;
using lexor::test::TempCwd;
using lexor::test::writeBytes;

namespace {
// Settings kept in memory, keys matched regardless of case as the store does.
class MemorySettings final : public lexor::ISettings {
 public:
  QString get(const QString& app, const QString& section, const QString& key, const QString& def) override {
    return m_values.value(id(app, section, key), def);
  }
  bool set(const QString& app, const QString& section, const QString& key, const QString& value) override {
    if (failWrites) return false;
    m_values[id(app, section, key)] = value;
    return true;
  }
  bool removeKey(const QString& app, const QString& section, const QString& key) override {
    return m_values.remove(id(app, section, key)) > 0;
  }
  bool removeSection(const QString&, const QString&) override { return false; }
  QStringList sections(const QString&) override { return {}; }
  QStringList keys(const QString&, const QString&) override { return {}; }
  bool failWrites = false;

 private:
  static QString id(const QString& a, const QString& s, const QString& k) {
    return (a + QLatin1Char('/') + s + QLatin1Char('/') + k).toLower();
  }
  QHash<QString, QString> m_values;
};

// A program folder and a settings store of our own for each test.
class News : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldHome = qgetenv("LEXOR_HOME");
    qputenv("LEXOR_HOME", m_home.path().toLocal8Bit());
    lexor::services().settings = m_settings;
  }
  void TearDown() override {
    vcEndQelAdv();
    qputenv("LEXOR_HOME", m_oldHome);
  }
  void writeNews(const std::string& text) {
    QDir(m_home.path()).mkpath(QStringLiteral("Doc"));
    writeBytes(m_home.path() + QStringLiteral("/Doc/News.TXT"), text);
  }
  int newCount(std::string* file = nullptr) {
    EXPECT_NE(vcInitQelAdv(), 0);
    std::string f = "junk";
    int n = vcIfNewMsgExist(f);
    vcEndQelAdv();
    if (file) *file = f;
    return n;
  }
  TempCwd m_home;
  std::shared_ptr<MemorySettings> m_settings = std::make_shared<MemorySettings>();
  QByteArray m_oldHome;
};
}  // namespace

TEST_F(News, NoFileMeansNothingNew) {
  std::string file;
  EXPECT_EQ(newCount(&file), 0);
  EXPECT_TRUE(file.empty());
  std::string f;
  EXPECT_EQ(vcIfNewMsgExist(f), 0);  // the store is closed
}

TEST_F(News, CountsTheNewMessagesAtTheEnd) {
  // "最新" in a message text; CRLF and LF lines; blank lines are not messages.
  writeNews("1.first\r\n2.second^http://example.org\r\n\r\n   \r\n3.\xD7\xEE\xD0\xC2 text\n4.more^www.example.org\n");
  std::string file;
  EXPECT_EQ(newCount(&file), 4);
  EXPECT_EQ(file, lexor::toGbk(m_home.path() + QStringLiteral("/Doc/News.TXT")));

  EXPECT_NE(vcSetMaxViewedMsg(2), 0);
  EXPECT_EQ(newCount(), 2);
  EXPECT_NE(vcSetMaxViewedMsg(4), 0);
  EXPECT_EQ(newCount(&file), 0);
  EXPECT_FALSE(file.empty());  // the file is still named

  // New lines appended later are new again; the last viewed may also go back.
  writeNews("1.first\r\n2.second\r\n3.third\r\n4.more\r\n5.fifth\r\n6.sixth");
  EXPECT_EQ(newCount(), 2);
  EXPECT_NE(vcSetMaxViewedMsg(3), 0);
  EXPECT_EQ(newCount(), 3);
  EXPECT_EQ(m_settings->get(QStringLiteral("lexor2003"), QStringLiteral("ALLUSER"), QStringLiteral("maxviewedmsg"), QString()),
            QStringLiteral("3"));

  m_settings->failWrites = true;
  EXPECT_EQ(vcSetMaxViewedMsg(6), 0);  // a failed save is reported
  EXPECT_EQ(newCount(), 3);
}

TEST_F(News, MessageNumbers) {
  struct Case {
    const char* line;
    int number;
  } cases[] = {{"12.text", 12}, {"123.ab", 123}, {"  7.x", 7}, {"45", 45}, {"text", 0}, {"", 0},
               {"99999999999.x", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(newsMessageNumber(c.line), c.number) << c.line;

  // Lines without a number are never new and end the run of new ones.
  writeNews("1.a\r\nno number\r\n2.b\r\n3.c\r\n");
  EXPECT_NE(vcSetMaxViewedMsg(1), 0);
  EXPECT_EQ(newCount(), 2);
}
