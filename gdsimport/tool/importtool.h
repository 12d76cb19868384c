#pragma once
// The import tool's work without its window: finding the user, opening the
// dictionaries, and one import of a word file into a user book.
#include "platform/files.h"

#include <QString>
#include <QStringList>
#include <cstddef>

namespace gdstool {

inline constexpr char kCaption[] = "词库导入工具（适用于《澄心记2003》）";
inline constexpr char kNoUserStored[] = "230026";
inline constexpr char kMsgDictError[] = "词典文件打开错误。";
inline constexpr char kMsgNoUser[] = "您应该先在《澄心记》中登记一个用户名，然后才能用本工具。";
inline constexpr char kMsgNoFile[] = "您还没有指定要导入的文件.";
inline constexpr char kMsgNoTitle[] = "您还没有指定书名.";
inline constexpr char kMsgFailed[] = "词库导入失败";
inline constexpr char kMsgDone[] = "词库导入成功";
// The meaning library, relative to the user folder (the import's current folder).
inline constexpr char kMeaningLibrary[] = "..\\dictlib\\wm20000.idx";
// How many of the words left out for want of a meaning the outcome names.
inline constexpr std::size_t kLeftOutNamed = 10;

// The user folder <name>.ile in `folder` for the name the settings store
// holds: trailing blanks removed, the name validated, letter case ignored.
// Only a folder counts; a file of that name does not. Empty when none.
QString findUserFolder(const QString& folder, const QString& storedName);

enum class StartOutcome { Ready, NoProgramFolder, NoDictionaries, NoUser };

// The start procedure up to the window: the program folder becomes current,
// the dictionaries are opened, the converter and the engine loaded, the user
// found and the user folder made current. A failure has shown its message.
// `folderProblem` is what went wrong making this system user's program
// folder (lexor::programFolderProblem()): when there is one it is shown as
// an error and nothing else is done.
StartOutcome startTool(const QString& folderProblem, QString* userDir = nullptr);
// The same for this process's program folder.
StartOutcome startTool(QString* userDir = nullptr);
// Closes the dictionaries at the end of the run.
void finishTool();

// One import (the user folder is current): checks the file name and the
// title, asks before an existing user book of that title is replaced, turns
// the file into tmp.txt in a scratch folder of the user folder and that into
// the book zj<title>, shows the outcome and removes the scratch folder (one a
// killed import leaves is removed by the next reader of the user folder). True when the book was made; a file that gives no
// word is a failed import and leaves the book folder as it was. A word the
// file gives no meaning takes one from the meaning library or the dictionary,
// or is left out; the outcome says how many were left out, and which.
bool importWordFile(const QString& fileName, const QString& title);

// Why writing `needed` bytes into `folder` failed, in the learner's words:
// the error of the failed write (`error`, an errno value, 0 when unknown),
// else what the folder shows (too little room, read-only, not writable).
QString writeFailureReason(int error, const QString& folder, qint64 needed);
// "词库导入失败：" with the files that could not be written and why.
QString writeFailureText(const QStringList& files, const QString& reason);

// A user book's index and library put back as they were before a failed
// import (each one's kept bytes, or no file when it was not there), as one
// transaction of the save helper: never an index without its library.
bool putBackBook(const QString& index, const lexor::ReadResult& keptIndex, const QString& lib,
                 const lexor::ReadResult& keptLib);

// The help page about word libraries, opened in place of a download site.
QString wordLibraryHelpPage();

}  // namespace gdstool
