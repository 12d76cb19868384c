#include "startprogram.h"

#include "adv.h"
#include "blankform.h"
#include "cmlexorcommon.h"
#include "common/ktcomm.h"
#include "copysoundform.h"
#include "dictionaries.h"
#include "engine/vcapi/vcapi.h"
#include "faceform.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "shellforms.h"
#include "vantorcommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <vector>

namespace lexmain {

namespace {
std::vector<int>& fontIds() {
  static std::vector<int> ids;
  return ids;
}

void refuse(const char* text) { lexor::messages().show(QString::fromUtf8(text)); }

// The program folder without a trailing separator (the root folder becomes "").
QString withoutTrailingSeparator(QString folder) {
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

// "InsertCD" as a number, as the old reader took it: leading digits, else 0.
int leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
  while (end < t.size() && t[end].isDigit()) ++end;
  bool ok = false;
  const int v = t.left(end).toInt(&ok);
  return ok ? v : 0;
}
}  // namespace

void registerProgramFont(const QString& relativePath) {
  const int id = QFontDatabase::addApplicationFont(lexor::resolvePath(relativePath));
  if (id < 0) return;
  if (fontIds().empty() && QCoreApplication::instance()) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { removeProgramFonts(); });
  }
  fontIds().push_back(id);
}

void removeProgramFonts() {
  for (int id : fontIds()) QFontDatabase::removeApplicationFont(id);
  fontIds().clear();
}

bool StartProgram() {
  LexorGlobals& g = globals();

  CheckScreenSize();

  const QString folder = QDir::cleanPath(lexor::programFolder());
  // An installed suite keeps each system user's records in a folder of his
  // own; when it cannot be made or written, say where instead of failing later.
  const QString folderProblem = lexor::programFolderProblem();
  if (!folderProblem.isEmpty()) {
    lexor::messages().show(folderProblem, lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return false;
  }
  if (QDir::currentPath() != folder) QDir::setCurrent(folder);
  g.AppPath = withoutTrailingSeparator(folder);

  corvex::vcLoadCorvex2001();
  ktcomm::vcLoadKtcommon();

  if (ktcomm::vcNtOr95() == 2) {
    refuse(kMsgWindows95);
    return false;
  }

  const QString caption = QString::fromUtf8(kInstanceCaption);
  if (lexor::processes().isRunning(caption) || !lexor::processes().registerCaption(caption)) {
    refuse(kMsgSecondInstance);
    return false;
  }

  g.SoundCdMarker = QString::fromUtf8(kSoundCdMarker);

  CheckNews();

  g.ShowGradeEnabled = 0;
  g.NotesUnavailable = 0;

  registerProgramFont(QStringLiteral("font/pron.fon"));

  if (corvex::vcOpenPron("dictlib\\sound2003.idx") == -1) {
    refuse(kMsgSoundIndex);
    return false;
  }

  if (OpenDictionaries() == -1) {
    refuse(kMsgDictionary);
    corvex::vcClosePron();
    CloseDictionaries();
    return false;
  }

  g.AudioReady = corvex::vcIfAudioReady();
  if (g.AudioReady == 0) refuse(kMsgNoSoundCard);

  const std::string marker = lexor::toGbk(g.SoundCdMarker);
  if (corvex::vcIfSoundFileReady(marker, "w0.sd") != 0) {
    g.SoundFilesReady = -1;
  } else {
    g.SoundFilesReady = 0;
    const QString insertCd = lexor::settings().get(QString::fromLatin1(kApp), QStringLiteral("Alluser"),
                                                   QStringLiteral("InsertCD"), QStringLiteral("0"));
    if (leadingNumber(insertCd) == 0) {
      {
        CopySoundForm dialog;
        lexor::dialogs().exec(dialog);
      }
      // The dialog found or copied the sounds without the engine; the engine
      // must look again, or words found on the disc would play silently.
      if (g.SoundFilesReady != 0)
        g.SoundFilesReady = corvex::vcIfSoundFileReady(marker, "w0.sd") != 0 ? -1 : 0;
    }
  }

  g.ReviewNoteBookFlag = 0;
  corvex::vcSetReviewNoteBookFlag(0);

  registerProgramFont(QStringLiteral("font/Qelktprn.ttf"));

  ktcomm::vcInitTts();

  ShellForms& f = forms();
  loadForm(f.blank);
  loadForm(f.face).show();
  return true;
}

}  // namespace lexmain
