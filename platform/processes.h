#pragma once
// Starting programs and finding the suite's running programs.
//
// A program that others look for (the flasher under its caption "随风词窗口",
// the main program against a second instance) registers a local server named
// after its window caption; "is it running" is "does that server answer".
// The servers are plain AF_UNIX stream sockets, files named after the server
// in this user's private folder (localServerFolder): nothing more than a
// socket is needed, and a network library would cost every program's start
// its load.
#include "services.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace lexor {

// Where the servers' sockets and their registration lock live:
// $XDG_RUNTIME_DIR when it is a private folder of this user's, else
// <temp>/lexor2003-<uid>, made with mode 0700; a folder that is a link,
// another user's or open to others is not used (empty: no server can be
// made, and none is found).
QString localServerFolder();
// Local socket name of a window caption: stable across processes, private to
// this user, made only of characters any platform accepts.
QString captionServerName(const QString& caption);
// True when a local server of that name takes a connection within 300 ms.
bool localServerAnswers(const QString& name);
// Connects to the local server of that name and sends `bytes`; false when
// none answers or the bytes could not be handed over within 300 ms.
bool sendToLocalServer(const QString& name, const QByteArray& bytes);

// A listening local socket, served from the event loop of the thread that
// made it. Each connection's bytes go to `onData` as they arrive; with no
// handler a connection is dropped as soon as it is taken (whoever asks is
// only checking that we are alive).
class LocalServer {
 public:
  using DataHandler = std::function<void(const QByteArray&)>;
  enum class Listen { Ok, InUse, Failed };

  explicit LocalServer(DataHandler onData = {});
  // Stops listening and removes the socket file.
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // The socket file is readable and writable by this user only. InUse: a
  // file of that name is there (a live server or one left by a crash).
  Listen listen(const QString& name);
  bool isListening() const;
  // Removes a socket file of that name left behind.
  static void remove(const QString& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

class QtProcesses final : public IProcesses {
 public:
  QtProcesses();
  ~QtProcesses() override;

  bool start(const QString& program, const QStringList& args, const QString& workDir) override;
  // Waits in a local event loop, so windows still repaint and input is handled
  // when it happens rather than replayed after the wait (the caller hides the
  // window that started the program). A second wait started from inside that
  // loop is refused with -1, as is a program that crashes.
  int startAndWait(const QString& program, const QStringList& args, const QString& workDir) override;
  bool isRunning(const QString& caption) override;
  // A server left behind by a program that ended without closing it (a crash)
  // answers nobody; it is removed and taken over.
  bool registerCaption(const QString& caption) override;

  // Gives a caption up again (the program's window closes).
  void unregisterCaption(const QString& caption);

 private:
  std::map<QString, std::unique_ptr<LocalServer>> m_servers;
  bool m_waiting = false;
};

}  // namespace lexor
