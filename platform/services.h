#pragma once
// Services that stand in for the desktop platform. Each has a real
// implementation and a test implementation, chosen at run time: programs
// install the real ones at start-up, tests install doubles (testsupport/).
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace lexor {

// ---- messages and questions -------------------------------------------------
enum class MsgIcon { None, Information, Warning, Error, Question };
// The first button of a set is its default, but for the ...DefaultNo and
// ...DefaultCancel sets, those of a question whose Yes or OK throws work or
// records away: Enter answers No (Cancel).
enum class MsgButtons {
  Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesNoDefaultNo,
  YesNoCancelDefaultNo, OkCancelDefaultCancel
};
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The answer of the default button of a button set.
MsgAnswer firstButton(MsgButtons buttons);

class IMessages {
 public:
  virtual ~IMessages() = default;
  virtual MsgAnswer show(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None, const QString& title = QString()) = 0;
};

// ---- modal dialogs, file and font choice ------------------------------------
class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // Runs a dialog modally; returns QDialog::exec's result.
  virtual int exec(QDialog& dialog) = 0;
  virtual QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                               const QString& filter) = 0;
  virtual QString saveFileName(QWidget* parent, const QString& title, const QString& dir,
                               const QString& filter) = 0;
  virtual QString existingFolder(QWidget* parent, const QString& title, const QString& dir) = 0;
  virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
};

// ---- clock ------------------------------------------------------------------
// Day numbers count days from 30 December 1899 (day 2 is 1 January 1900).
class IClock {
 public:
  virtual ~IClock() = default;
  virtual QDateTime now() const = 0;
  int today() const;        // day number of now()
  int hour() const;         // 0..23
};
int dayNumber(const QDate& date);
QDate dateOfDayNumber(int day);

// ---- random numbers -----------------------------------------------------------
class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual void seed(std::uint32_t s) = 0;
  // Uniform in [0, bound); 0 when bound is 0.
  virtual std::uint32_t below(std::uint32_t bound) = 0;
};

// ---- settings store -----------------------------------------------------------
// application / section / key -> string. Section and key names match regardless
// of case; the reader gives the default.
class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual QString get(const QString& app, const QString& section, const QString& key,
                      const QString& def = QString()) = 0;
  virtual bool set(const QString& app, const QString& section, const QString& key,
                   const QString& value) = 0;
  virtual bool removeKey(const QString& app, const QString& section, const QString& key) = 0;
  virtual bool removeSection(const QString& app, const QString& section) = 0;
  virtual QStringList sections(const QString& app) = 0;
  virtual QStringList keys(const QString& app, const QString& section) = 0;
};

// ---- processes ----------------------------------------------------------------
class IProcesses {
 public:
  virtual ~IProcesses() = default;
  // Starts a program without waiting; false when it cannot be started.
  virtual bool start(const QString& program, const QStringList& args, const QString& workDir) = 0;
  // Starts and waits for the end; the exit code, or -1 when it could not start.
  virtual int startAndWait(const QString& program, const QStringList& args,
                           const QString& workDir) = 0;
  // Is a program of this suite running that registered under this window caption?
  virtual bool isRunning(const QString& caption) = 0;
  // Registers this process under its window caption so others can find it.
  // False when another process holds that caption already.
  virtual bool registerCaption(const QString& caption) = 0;
};

// ---- opening a page or file in the desktop's program ------------------------
class IOpener {
 public:
  virtual ~IOpener() = default;
  // target: a URL or a local path, optionally with "#anchor".
  virtual bool open(const QString& target) = 0;
};

// ---- sound --------------------------------------------------------------------
struct Pcm {
  int sampleRate = 11025;
  int channels = 1;
  int bitsPerSample = 8;  // 8 (unsigned) or 16 (signed, little-endian)
  std::vector<std::uint8_t> data;
  double seconds() const;
};

class ISoundOut {
 public:
  virtual ~ISoundOut() = default;
  // False when there is no sound device ("no sound card").
  virtual bool available() const = 0;
  // Starts playing; false when it could not start.
  virtual bool play(const Pcm& pcm) = 0;
  virtual bool isPlaying() const = 0;
  // Waits for the end of the current sound, letting the event loop run.
  virtual void waitUntilDone() = 0;
  virtual void stop() = 0;
};

class IMicrophone {
 public:
  virtual ~IMicrophone() = default;
  virtual bool available() const = 0;
  // Starts recording in the given format; each captured buffer arrives through
  // onBuffer on the caller's thread. False when the device cannot be opened.
  virtual bool start(int sampleRate, int bitsPerSample, int channels,
                     std::function<void(const std::vector<std::uint8_t>&)> onBuffer) = 0;
  virtual void stop() = 0;
};

// ---- speech -------------------------------------------------------------------
class ISpeech {
 public:
  virtual ~ISpeech() = default;
  virtual bool available() const = 0;
  // English text to PCM; empty data on failure.
  virtual Pcm synthesize(const QString& text) = 0;
};

// ---- the registry -----------------------------------------------------------
// One per process. Anything not installed falls back to a safe default
// (system clock, null sound, messages written to stderr and answered with the
// default button).
struct Services {
  std::shared_ptr<IMessages> messages;
  std::shared_ptr<IDialogs> dialogs;
  std::shared_ptr<IClock> clock;
  std::shared_ptr<IRandom> random;
  std::shared_ptr<ISettings> settings;
  std::shared_ptr<IProcesses> processes;
  std::shared_ptr<IOpener> opener;
  std::shared_ptr<ISoundOut> sound;
  std::shared_ptr<IMicrophone> microphone;
  std::shared_ptr<ISpeech> speech;
};

Services& services();
// Fills every empty slot with the default implementation.
void ensureDefaultServices();

// Shorthands.
IMessages& messages();
IDialogs& dialogs();
IClock& clock();
IRandom& rng();
ISettings& settings();
IProcesses& processes();
IOpener& opener();
ISoundOut& soundOut();
IMicrophone& microphone();
ISpeech& speech();

}  // namespace lexor
