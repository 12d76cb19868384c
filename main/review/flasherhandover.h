#pragma once
// Handing a range of the review list to the background word flasher: the
// word numbers go to tdtask.dat in the user folder, then the flasher starts
// from the program folder with the book on its command line.
//
// The book id, the title (left out for a user book, whose id "zj<name>"
// already names it) and the word count are separate arguments, so a title
// with blanks reaches the flasher whole. The flasher also reads the old
// one-string form "<id> <title>  <count>".
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace lexmain {

inline constexpr char kFlasherProgram[] = "tidelex2003";
inline constexpr char kFlasherCaption[] = "随风词窗口";
inline constexpr char kFlasherRunning[] = "随风记正在运行，请先关掉它。";

// The arguments: book id, [title,] count.
QStringList flasherArguments(const QString& bookId, const QString& title, int wordCount);
// The old one-string command line: "tidelex2003 <id>[ <title>]  <count>".
QString flasherCommandLine(const QString& bookId, const QString& title, int wordCount);

enum class FlasherStart { Started, AlreadyRunning, FileNotWritten, ProgramMissing };

// Refuses while a flasher runs (no file, no process); writes tdtask.dat in
// the current (user) folder and starts the flasher only when the file was
// written. Shows the message of each refusal.
FlasherStart StartFlasher(std::span<const std::int32_t> words, const QString& bookId, const QString& title);

}  // namespace lexmain
