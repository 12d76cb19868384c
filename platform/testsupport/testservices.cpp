/*
 * Implements the test doubles, which record each call and answer from deques the test fills, and
 * installTestServices, which puts a fresh set of them into the global services before each test.
 * Doubles whose script queue is empty fall back to a fixed default (first button, rejection, empty
 * name), so unscripted calls still return. installTestServices also points XDG_CONFIG_HOME at a
 * new folder before it builds the INI store, so each test gets its own settings.
 */
#include "testservices.h"

#include "platform/defaults.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace lexor::test {

MsgAnswer ScriptedMessages::show(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) {
  shown.push_back({text, title, buttons, icon});
  // A box with one button asks nothing: the script's answers are for questions.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (!answers.empty()) {
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // For example, an unscripted question with Yes and No gets whatever firstButton returns for
  // those buttons.
  return firstButton(buttons);
}

QStringList ScriptedMessages::texts() const {
  QStringList out;
  for (const auto& m : shown) out << m.text;
  return out;
}

int ScriptedDialogs::exec(QDialog& dialog) {
  execed << dialog.objectName();
  // The dialog's name is recorded even when no handler is scripted and the dialog is rejected.
  if (dialogHandlers.empty()) return QDialog::Rejected;
  auto h = std::move(dialogHandlers.front());
  dialogHandlers.pop_front();
  // The handler is removed before it runs, so a dialog it opens takes the next handler in the
  // queue.
  return h(dialog);
}

namespace {
template <typename T>
T popOr(std::deque<T>& q, T def) {
  // An empty queue gives def, which is an empty string or an empty optional for the scripted
  // pickers.
  if (q.empty()) return def;
  T v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

QString ScriptedDialogs::openFileName(QWidget*, const QString&, const QString&, const QString&) {
  return popOr(fileNames, QString());
}
QString ScriptedDialogs::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
  return popOr(fileNames, QString());
}
QString ScriptedDialogs::existingFolder(QWidget*, const QString&, const QString&) {
  return popOr(folders, QString());
}
std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont&) {
  return popOr(fonts, std::optional<QFont>());
}

void FixedClock::setDay(int day, int hour) {
  // The clock moves to the start of that hour on the given day; minutes are zero.
  m_now = QDateTime(dateOfDayNumber(day), QTime(hour, 0));
}

bool FakeProcesses::start(const QString& program, const QStringList& args, const QString& workDir) {
  calls.push_back({program, args, workDir, false});
  // Every call is recorded; onRun sees the new record only when starting is allowed.
  if (canStart && onRun) onRun(calls.back());
  return canStart;
}
int FakeProcesses::startAndWait(const QString& program, const QStringList& args,
                                const QString& workDir) {
  calls.push_back({program, args, workDir, true});
  // A refused start returns -1 and never runs onRun.
  if (!canStart) return -1;
  if (onRun) onRun(calls.back());
  return exitCode;
}
bool FakeProcesses::isRunning(const QString& caption) { return running.contains(caption); }
bool FakeProcesses::registerCaption(const QString& caption) {
  // A caption that is already running is refused and not recorded.
  if (running.contains(caption)) return false;
  registered << caption;
  return true;
}

bool RecordingSoundOut::play(const Pcm& pcm) {
  if (!hasDevice) return false;
  played.push_back(pcm);
  // With holdPlaying false, playing ends as soon as play returns.
  playing = holdPlaying;
  return true;
}

bool BufferMicrophone::start(int rate, int b, int ch,
                             std::function<void(const std::vector<std::uint8_t>&)> onBuffer) {
  if (!hasDevice) return false;
  sampleRate = rate;
  bits = b;
  channels = ch;
  recording = true;
  // Chunks are handed over before start returns, and stop() inside onBuffer ends the loop; for
  // example, 10000 bytes in chunks of 4096 give 4096, 4096 and 1808 bytes.
  for (std::size_t off = 0; off < buffer.size() && recording; off += chunkBytes) {
    std::size_t n = std::min(chunkBytes, buffer.size() - off);
    onBuffer(std::vector<std::uint8_t>(buffer.begin() + static_cast<std::ptrdiff_t>(off),
                                       buffer.begin() + static_cast<std::ptrdiff_t>(off + n)));
  }
  return true;
}

Pcm RecordingSpeech::synthesize(const QString& text) {
  spoken << text;
  Pcm p;
  if (!ok) return p;
  // A short non-silent square wave, 0.1 s, so callers have something to play.
  p.data.resize(1102);
  // Values switch every 20 samples: i from 0 to 19 gives 56, i from 20 to 39 gives 200.
  for (std::size_t i = 0; i < p.data.size(); ++i) p.data[i] = (i / 20) % 2 ? 200 : 56;
  return p;
}

namespace {
// One global set, so testServices() returns the doubles the last install created.
TestServices g_test;

// A new empty folder per test under one temporary folder of the test run.
QString freshConfigHome() {
  // The static base folder lives for the whole run and is removed when the process ends; the
  // serial number gives each test a new name.
  static QTemporaryDir base;
  static int serial = 0;
  const QString path = base.filePath(QStringLiteral("config%1").arg(++serial));
  QDir().mkpath(path);
  return path;
}
}  // namespace

TestServices& installTestServices() {
  Services& s = services();
  g_test.messages = std::make_shared<ScriptedMessages>();
  g_test.dialogs = std::make_shared<ScriptedDialogs>();
  g_test.clock = std::make_shared<FixedClock>(QDateTime(QDate(2003, 3, 15), QTime(10, 0)));
  g_test.processes = std::make_shared<FakeProcesses>();
  g_test.opener = std::make_shared<RecordingOpener>();
  g_test.sound = std::make_shared<RecordingSoundOut>();
  g_test.microphone = std::make_shared<BufferMicrophone>();
  g_test.speech = std::make_shared<RecordingSpeech>();
  g_test.configHome = freshConfigHome();
  // This must come before IniSettings is built, so that settingsFolder() already names the new
  // folder.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_test.configHome));
  g_test.settings = std::make_shared<IniSettings>(settingsFolder());
  s.messages = g_test.messages;
  s.dialogs = g_test.dialogs;
  s.clock = g_test.clock;
  s.processes = g_test.processes;
  s.opener = g_test.opener;
  s.sound = g_test.sound;
  s.microphone = g_test.microphone;
  s.speech = g_test.speech;
  s.settings = g_test.settings;
  // The random service is cleared so that ensureDefaultServices can fill it; it is seeded only if
  // one is present afterwards.
  s.random.reset();
  ensureDefaultServices();
  if (s.random) s.random->seed(12345);
  return g_test;
}

TestServices& testServices() { return g_test; }

// m_dir is declared before m_old, so the temporary folder exists before the body switches into it.
TempCwd::TempCwd() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
TempCwd::~TempCwd() { QDir::setCurrent(m_old); }

ProgramFolderAt::ProgramFolderAt(const QString& folder)
    : m_had(qEnvironmentVariableIsSet("LEXOR_HOME")), m_old(qgetenv("LEXOR_HOME")) {
  qputenv("LEXOR_HOME", QFile::encodeName(folder));
}

ProgramFolderAt::~ProgramFolderAt() {
  if (m_had)
    qputenv("LEXOR_HOME", m_old);
  else
    qunsetenv("LEXOR_HOME");
}

bool writeBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Returns true only when every byte was written; an empty string writes an empty file.
  return f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

std::string readBytes(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty string, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace lexor::test
