/*
 * Turns a target into a URL, either an address with a scheme kept as typed or a local file found
 * through resolvePath, and DesktopOpener hands it to its launcher, QDesktopServices::openUrl by
 * default, showing cannotOpenMessage when the launch fails.
 */
#include "opener.h"

#include "defaults.h"
#include "paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace lexor {

QUrl openerUrl(const QString& target) {
  const QString t = target.trimmed();
  if (t.isEmpty()) return {};
  // Two letters at least, so that "C:\doc\help.htm" stays a path.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (scheme.match(t).hasMatch()) return QUrl(t, QUrl::TolerantMode);

  QString path = t;
  QString anchor;
  // Only the last '#' counts, and only when no separator follows it: "help.htm#top" gives fragment
  // "top", while "a#b/c.htm" stays one path.
  const qsizetype hash = t.lastIndexOf(QLatin1Char('#'));
  if (hash >= 0) {
    const QString after = t.mid(hash + 1);
    if (!after.contains(QLatin1Char('/')) && !after.contains(QLatin1Char('\\'))) {
      path = t.left(hash);
      anchor = after;
    }
  }
  if (path.isEmpty()) return {};
  QUrl url = QUrl::fromLocalFile(QFileInfo(resolvePath(path)).absoluteFilePath());
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return url;
}

QString cannotOpenMessage(const QString& target, const QUrl& url) {
  if (url.isLocalFile())
    return QStringLiteral("无法打开文件 %1\n系统中没有能打开这种文件的程序，请用您自己的程序打开它。")
        .arg(QDir::toNativeSeparators(url.toLocalFile()));
  return QStringLiteral("无法打开 %1\n系统中没有能打开它的程序（例如浏览器），请用您自己的程序打开它。")
      .arg(url.isEmpty() ? target : url.toString());
}

DesktopOpener::DesktopOpener() : m_launch([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

bool DesktopOpener::open(const QString& target) {
  const QUrl url = openerUrl(target);
  if (!url.isValid() || url.isEmpty()) return false;
  // A null launcher counts as a failed launch, so the message box is shown then too.
  if (m_launch && m_launch(url)) return true;
  messages().show(cannotOpenMessage(target, url), MsgButtons::Ok, MsgIcon::Warning);
  return false;
}

std::shared_ptr<IOpener> makeSystemOpener() { return std::make_shared<DesktopOpener>(); }

}  // namespace lexor
