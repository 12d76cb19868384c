#include "importtool.h"

#include "common/dictionary.h"
#include "engine/vcapi/vcapi.h"
#include "gdsimport/lib/gdsimport.h"
#include "main/shell/dictionaries.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace gdstool {

namespace {

void say(const char* text) { lexor::messages().show(QString::fromUtf8(text)); }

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
  for (const QString& e : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    if (QString::compare(e, wanted, Qt::CaseInsensitive) == 0) return e;
  return QString();
}

StartOutcome startTool(QString* userDir) {
  QDir::setCurrent(lexor::programFolder());
  if (lexmain::OpenDictionaries() == -1) {
    say(kMsgDictError);
    return StartOutcome::NoDictionaries;
  }
  gdsimport::vcLoadGdsimport();
  corvex::vcLoadCorvex2001();
  const QString name = lexor::settings().get(QStringLiteral("lexor2003"), QStringLiteral("user"),
                                             QStringLiteral("name"), QString::fromLatin1(kNoUserStored));
  const QString folder = name == QLatin1String(kNoUserStored) ? QString() : findUserFolder(QDir::currentPath(), name);
  if (folder.isEmpty() || !QDir::setCurrent(folder)) {
    finishTool();
    say(kMsgNoUser);
    return StartOutcome::NoUser;
  }
  if (userDir) *userDir = QDir::currentPath();
  return StartOutcome::Ready;
}

void finishTool() { lexmain::CloseDictionaries(); }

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
  const lexor::NameCheck check = lexor::validateName(title);
  if (!check.ok) {
    lexor::messages().show(check.error);
    return false;
  }
  const QString book = QStringLiteral("../bdclib/zj") + check.name;
  if (lexor::pathExists(book) || lexor::pathExists(book + QStringLiteral(".lib"))) {
    const QString question = QStringLiteral("已经有一本名为“%1”的书。要用导入的词库替换它吗？").arg(check.name);
    if (lexor::messages().show(question, lexor::MsgButtons::YesNo, lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
      return false;
  }

  lexor::WaitCursor wait;
  if (gdsimport::ConvertPgyToTxt(lexor::toGbk(file), kTextFile) < 0) {
    wait.restore();
    say(kMsgFailed);
    QFile::remove(QString::fromLatin1(kTextFile));
    return false;
  }
  const corvex::VcReport r =
      corvex::vcConvertTxtFileToBook(lexmain::globals().WordDict, lexor::toGbk(check.name), kTextFile);
  wait.restore();
  for (const corvex::VcMessage& m : r.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok,
                                                                       lexor::MsgIcon::None, m.title);
  say(r.result == -1 ? kMsgFailed : kMsgDone);
  QFile::remove(QString::fromLatin1(kTextFile));
  return r.result != -1;
}

QString wordLibraryHelpPage() {
  return lexor::programFolder() + QStringLiteral("/doc/lexor2003help.htm#wordlibrary");
}

}  // namespace gdstool
