#include "processes.h"

#include "defaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace lexor {

namespace {

constexpr int kAnswerTimeoutMs = 300;
// A registration waits this long for another program's; a lock held longer
// belongs to a program that hangs, and this one starts without its server.
constexpr int kRegistrationWaitMs = 3000;

// A folder that only this user can reach: a real folder (no link), owned by
// this user, closed to everyone else.
bool privateFolder(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// path as a private folder of this user's: made with mode 0700 when missing,
// then looked at without following a link. Whatever else stands at that name
// (another user's folder, a link, a file, a FIFO, a folder opened to others)
// is left as it is and not used.
bool ownPrivateFolder(const QByteArray& path) {
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  if (!privateFolder(path)) return false;
  // Ours and closed to others, but a umask may have taken the owner's own
  // rights: given back through the folder itself, never through a link.
  struct stat st {};
  if (::lstat(path.constData(), &st) == 0 && (st.st_mode & 0700) != 0700) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool fixed = fd >= 0 && ::fchmod(fd, 0700) == 0;
    if (fd >= 0) ::close(fd);
    return fixed;
  }
  return true;
}

// Names tried in the temp folder after <temp>/lexor2003-<uid>: the same ones
// in the same order for every program of this user, so that all of them meet
// in the first that serves.
constexpr int kTempFolderNames = 16;

}  // namespace

QString localServerFolder() {
  // The session's own folder when there is one; else a folder of this user's
  // in the temp folder, made private. Anyone may make names in the temp
  // folder: one that another user made (or opened up) would let them plant a
  // server or hold the lock, so it is passed over for the next name,
  // lexor2003-<uid>-1, -2 ...
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/') && privateFolder(runtime)) return QFile::decodeName(runtime);
  const QString base = QDir(QDir::tempPath()).filePath(QStringLiteral("lexor2003-%1").arg(::getuid()));
  for (int i = 0; i < kTempFolderNames; ++i) {
    const QByteArray own = QFile::encodeName(i == 0 ? base : base + QLatin1Char('-') + QString::number(i));
    if (ownPrivateFolder(own)) return QFile::decodeName(own);
  }
  return {};
}

namespace {

// Serialises registrations between processes, so that two programs starting
// at once do not both remove a stale server and both listen. One lock file per
// user, beside the servers, so nothing piles up.
class RegistrationLock {
 public:
  RegistrationLock() {
    const QString folder = localServerFolder();
    if (folder.isEmpty()) return;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("lexor2003.lock")));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0) return;
    for (int waited = 0;; waited += 5) {
      if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
      if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kRegistrationWaitMs) break;
      ::usleep(5000);
    }
    ::close(m_fd);
    m_fd = -1;
  }
  ~RegistrationLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  bool locked() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

}  // namespace

namespace {

// The socket file of a server: its name in this user's private folder; empty
// when there is none.
QByteArray socketPath(const QString& name) {
  const QString folder = localServerFolder();
  return folder.isEmpty() ? QByteArray() : QFile::encodeName(folder + QLatin1Char('/') + name);
}

bool socketAddress(const QByteArray& path, sockaddr_un& addr) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  return true;
}

// A connected socket, or -1. A server whose queue is full is waited for up
// to the answer time-out (a blocking connect honours the send time-out),
// and so is every later write on the socket.
int connectToServer(const QString& name) {
  sockaddr_un addr;
  if (!socketAddress(socketPath(name), addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval timeout{0, kAnswerTimeoutMs * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == EINTR) continue;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool localServerAnswers(const QString& name) {
  const int fd = connectToServer(name);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool sendToLocalServer(const QString& name, const QByteArray& bytes) {
  const int fd = connectToServer(name);
  if (fd < 0) return false;
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += n;
  }
  ::close(fd);
  return sent == bytes.size();
}

struct LocalServer::Impl {
  DataHandler onData;
  int fd = -1;
  QByteArray path;
  // Parent of the notifiers, so that one closed from its own signal can be
  // deleted later while the rest go with the server.
  QObject owner;
  QSocketNotifier* accepting = nullptr;
  std::map<int, QSocketNotifier*> connections;

  void acceptAll() {
    for (;;) {
      const int c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // none waiting (or out of descriptors: the caller retries)
      }
      if (!onData) {
        ::close(c);
        continue;
      }
      auto* n = new QSocketNotifier(static_cast<qintptr>(c), QSocketNotifier::Read, &owner);
      QObject::connect(n, &QSocketNotifier::activated, &owner, [this, c] { readFrom(c); });
      connections.emplace(c, n);
    }
  }

  void readFrom(int c) {
    char buf[512];
    for (;;) {
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n > 0) {
        onData(QByteArray(buf, static_cast<qsizetype>(n)));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      drop(c);  // the other side closed, or the connection failed
      return;
    }
  }

  void drop(int c) {
    auto it = connections.find(c);
    if (it == connections.end()) return;
    it->second->setEnabled(false);
    it->second->deleteLater();
    connections.erase(it);
    ::close(c);
  }

  void close() {
    for (auto& [c, n] : connections) {
      delete n;
      ::close(c);
    }
    connections.clear();
    delete accepting;
    accepting = nullptr;
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
      ::unlink(path.constData());
    }
  }
};

LocalServer::LocalServer(DataHandler onData) : d(std::make_unique<Impl>()) { d->onData = std::move(onData); }

LocalServer::~LocalServer() { d->close(); }

LocalServer::Listen LocalServer::listen(const QString& name) {
  d->close();
  const QByteArray path = socketPath(name);
  sockaddr_un addr;
  if (!socketAddress(path, addr)) return Listen::Failed;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Listen::Failed;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    const bool inUse = errno == EADDRINUSE;
    ::close(fd);
    return inUse ? Listen::InUse : Listen::Failed;
  }
  if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    ::unlink(path.constData());
    return Listen::Failed;
  }
  d->fd = fd;
  d->path = path;
  d->accepting = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, &d->owner);
  Impl* impl = d.get();
  QObject::connect(d->accepting, &QSocketNotifier::activated, &d->owner, [impl] { impl->acceptAll(); });
  return Listen::Ok;
}

bool LocalServer::isListening() const { return d->fd >= 0; }

void LocalServer::remove(const QString& name) { ::unlink(socketPath(name).constData()); }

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
  auto server = std::make_unique<LocalServer>();
  RegistrationLock lock;
  if (!lock.locked()) return false;
  LocalServer::Listen listening = server->listen(name);
  if (listening == LocalServer::Listen::InUse) {
    if (localServerAnswers(name)) return false;
    LocalServer::remove(name);
    listening = server->listen(name);
  }
  if (listening != LocalServer::Listen::Ok) return false;
  m_servers.emplace(caption, std::move(server));
  return true;
}

void QtProcesses::unregisterCaption(const QString& caption) { m_servers.erase(caption); }

std::shared_ptr<IProcesses> makeSystemProcesses() { return std::make_shared<QtProcesses>(); }

}  // namespace lexor
