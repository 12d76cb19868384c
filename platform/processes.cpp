#include "processes.h"

#include "defaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lexor {

namespace {

constexpr int kAnswerTimeoutMs = 300;


// Serialises registrations between processes, so that two programs starting
// at once do not both remove a stale server and both listen. One lock file per
// user, beside the servers, so nothing piles up.
class RegistrationLock {
 public:
  RegistrationLock() {
    const QByteArray path =
        QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("lexor2003-%1.lock").arg(::getuid())));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~RegistrationLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  bool locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace

bool localServerAnswers(const QString& name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  const bool ok = socket.waitForConnected(kAnswerTimeoutMs);
  socket.abort();
  return ok;
}

QString captionServerName(const QString& caption) {
  // Keep the readable part of the caption for whoever lists the sockets; the
  // hash tells captions apart that differ only in other characters.
  QString readable;
  for (QChar c : caption) {
    if (readable.size() >= 24) break;
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
      readable += c;
  }
  const QByteArray hash = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("lexor2003-%1-%2-%3").arg(::getuid()).arg(readable, QString::fromLatin1(hash));
}

QtProcesses::QtProcesses() = default;
QtProcesses::~QtProcesses() = default;

bool QtProcesses::start(const QString& program, const QStringList& args, const QString& workDir) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, args, workDir);
}

int QtProcesses::startAndWait(const QString& program, const QStringList& args, const QString& workDir) {
  if (program.isEmpty() || m_waiting) return -1;
  m_waiting = true;
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QEventLoop loop;
  bool failedToStart = false;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) {
      failedToStart = true;
      loop.quit();
    }
  });
  process.start();
  // A program that is not found fails inside start(); one that cannot be
  // executed reports it from the event loop.
  if (process.state() == QProcess::NotRunning) failedToStart = true;
  else loop.exec();
  m_waiting = false;
  if (failedToStart || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

bool QtProcesses::isRunning(const QString& caption) {
  if (caption.isEmpty()) return false;
  if (m_servers.count(caption)) return true;
  return localServerAnswers(captionServerName(caption));
}

bool QtProcesses::registerCaption(const QString& caption) {
  if (caption.isEmpty()) return false;
  if (m_servers.count(caption)) return true;
  const QString name = captionServerName(caption);
  auto server = std::make_unique<QLocalServer>();
  // Whoever asks is only checking that we are alive: drop the connection.
  QLocalServer* raw = server.get();
  QObject::connect(raw, &QLocalServer::newConnection, raw, [raw] {
    while (QLocalSocket* s = raw->nextPendingConnection()) {
      s->abort();
      s->deleteLater();
    }
  });
  RegistrationLock lock;
  if (!lock.locked()) return false;
  if (!server->listen(name)) {
    if (server->serverError() != QAbstractSocket::AddressInUseError || localServerAnswers(name)) return false;
    QLocalServer::removeServer(name);
    if (!server->listen(name)) return false;
  }
  m_servers.emplace(caption, std::move(server));
  return true;
}

void QtProcesses::unregisterCaption(const QString& caption) { m_servers.erase(caption); }

std::shared_ptr<IProcesses> makeSystemProcesses() { return std::make_shared<QtProcesses>(); }

}  // namespace lexor
