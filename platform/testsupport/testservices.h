#pragma once
// Test doubles of the platform services and small fixtures shared by all tests.
#include "platform/services.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lexor::test {

struct RecordedMessage {
  QString text;
  QString title;
  MsgButtons buttons;
  MsgIcon icon;
};

// Records every message; answers a question from a script, else with the first button (a box with only
// 确定 takes no answer from the script).
class ScriptedMessages final : public IMessages {
 public:
  MsgAnswer show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
  std::vector<RecordedMessage> shown;
  std::deque<MsgAnswer> answers;
  // Texts only, for compact assertions.
  QStringList texts() const;
};

// Dialogs answer from scripts. A dialog handler may look at or change the
// dialog (fill fields, click buttons) and returns exec()'s result.
class ScriptedDialogs final : public IDialogs {
 public:
  int exec(QDialog& dialog) override;
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override;
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override;
  QString existingFolder(QWidget*, const QString&, const QString&) override;
  std::optional<QFont> chooseFont(QWidget*, const QFont&) override;

  std::deque<std::function<int(QDialog&)>> dialogHandlers;  // empty: reject
  std::deque<QString> fileNames;
  std::deque<QString> folders;
  std::deque<std::optional<QFont>> fonts;
  QStringList execed;  // objectName of every dialog run
};

class FixedClock final : public IClock {
 public:
  explicit FixedClock(QDateTime t) : m_now(std::move(t)) {}
  QDateTime now() const override { return m_now; }
  void set(QDateTime t) { m_now = std::move(t); }
  void setDay(int dayNumber, int hour = 10);

 private:
  QDateTime m_now;
};

struct ProcessCall {
  QString program;
  QStringList args;
  QString workDir;
  bool waited = false;
};

class FakeProcesses final : public IProcesses {
 public:
  bool start(const QString& program, const QStringList& args, const QString& workDir) override;
  int startAndWait(const QString& program, const QStringList& args, const QString& workDir) override;
  bool isRunning(const QString& caption) override;
  bool registerCaption(const QString& caption) override;

  std::vector<ProcessCall> calls;
  QStringList running;       // captions reported as running
  QStringList registered;
  bool canStart = true;
  int exitCode = 0;
  std::function<void(const ProcessCall&)> onRun;  // runs "inside" the child
};

class RecordingOpener final : public IOpener {
 public:
  bool open(const QString& target) override {
    opened << target;
    return result;
  }
  QStringList opened;
  bool result = true;
};

// Records what was played; playing ends at once unless holdPlaying is set.
class RecordingSoundOut final : public ISoundOut {
 public:
  bool available() const override { return hasDevice; }
  bool play(const Pcm& pcm) override;
  bool isPlaying() const override { return playing; }
  void waitUntilDone() override {
    // Events handled while the sound plays; a wait inside them does not recurse.
    if (whileWaiting && !waiting) {
      waiting = true;
      whileWaiting();
      waiting = false;
    }
    playing = false;
  }
  void stop() override { playing = false; }

  bool hasDevice = true;
  bool holdPlaying = false;  // true: stays "playing" until stop()/waitUntilDone()
  std::function<void()> whileWaiting;
  bool waiting = false;
  bool playing = false;
  std::vector<Pcm> played;
};

// Plays a prepared buffer as the microphone, in chunks of chunkBytes.
class BufferMicrophone final : public IMicrophone {
 public:
  bool available() const override { return hasDevice; }
  bool start(int sampleRate, int bitsPerSample, int channels,
             std::function<void(const std::vector<std::uint8_t>&)> onBuffer) override;
  void stop() override { recording = false; }

  bool hasDevice = true;
  bool recording = false;
  std::vector<std::uint8_t> buffer;
  std::size_t chunkBytes = 4096;
  int sampleRate = 0, bits = 0, channels = 0;
};

class RecordingSpeech final : public ISpeech {
 public:
  bool available() const override { return ok; }
  Pcm synthesize(const QString& text) override;
  bool ok = true;
  QStringList spoken;
};

struct TestServices {
  std::shared_ptr<ScriptedMessages> messages;
  std::shared_ptr<ScriptedDialogs> dialogs;
  std::shared_ptr<FixedClock> clock;
  std::shared_ptr<FakeProcesses> processes;
  std::shared_ptr<RecordingOpener> opener;
  std::shared_ptr<RecordingSoundOut> sound;
  std::shared_ptr<BufferMicrophone> microphone;
  std::shared_ptr<RecordingSpeech> speech;
  std::shared_ptr<IniSettings> settings;
  QString configHome;  // this test's XDG_CONFIG_HOME
};

// Replaces every service with a fresh double (random: fixed seed) and gives the
// test a config folder of its own (XDG_CONFIG_HOME points to a new empty
// folder) with the real INI store on it, so no test sees another one's
// settings. Called before each test.
TestServices& installTestServices();
TestServices& testServices();

// A temporary folder that is also the current folder while it lives.
class TempCwd {
 public:
  TempCwd();
  ~TempCwd();
  QString path() const { return m_dir.path(); }
  QString file(const QString& name) const { return m_dir.filePath(name); }

 private:
  QTemporaryDir m_dir;
  QString m_old;
};

// LEXOR_HOME names folder while this lives: the program folder, where a
// journal a test leaves is finished (recovery works only in the suite's own
// folders).
class ProgramFolderAt {
 public:
  explicit ProgramFolderAt(const QString& folder);
  ~ProgramFolderAt();
  ProgramFolderAt(const ProgramFolderAt&) = delete;
  ProgramFolderAt& operator=(const ProgramFolderAt&) = delete;

 private:
  bool m_had;
  QByteArray m_old;
};

// A TempCwd that is also the program folder.
class ProgramFolderCwd : public TempCwd {
 public:
  ProgramFolderCwd() : m_home(path()) {}

 private:
  ProgramFolderAt m_home;
};

// Small file helpers for fixtures.
bool writeBytes(const QString& path, const std::string& bytes);
std::string readBytes(const QString& path);

}  // namespace lexor::test
