/*
 * Lets only one copy of a side program run. startSingleInstance asks the process service whether
 * the program name is registered and registers it when it is not; otherwise it sends a raise
 * request or shows the refusal. Requests travel over a local socket whose name beaconName derives
 * from the window caption, so the sending side and the running copy's RaiseBeacon must use the
 * same caption.
 */
#include "suitekit/singleinstance.h"

#include "platform/processes.h"
#include "platform/services.h"

#include <QWidget>

namespace lexkit {

namespace {
const char kRaise[] = "raise\n";

QString beaconName(const QString& caption) { return lexor::captionServerName(caption) + QStringLiteral("-raise"); }

}  // namespace

InstanceRule flasherInstanceRule() {
  return {QStringLiteral("tidelex2003"), QStringLiteral("随风词窗口"),
          QStringLiteral("您已经启动了一份<<随风记 2003>>。用Alt+Tab可以切换过去。如果您是从“单词复习”里启动《随风记》的，"
                         "那么在启动之前您应该先关闭正在运行的那一份。")};
}

InstanceRule testCentreInstanceRule() {
  return {QStringLiteral("LexorTest"), QString(),
          QStringLiteral("您已经启动了一份<<澄心记考试中心>>。用Alt+Tab可以切换过去。如果您无法继续使用，请重新启动Windows后再试")};
}

InstanceStart startSingleInstance(const InstanceRule& rule) {
  lexor::IProcesses& processes = lexor::processes();
  if (!processes.isRunning(rule.program)) {
    processes.registerCaption(rule.program);
    return InstanceStart::First;
  }
  // An empty window caption skips the request, and a request that nobody answers falls back to the
  // refusal.
  if (!rule.window.isEmpty() && requestRaise(rule.window)) return InstanceStart::RaisedOther;
  lexor::messages().show(rule.refusal);
  return InstanceStart::Refused;
}

bool requestRaise(const QString& caption) { return lexor::sendToLocalServer(beaconName(caption), kRaise); }

RaiseBeacon::RaiseBeacon(QWidget& window, const QString& caption)
    : m_window(window), m_server(std::make_unique<lexor::LocalServer>([this](const QByteArray& bytes) {
        // Other messages are ignored; showNormal restores a minimised window before it is raised
        // and activated.
        if (!bytes.startsWith("raise")) return;
        m_window.showNormal();
        m_window.raise();
        m_window.activateWindow();
      })) {
  const QString name = beaconName(caption);
  // A beacon left behind by a copy that crashed answers nobody: take it over.
  if (m_server->listen(name) != lexor::LocalServer::Listen::Ok && !lexor::localServerAnswers(name)) {
    lexor::LocalServer::remove(name);
    m_server->listen(name);
  }
}

RaiseBeacon::~RaiseBeacon() = default;

bool RaiseBeacon::listening() const { return m_server->isListening(); }

}  // namespace lexkit
