// databuilder: builds the shipped data folders from the word source.
//   databuilder --speak <word list> <folder> <first file> <step> <result>
//     speaks a word list into sample files (one worker of the parallel synthesis)
#include "data/lib/synth.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  if (!args.isEmpty() && args.first() == QStringLiteral("--speak")) {
    args.removeFirst();
    return databuild::speakWorkerMain(args);
  }
  std::fprintf(stderr, "usage: databuilder --speak <word list> <folder> <first file> <step> <result>\n");
  return 2;
}
