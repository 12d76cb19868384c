#pragma once
// A program folder in a temporary folder: ..\bdclib\ beside the user folder
// tom.ile, which is the current folder while a test runs.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace corvex::testing {

// The word dictionary ../dictlib/mivoec (apple with appleMeaning, zebra),
// written and opened into dict.
inline void openAppleZebraDictionary(ktcomm::DictObject& dict, std::string_view appleMeaning) {
  std::vector<ktcomm::DictEntry> entries(2);
  entries[0].headword = "apple";
  entries[0].phonetics = "'aepl";
  entries[0].sections[ktcomm::SectionMeaning] = {fixtures::gbk(appleMeaning)};
  entries[1].headword = "zebra";
  entries[1].phonetics = "zi:br";
  entries[1].sections[ktcomm::SectionMeaning] = {fixtures::gbk("n.斑马")};
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, "../dictlib/mivoec.idx",
                                      "../dictlib/mivoec.lib"));
  ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
  ASSERT_EQ(ktcomm::vcCmOpenDict(dict), 0);
}

class CollectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_root.isValid());
    QDir(m_root.path()).mkdir(QStringLiteral("bdclib"));
    QDir(m_root.path()).mkdir(QStringLiteral("tom.ile"));
    QDir(m_root.path()).mkdir(QStringLiteral("dictlib"));
    m_oldCwd = QDir::currentPath();
    // The root is the program folder: where a journal a crash left is finished.
    m_hadHome = qEnvironmentVariableIsSet("LEXOR_HOME");
    m_oldHome = qgetenv("LEXOR_HOME");
    qputenv("LEXOR_HOME", QFile::encodeName(m_root.path()));
    ASSERT_TRUE(QDir::setCurrent(m_root.filePath(QStringLiteral("tom.ile"))));
    resetEngine();
  }
  void TearDown() override {
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    resetEngine();
    QDir::setCurrent(m_oldCwd);
    if (m_hadHome)
      qputenv("LEXOR_HOME", m_oldHome);
    else
      qunsetenv("LEXOR_HOME");
  }
  bool m_hadHome = false;
  QByteArray m_oldHome;
  // A file of the user folder, or of the book folder with "../bdclib/name".
  static void put(const QString& name, const std::string& bytes) {
    ASSERT_TRUE(lexor::test::writeBytes(name, bytes)) << name.toStdString();
  }
  static std::string get(const QString& name) { return lexor::test::readBytes(name); }
  static bool has(const QString& name) { return QFile::exists(name); }
  // Bytes of the files of the user and book folders, for "nothing changed" checks.
  std::map<QString, std::string> snapshot() const {
    std::map<QString, std::string> all;
    for (const QString& sub : {QStringLiteral("tom.ile"), QStringLiteral("bdclib"), QStringLiteral("dictlib")}) {
      QDir d(m_root.filePath(sub));
      for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
        if (f != QLatin1String(".lexor.lock")) all[sub + QLatin1Char('/') + f] = get(d.filePath(f));
    }
    return all;
  }

  QTemporaryDir m_root;
  QString m_oldCwd;
};

inline std::string le32(std::initializer_list<std::int32_t> values) {
  lexor::RecordWriter w;
  for (auto v : values) w.i32(v);
  return std::string(w.data().begin(), w.data().end());
}
inline std::string le32(const std::vector<std::int32_t>& values) {
  lexor::RecordWriter w;
  for (auto v : values) w.i32(v);
  return std::string(w.data().begin(), w.data().end());
}

}  // namespace corvex::testing
