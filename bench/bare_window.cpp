// The yardstick of bench/startup.sh: a bare Qt Widgets main window of the
// main program's size with a menu, a toolbar and a label, nothing loaded.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  QMenu* file = w.menuBar()->addMenu(QStringLiteral("文件"));
  file->addAction(QStringLiteral("退出"), &app, &QApplication::quit);
  QToolBar* bar = w.addToolBar(QStringLiteral("tools"));
  for (const char* caption : {"学一本书", "单词复习", "考试中心", "帮助", "退出"})
    bar->addAction(QString::fromUtf8(caption));
  w.setCentralWidget(new QLabel(QStringLiteral("澄心记2003"), &w));
  w.setFixedSize(860, 560);
  w.show();
  return app.exec();
}
