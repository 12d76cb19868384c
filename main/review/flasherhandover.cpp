/*
 * Builds the flasher's argument list and its one-string command line, and starts the flasher after
 * handing over the word numbers. StartFlasher stops at the first refusal in a fixed order: a
 * flasher already running, then a failed word-file write, then a missing program or a failed
 * start. Each refusal shows its own message and returns its own result.
 */
#include "main/review/flasherhandover.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/vantorcommon.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

namespace lexmain {

QStringList flasherArguments(const QString& bookId, const QString& title, int wordCount) {
  QStringList args{bookId};
  // A book id that starts with "zj" gets no title argument; for example, ("zjmine", "x", 20) gives
  // {"zjmine", "20"}.
  if (!bookId.startsWith(QLatin1String("zj"))) args << title;
  args << QString::number(wordCount);
  return args;
}

QString flasherCommandLine(const QString& bookId, const QString& title, int wordCount) {
  QString line = QString::fromLatin1(kFlasherProgram) + QLatin1Char(' ') + bookId;
  // For ("b1", "T", 20) the line ends "b1 T  20", with two blanks before a non-negative count and
  // one blank before a negative count such as -1.
  if (!bookId.startsWith(QLatin1String("zj"))) line += QLatin1Char(' ') + title;
  // The count as the old number-to-text form wrote it: a blank before it.
  line += QLatin1Char(' ') + (wordCount >= 0 ? QStringLiteral(" %1").arg(wordCount) : QString::number(wordCount));
  return line;
}

FlasherStart StartFlasher(std::span<const std::int32_t> words, const QString& bookId, const QString& title) {
  // This check comes before the write, so the word file is not rewritten while a flasher runs.
  if (lexor::processes().isRunning(QString::fromUtf8(kFlasherCaption))) {
    lexor::messages().show(QString::fromUtf8(kFlasherRunning));
    return FlasherStart::AlreadyRunning;
  }
  // A flasher started on a file that was not written would show an earlier
  // hand-over, or nothing.
  if (corvex::vcWriteWordsFromLexorToTidlx(words) != 0) {
    lexor::messages().show(QStringLiteral("随风记的单词文件写不进去，随风记没有启动。"), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Warning);
    return FlasherStart::FileNotWritten;
  }
  const QString folder = lexor::programFolder();
  const QString program = lexor::resolvePath(QDir(folder).filePath(QString::fromLatin1(kFlasherProgram)));
  // A missing file and a failed start share one message and one result, and the word count passed
  // is the span's size.
  if (!QFileInfo(program).isFile() ||
      !lexor::processes().start(program, flasherArguments(bookId, title, static_cast<int>(words.size())), folder)) {
    lexor::messages().show(cannotStartMessage(QString::fromLatin1(kFlasherProgram)), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Error);
    return FlasherStart::ProgramMissing;
  }
  return FlasherStart::Started;
}

}  // namespace lexmain
