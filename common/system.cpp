#include "common/system.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace ktcomm {

void vcLoadKtcommon() {}

int vcNtOr95() { return 1; }

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

int vcFindWindow(std::string_view caption) {
  const QString c = lexor::fromGbk(caption);
  if (c.isEmpty()) return 0;
  // There are no window handles to hand out; callers only test for nonzero.
  return lexor::processes().isRunning(c) ? 1 : 0;
}

int vcHttpPage(std::string_view target) {
  const std::size_t z = target.find('\0');
  if (z != std::string_view::npos) target = target.substr(0, z);
  QString t = lexor::fromGbk(target).trimmed();
  if (t.isEmpty()) return 0;
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//|[^/\\\\])"));
  QString request;
  if (scheme.match(t).hasMatch()) {
    request = t;
  } else if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
    request = QStringLiteral("http://") + t;
  } else {
    // A local page: find the file regardless of case, keep the place after '#'.
    const qsizetype hash = t.indexOf(QLatin1Char('#'));
    const QString file = hash >= 0 ? t.left(hash) : t;
    const QString place = hash >= 0 ? t.mid(hash) : QString();
    request = QFileInfo(lexor::resolvePath(file)).absoluteFilePath() + place;
  }
  return lexor::opener().open(request) ? 1 : 0;
}

}  // namespace ktcomm
