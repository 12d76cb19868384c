// The shooting game's window at its fastest fall (typing style, "很  快",
// one row a second) over a 300-word book, on a real display: every second
// word is shot down, so a missile is in the air most of the time. After a
// warm-up of 3 s, the CPU time the process uses over the measured seconds
// (default 30) is printed as a share of one core. Budget: under 5 %.
// Run it through bench/skyraid_cpu.sh, which gives it a private Xvfb.
#include "engine/fixtures/bookfixture.h"
#include "games/skyraidform.h"
#include "platform/services.h"
#include "suitekit/rangepanel.h"
#include "suitekit/tests/nosources.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

using lexkit::test::NoSources;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
  corvex::fixtures::ProgramFolder prog;
  NoSources sources;
  lexkit::RangePanelModel model(sources, 35);
  constexpr int kWords = 300;
  model.BookIndex = prog.makeBook("1b0", corvex::fixtures::numberedWords(kWords));
  model.CurBookFile = QStringLiteral("1b0");
  model.BookWordCount = kWords;
  for (int w = 0; w < kWords; ++w) model.StudyWords.push_back(w);
  model.StudyWordCount = kWords;

  lexgame::SkyRaidForm form(model);
  form.showBoard = [](int) {};
  form.showLose = [] {};
  form.opType->setChecked(true);
  form.muSpeed[4]->trigger();
  form.show();
  form.btBegin_Click();

  // Shoot every second word two seconds after it was released.
  int next = 0;
  QTimer shooter;
  QObject::connect(&shooter, &QTimer::timeout, [&] {
    const auto& rows = form.game().rows;
    if (rows[2].word >= 0 && rows[2].word % 2 == 0 && rows[2].word >= next) {
      next = rows[2].word + 1;
      form.teWord->setText(QStringLiteral("word%1").arg(rows[2].word, 4, 10, QLatin1Char('0')));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(form.teWord, &enter);
    }
  });
  shooter.start(250);

  double cpuStart = 0;
  QElapsedTimer wall;
  QTimer::singleShot(3000, [&] {
    cpuStart = cpuSeconds();
    wall.start();
    QTimer::singleShot(seconds * 1000, [&] {
      const double cpu = cpuSeconds() - cpuStart;
      const double elapsed = double(wall.elapsed()) / 1000.0;
      std::printf("skyraid fall at %d ms: %.2f s CPU in %.1f s = %.2f %% of one core (budget 5 %%); %d words shot, %d landed\n",
                  form.game().FallInterval, cpu, elapsed, 100.0 * cpu / elapsed, form.game().HitCount,
                  form.game().EscapedCount);
      app.quit();
    });
  });
  return app.exec();
}
