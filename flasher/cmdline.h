#pragma once
// The flasher's command line: the hand-over of the main program's review
// window, either as separate arguments (book id, title, count) or as the
// single string of older callers ("<book id> <title> <count>" with the title
// up to the last blank, or "zj<title> <count>").
#include <QString>
#include <QStringList>

namespace tidelex {

struct CommandLine {
  bool empty = true;    // no command line (or only blanks): an own run
  QString book;         // CurBookFile
  QString title;        // CurBookTitle
  int count = 0;        // HandOverCount; 0 or less: an own run on `book`
};

// 1-based position of the last occurrence of `find` in `text`, -1 when none.
int FindLastSubstrInStr(const QString& text, const QString& find);
// The number a text starts with (0 without one), and the same to the
// nearest integer.
double leadingValue(const QString& text);
int leadingNumber(const QString& text);
// The single-string form.
CommandLine parseCommandLine(const QString& line);
// The program's arguments (without the program name).
CommandLine parseArguments(const QStringList& args);

}  // namespace tidelex
