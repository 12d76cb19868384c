// The real sound path: a private PulseAudio server with a null sink stands in
// for a sound card, and a word plays through QAudioSink to its end.
#include "sound_testutil.h"

#include "platform/defaults.h"
#include "platform/modules.h"
#include "platform/sounddevices.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace corvex::test {
namespace {

// A PulseAudio server of this test only: its own runtime folder, stopped at the end.
class PulseServer {
 public:
  ~PulseServer() { stop(); }

  // Empty when it runs, else why not.
  QString start() {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty()) return "pulseaudio is not installed";
    if (!m_runtime.isValid()) return "no temporary folder";
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    m_env.remove("PULSE_SERVER");
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start("pulseaudio", {"-D", "-n", "--exit-idle-time=-1", "--load=module-null-sink", "--load=module-null-source",
                           "--load=module-native-protocol-unix"});
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
      return "pulseaudio did not start: " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    m_started = true;
    const QString socket = m_runtime.filePath("pulse/native");
    for (int i = 0; i < 100 && !QFile::exists(socket); ++i) QThread::msleep(50);
    if (!QFile::exists(socket)) return "pulseaudio started without its socket";
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return {};
  }

  void stop() {
    if (!m_started) return;
    m_started = false;
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start("pulseaudio", {"--kill"});
    p.waitForFinished(10000);
    // --kill only asks; wait until the server has gone so its folder can be removed.
    for (int i = 0; i < 100; ++i) {
      QProcess check;
      check.setProcessEnvironment(m_env);
      check.start("pulseaudio", {"--check"});
      if (!check.waitForFinished(5000) || check.exitCode() != 0) break;
      QThread::msleep(50);
    }
    qunsetenv("PULSE_SERVER");
    if (m_oldRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
  }

 private:
  QTemporaryDir m_runtime;
  QProcessEnvironment m_env;
  QByteArray m_oldRuntime;
  bool m_started = false;
};

using SoundDevice = SoundTest;

TEST_F(SoundDevice, WordPlaysThroughTheSystemSoundOut) {
  PulseServer server;
  const QString why = server.start();
  if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
  struct Restore {
    ~Restore() { lexor::test::installTestServices(); }
  } restore;
  lexor::installSystemSound();
  ASSERT_TRUE(lexor::soundOut().available()) << "the null sink is a device";

  // 0.4 s of a 440 Hz tone.
  std::vector<std::uint8_t> tone(4410);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<std::uint8_t>(128 + std::lround(100 * std::sin(2 * 3.14159265 * 440 * i / 11025.0)));
  openLibrary({{"tone", tone}});

  QElapsedTimer t;
  t.start();
  ASSERT_EQ(vcMakeSound("tone"), 1);
  // Played to its end before returning (a generous lower bound, not a benchmark).
  EXPECT_GE(t.elapsed(), 250);
  EXPECT_FALSE(lexor::soundOut().isPlaying());
  EXPECT_EQ(vcMakeSound("absent"), 3);

  // The microphone: the sink's monitor is a source; a short recording lands in lexormic.wav.
  if (lexor::microphone().available()) {
    ASSERT_EQ(vcRecordMic(), 1);
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    vcStopRecordMic();
    EXPECT_GT(QFile(m_user.file("lexormic.wav")).size(), 46 + 2 * 1000);
    EXPECT_GE(vcSetVisualWaveDataMan(0), 0);
  }
}

TEST_F(SoundDevice, MissingSoundModuleIsNoSoundCard) {
  // Even with a sound server running, a sound module that cannot be loaded
  // gives what a machine without a device gives: no sound, the same codes.
  PulseServer server;
  const QString why = server.start();
  QTemporaryDir empty;
  lexor::setModuleFolderForTesting(empty.path());
  struct Restore {
    ~Restore() {
      lexor::setModuleFolderForTesting(QString());
      lexor::test::installTestServices();
    }
  } restore;
  lexor::installSystemSound();
  ASSERT_TRUE(fixtures::makeSoundLibrary(home(), {{"tone", std::vector<std::uint8_t>(1000, 200)}}));
  ASSERT_EQ(vcOpenPron(home("dictlib/sound2003.idx").toStdString()), 0);
  EXPECT_EQ(vcIfAudioReady(), 0);
  ASSERT_EQ(vcIfSoundFileReady("lexor2003.usr", "w0.sd"), 1);
  EXPECT_EQ(vcMakeSound("tone"), 0);
  EXPECT_FALSE(lexor::microphone().available());
  EXPECT_EQ(vcRecordMic(), -1);  // the window says kWaveInOpenError; the engine shows nothing
  EXPECT_TRUE(lexor::test::testServices().messages->texts().isEmpty());
  if (!why.isEmpty()) return;
  // The same server with the module in its place is a sound card.
  lexor::setModuleFolderForTesting(QString());
  lexor::installSystemSound();
  EXPECT_EQ(vcIfAudioReady(), 1);
}

}  // namespace
}  // namespace corvex::test
