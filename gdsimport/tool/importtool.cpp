#include "importtool.h"

#include "common/dictionary.h"
#include "engine/vcapi/vcapi.h"
#include "gdsimport/lib/gdsimport.h"
#include "gdsimport/tool/meanings.h"
#include "suitekit/sidekit.h"
#include "platform/ownership.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

namespace gdstool {

namespace {

void say(const char* text) { lexor::messages().show(QString::fromUtf8(text)); }

// The engine's text when the new book's files could not be written.
constexpr char kEngineBookWriteError[] = "用户书文件写错误.";

// The meaning library the engine's import rule looks a missing meaning up in,
// open for the length of one import.
class MeaningLibrary {
 public:
  MeaningLibrary() : m_open(corvex::vcOpenMeanLib(kMeaningLibrary) >= 0) {}
  ~MeaningLibrary() {
    if (m_open) corvex::vcCloseMeanLib();
  }
  MeaningLibrary(const MeaningLibrary&) = delete;
  MeaningLibrary& operator=(const MeaningLibrary&) = delete;
  std::optional<std::string> meaning(const std::string& word) const {
    std::string m;
    if (!m_open || corvex::vcGetExplainFromMeanLib(word, m) < 0) return std::nullopt;
    return m;
  }

 private:
  bool m_open;
};

std::optional<std::string> dictionaryMeaning(const std::string& word) {
  std::string meaning, pron;
  if (ktcomm::vcCmGetDictMeanAndPron(lexkit::sideState().WordDict, word, meaning, pron) <= 0) return std::nullopt;
  return meaning;
}

// The decoded text with the missing meanings looked up, in place; the words
// left out for want of one.
std::vector<std::string> fillMeanings(std::string& text) {
  const MeaningLibrary library;
  FilledText filled = fillMissingMeanings(
      text, [&](const std::string& w) { return library.meaning(w); }, dictionaryMeaning);
  if (!filled.leftOut.empty()) text = std::move(filled.text);
  return filled.leftOut;
}

// "词库导入成功" or "词库导入失败", and the words left out for want of a meaning.
QString outcomeText(bool made, const std::vector<std::string>& leftOut) {
  QString text = QString::fromUtf8(made ? kMsgDone : kMsgFailed);
  if (leftOut.empty()) return text;
  QStringList names;
  for (std::size_t i = 0; i < leftOut.size() && i < kLeftOutNamed; ++i) names << lexor::fromGbk(leftOut[i]);
  if (leftOut.size() > kLeftOutNamed) names << QStringLiteral("……");
  return text + QStringLiteral("\n有 %1 个单词在词库文件、词义库和词典中都没有词义，没有导入：%2")
                    .arg(leftOut.size())
                    .arg(names.join(QStringLiteral("、")));
}

QString trimmedEnd(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  return text.left(n);
}

}  // namespace

QString findUserFolder(const QString& folder, const QString& storedName) {
  const lexor::NameCheck check = lexor::validateName(trimmedEnd(storedName));
  if (!check.ok) return QString();
  const QString wanted = check.name + QStringLiteral(".ile");
  for (const QString& e : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (QString::compare(e, wanted, Qt::CaseInsensitive) != 0) continue;
    // Another system user's folder or link under the name is not this user.
    const lexor::CheckedFolder checked = lexor::checkUserFolder(folder, e);
    if (checked.problem.isEmpty()) return e;
    lexor::reportProblemOnce(QDir(folder).filePath(e), checked.problem);
  }
  return QString();
}

StartOutcome startTool(QString* userDir) { return startTool(lexor::programFolderProblem(), userDir); }

StartOutcome startTool(const QString& folderProblem, QString* userDir) {
  // A folder that cannot be made or written would fail later with messages
  // that point elsewhere (no dictionaries, no user): say where instead.
  if (!folderProblem.isEmpty()) {
    lexor::messages().show(folderProblem, lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return StartOutcome::NoProgramFolder;
  }
  QDir::setCurrent(lexor::programFolder());
  if (lexkit::OpenDictionaries() == -1) {
    say(kMsgDictError);
    return StartOutcome::NoDictionaries;
  }
  gdsimport::vcLoadGdsimport();
  corvex::vcLoadCorvex2001();
  const QString name = lexor::settings().get(QStringLiteral("lexor2003"), QStringLiteral("user"),
                                             QStringLiteral("name"), QString::fromLatin1(kNoUserStored));
  const QString folder = name == QLatin1String(kNoUserStored) ? QString() : findUserFolder(QDir::currentPath(), name);
  const QString programFolder = QDir::currentPath();
  if (folder.isEmpty() ||
      !lexor::enterCheckedFolder(programFolder, folder, lexor::checkUserFolder(programFolder, folder))) {
    finishTool();
    say(kMsgNoUser);
    return StartOutcome::NoUser;
  }
  if (userDir) *userDir = QDir::currentPath();
  return StartOutcome::Ready;
}

void finishTool() { lexkit::CloseDictionaries(); }

bool importWordFile(const QString& fileName, const QString& title) {
  const QString file = fileName.trimmed();
  if (file.isEmpty()) {
    say(kMsgNoFile);
    return false;
  }
  if (title.trimmed().isEmpty()) {
    say(kMsgNoTitle);
    return false;
  }
  // The title becomes a file name in the shared book folder.
  const lexor::NameCheck check = lexor::validateBookTitle(title);
  if (!check.ok) {
    lexor::messages().show(check.error);
    return false;
  }
  const QString book = QStringLiteral("../bdclib/zj") + check.name;
  const QString bookLib = book + QStringLiteral(".lib");
  if (lexor::pathExists(book) || lexor::pathExists(bookLib)) {
    // Enter keeps the book: replacing it is the learner's deliberate choice.
    const QString question = QStringLiteral("已经有一本名为“%1”的书。要用导入的词库替换它吗？").arg(check.name);
    if (lexor::messages().show(question, lexor::MsgButtons::YesNoDefaultNo, lexor::MsgIcon::Question) !=
        lexor::MsgAnswer::Yes)
      return false;
  }
  // The book as it is, put back when the file gives no word at all (a
  // damaged or foreign file): an empty book is no book, and one the learner
  // agreed to replace must not be lost to such a file.
  const lexor::ReadResult keptIndex = lexor::readFile(lexor::resolvePath(book));
  const lexor::ReadResult keptLib = lexor::readFile(lexor::resolvePath(bookLib));

  lexor::WaitCursor wait;
  // The decoded text goes straight to the book conversion: a text file
  // between, written durably and read back, cost more than the decoding.
  std::string text;
  if (gdsimport::DecodeWordFile(lexor::toGbk(file), text) < 0) {
    wait.restore();
    say(kMsgFailed);
    return false;
  }
  // A word the file gives no meaning is looked up as the engine's rule says,
  // and left out when nothing has its meaning: a book word is never bare.
  const std::vector<std::string> leftOut = fillMeanings(text);
  errno = 0;
  const corvex::VcReport r =
      corvex::vcConvertTextToBook(lexkit::sideState().WordDict, lexor::toGbk(check.name), text,
                                  corvex::TextSource::Gbk);  // decoded from a .gds, which is GBK
  const int writeError = errno;
  // A book that could not be written says which files and why (a full disk,
  // a read-only folder), not only that the import failed.
  const bool writeFailed =
      r.result == -1 && std::any_of(r.messages.begin(), r.messages.end(), [](const corvex::VcMessage& m) {
        return m.text == QString::fromUtf8(kEngineBookWriteError);
      });
  if (writeFailed) {
    wait.restore();
    const QString index = QFileInfo(lexor::resolvePath(book)).absoluteFilePath();
    const QString lib = QFileInfo(lexor::resolvePath(bookLib)).absoluteFilePath();
    const QString reason =
        writeFailureReason(writeError, QFileInfo(index).absolutePath(), static_cast<qint64>(text.size()) * 2);
    lexor::messages().show(writeFailureText({index, lib}, reason), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return false;
  }
  // The engine's result is the number of words in the new book.
  const bool made = r.result > 0;
  if (r.result == 0) putBackBook(lexor::resolvePath(book), keptIndex, lexor::resolvePath(bookLib), keptLib);
  wait.restore();
  for (const corvex::VcMessage& m : r.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok,
                                                                       lexor::MsgIcon::None, m.title);
  lexor::messages().show(outcomeText(made, leftOut));
  return made;
}

QString writeFailureReason(int error, const QString& folder, qint64 needed) {
  struct statvfs fs {};
  const QByteArray path = QFile::encodeName(folder);
  const bool room = ::statvfs(path.constData(), &fs) != 0 ||
                    static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize) >= needed;
  if (error == ENOSPC || error == EDQUOT || !room) return QStringLiteral("磁盘空间不足");
  if (error == EROFS) return QStringLiteral("磁盘是只读的");
  if (error == EACCES || error == EPERM || ::access(path.constData(), W_OK) != 0)
    return QStringLiteral("没有写入这个文件夹的权限");
  if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
  return QStringLiteral("写入出错");
}

QString writeFailureText(const QStringList& files, const QString& reason) {
  return QStringLiteral("%1：文件 %2 写不进去（%3）。")
      .arg(QString::fromUtf8(kMsgFailed), files.join(QStringLiteral("、")), reason);
}

bool putBackBook(const QString& index, const lexor::ReadResult& keptIndex, const QString& lib,
                 const lexor::ReadResult& keptLib) {
  if (keptIndex && keptLib) {
    const lexor::FileReplacement both[] = {{index, keptIndex.data}, {lib, keptLib.data}};
    return lexor::replaceFiles(both);
  }
  if (!keptIndex && !keptLib) {
    const QString both[] = {index, lib};
    return lexor::removeTogether(both);
  }
  // One was there: it is staged in a scratch folder beside the book folder
  // and renamed back in the same transaction that deletes the other.
  const QString target = QDir::cleanPath(QFileInfo(index).absoluteFilePath());
  const QString scratch = lexor::makeScratchFolder(
      QDir::cleanPath(QFileInfo(target).absolutePath() + QStringLiteral("/../") + QFileInfo(target).fileName()));
  if (scratch.isEmpty()) return false;
  std::vector<lexor::StagedRename> set;
  bool ok = true;
  for (const auto& [path, kept] : {std::pair{index, &keptIndex}, std::pair{lib, &keptLib}}) {
    if (!*kept) {
      set.push_back({QString(), path});
      continue;
    }
    const QString temp = QDir(scratch).filePath(QFileInfo(path).fileName());
    ok = ok && lexor::saveFile(temp, std::span<const std::uint8_t>(kept->data));
    set.push_back({temp, path});
  }
  ok = ok && lexor::renameTogether(set);
  // A journal that still names the staged file (a failed rename) is the next reader's to finish.
  const auto named = lexor::journalTemps(QFile::encodeName(QFileInfo(scratch).absolutePath()).toStdString());
  if (std::find(named.begin(), named.end(), QFile::encodeName(QFileInfo(scratch).fileName()).toStdString()) ==
      named.end())
    QDir(scratch).removeRecursively();
  return ok;
}

QString wordLibraryHelpPage() {
  return lexor::programFolder() + QStringLiteral("/doc/lexor2003help.htm#wordlibrary");
}

}  // namespace gdstool
