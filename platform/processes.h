#pragma once
// Starting programs and finding the suite's running programs.
//
// A program that others look for (the flasher under its caption "随风词窗口",
// the main program against a second instance) registers a local server named
// after its window caption; "is it running" is "does that server answer".
#include "services.h"

#include <QString>
#include <map>
#include <memory>

class QLocalServer;

namespace lexor {

// Local socket name of a window caption: stable across processes, private to
// this user, made only of characters any platform accepts.
QString captionServerName(const QString& caption);
// True when a local server of that name takes a connection within 300 ms.
bool localServerAnswers(const QString& name);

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
  std::map<QString, std::unique_ptr<QLocalServer>> m_servers;
  bool m_waiting = false;
};

}  // namespace lexor
