#include "opener.h"

#include "defaults.h"
#include "paths.h"

#include <QDesktopServices>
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

bool DesktopOpener::open(const QString& target) {
  const QUrl url = openerUrl(target);
  if (!url.isValid() || url.isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

std::shared_ptr<IOpener> makeSystemOpener() { return std::make_shared<DesktopOpener>(); }

}  // namespace lexor
