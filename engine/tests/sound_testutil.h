#pragma once
// Shared setup of the sound tests: a program folder with a small sound
// library, a user folder as the current folder, no real media folders.
#include "common/fileops.h"
#include "engine/fixtures/soundfixture.h"
#include "engine/sound_internal.h"
#include "engine/state.h"
#include "engine/vcapi/vc_sound.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvex::test {

class SoundTest : public ::testing::Test {
 public:
  QString home(const QString& rel = QString()) const { return rel.isEmpty() ? m_home.path() : m_home.filePath(rel); }

 protected:
  void SetUp() override {
    resetEngine();
    qputenv("LEXOR_HOME", m_home.path().toLocal8Bit());
    ktcomm::setMediaRootsForTesting(std::vector<std::pair<QString, int>>{});
  }
  void TearDown() override {
    vcStopRecordMic();
    ktcomm::setMediaRootsForTesting(std::nullopt);
    qunsetenv("LEXOR_HOME");
    resetEngine();
  }

  // Writes the library beside the programs and opens it as the main program does.
  void openLibrary(const std::vector<fixtures::SoundWord>& words, std::uint32_t maxFileBytes = 16u << 20) {
    ASSERT_TRUE(fixtures::makeSoundLibrary(home(), words, maxFileBytes));
    ASSERT_EQ(vcOpenPron(home("dictlib/sound2003.idx").toStdString()), 0);
    ASSERT_EQ(vcIfAudioReady(), 1);
    ASSERT_EQ(vcIfSoundFileReady("lexor2003.usr", "w0.sd"), 1);
  }

  lexor::test::RecordingSoundOut& sound() { return *lexor::test::testServices().sound; }

  QTemporaryDir m_home;
  lexor::test::TempCwd m_user;
};

}  // namespace corvex::test
