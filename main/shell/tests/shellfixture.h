#pragma once
// A program folder in a temporary folder (LEXOR_HOME points at it) with as
// much of the shipped data as a test asks for, fresh shared state and engine
// state, and mounted-media folders that tests fill as a sound disc.
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lexmain::test {

struct DataParts {
  bool soundIndex = true;
  bool wordDict = true;
  bool phraseDict = true;
  bool soundFiles = false;   // wdpron2/w0.sd on disk
  bool rootMasters = true;   // bdclib/ masters of the six root libraries
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the data folders into the program folder.
  void makeProgramFolder(const DataParts& parts = {});
  // A mounted disc with the marker file and a wdpron2 folder of `files` files.
  QString insertSoundDisc(int files = 2);
  QString home() const { return m_home.path(); }
  QString homeFile(const QString& rel) const { return m_home.filePath(rel); }

  // Runs the posted deletions of unloaded windows.
  static void settle();
  // The visible top-level windows by objectName.
  static QStringList visibleWindows();

  QString setting(const QString& app, const QString& section, const QString& key,
                  const QString& def = QStringLiteral("<none>"));
  void setSetting(const QString& app, const QString& section, const QString& key, const QString& value);

  lexor::test::TestServices* svc = nullptr;

 private:
  QTemporaryDir m_home;
  QTemporaryDir m_media;
  QString m_oldCwd;
  QByteArray m_oldHome;
};

}  // namespace lexmain::test
