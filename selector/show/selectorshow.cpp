// selectorshow: a small tool that runs one selector entry the way a side
// program does (program folder, logged-in user, user folder current) and
// prints what it handed back. Used to look at the dialogs on real data.
//
//   selectorshow book | autobook | notebook | group <book> | date <book> | due <book>
//   selectorshow instance      (one copy at a time, by the flasher's rule)
#include "engine/vcapi/vc_base.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/smokequit.h"
#include "platform/widgets/widgetservices.h"
#include "selector/cmselectormain.h"
#include "suitekit/sidekit.h"
#include "suitekit/singleinstance.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lexor::installWidgetServices();
  lexor::installSmokeQuit();
  const QStringList args = app.arguments().mid(1);
  const QString what = args.value(0, QStringLiteral("book"));
  const QString bookArg = args.value(1);

  if (what == QLatin1String("instance")) {
    const lexkit::InstanceRule rule = lexkit::flasherInstanceRule();
    const lexkit::InstanceStart start = lexkit::startSingleInstance(rule);
    std::printf("instance %d\n", static_cast<int>(start));
    std::fflush(stdout);
    if (start != lexkit::InstanceStart::First) return 0;
    QLabel window(rule.window);
    window.setWindowTitle(rule.window);
    window.resize(300, 80);
    lexkit::RaiseBeacon beacon(window, rule.window);
    window.show();
    // Hidden after a moment, as the flasher hides its window on a hot key,
    // so that a second start has something to bring back.
    QTimer::singleShot(1500, &window, &QWidget::hide);
    return app.exec();
  }

  lexkit::SideState& side = lexkit::sideState();
  if (!lexkit::enterProgramFolder() || !lexkit::hasBookFolder(side.AppPath)) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNotBesideMain));
    return 1;
  }
  const lexkit::SideUser user = lexkit::findSideUser(side.AppPath);
  side.UserName = user.name;
  side.UserDir = user.dir;
  if (side.UserDir.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNoUser));
    return 1;
  }
  QDir::setCurrent(QDir(side.AppPath).filePath(side.UserDir));

  QString book = bookArg, title;
  // The host sets the engine's notebook flag for its content.
  corvex::vcSetReviewNoteBookFlag(book.startsWith(QLatin1String("note")) ? -1 : 0);
  if (what == QLatin1String("book") || what == QLatin1String("autobook")) {
    const int r = lexsel::SelectBook(what == QLatin1String("autobook") ? -1 : 0, book, title);
    std::printf("SelectBook %d %s %s\n", r, qPrintable(book), qPrintable(title));
  } else if (what == QLatin1String("notebook")) {
    const int r = lexsel::SelectNotebook(book, title);
    std::printf("SelectNotebook %d %s %s\n", r, qPrintable(book), qPrintable(title));
  } else if (what == QLatin1String("group")) {
    int first = -1, last = -1;
    const int r = lexsel::SelectGroupRange(book, 0, 0, book.startsWith(QLatin1String("note")) ? -1 : 0, first, last);
    std::printf("SelectGroupRange %d %d %d\n", r, first, last);
  } else if (what == QLatin1String("date") || what == QLatin1String("due")) {
    std::vector<std::int32_t> pages;
    const int n = lexsel::SelectDateRange(book, what == QLatin1String("due") ? -1 : 0, 0, 0, pages);
    std::printf("SelectDateRange %d:", n);
    for (int k = 0; k < n; ++k) std::printf(" %d", pages[static_cast<std::size_t>(k)]);
    std::printf("\n");
  }
  return 0;
}
