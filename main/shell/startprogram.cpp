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

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QTimer>
#include <future>
#include <utility>
#include <vector>

namespace lexmain {

namespace {
// The program's own faces of font/ (the phonetic ones). No window up to the
// main window uses them, and registering a face holds the font database's
// lock while it is read: start-up only finds the files, and they are
// registered on a thread once the first window after the splash is up
// (registerProgramFontsAhead). Windows opened from there wait for them.
struct ProgramFonts {
  QStringList files;  // found while the program folder is current
  std::future<std::vector<int>> pending;
  std::vector<int> ids;
};

ProgramFonts& programFonts() {
  static ProgramFonts fonts;
  return fonts;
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

// The dictionaries check every record when they open, which takes a while
// for the shipped ones: they open on a thread of their own beside the other
// start-up steps and are waited for before anything that comes after them
// in the start-up order is shown. Every way out of the start-up waits, so
// the thread never outlives it.
class DictionaryOpening {
 public:
  void start() {
    m_result = std::async(std::launch::async, [] { return OpenDictionaries(); });
  }
  // OpenDictionaries' result, once they are open.
  int result() {
    if (m_result.valid()) m_value = m_result.get();
    return m_value;
  }
  // For a refusal before the dictionaries' step: they are closed again.
  void cancel() {
    result();
    CloseDictionaries();
  }
  ~DictionaryOpening() {
    if (m_result.valid()) m_result.wait();
  }

 private:
  std::future<int> m_result;
  int m_value = -1;
};

// The splash picture's ground is painted beside the dictionaries, filling
// the font database on the way, and handed over before the splash is made.
// Its text, in the regular faces, is painted at the hand-over, on this
// thread, which has loaded those faces for the windows by then
// (loadWindowFaces): the thread would load them a second time, and faces
// load one at a time. Every way out of the start-up waits, so the thread
// never outlives it.
class SplashPainting {
 public:
  void start() {
    m_image = std::async(std::launch::async, [] { return splashGround(); });
  }
  void handOver() {
    if (!m_image.valid()) return;
    QImage image = m_image.get();
    paintSplashText(image);
    prepareSplashPicture(std::move(image));
  }
  ~SplashPainting() {
    if (m_image.valid()) m_image.wait();
  }

 private:
  std::future<QImage> m_image;
};

// The main window's tool bar has an extension button whose icon is the
// first image the program reads from a file; finding its reader loads the
// image format plugins. Done here, while the splash picture's thread fills
// the font database, it keeps them off the way from the splash to the main
// window.
void loadImageReaders() {
  (void)QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
}

// The wait cursor shown from the splash to the main window is an animated
// one of the cursor theme: made at the key, it would cost that way several
// milliseconds of reading and of the display's work. Made here, on the
// backdrop's window (made, not shown), it keeps the display busy while the
// splash picture's thread fills the font database, which the next step
// waits for. Qt keeps the cursor it made for every later window.
void makeWaitCursor(QWidget& hidden) {
  hidden.setCursor(Qt::WaitCursor);
  hidden.unsetCursor();
}

// The main window's first layout measures its captions in the application
// font and in the panels' 14-pixel size, Chinese text among them. Loading
// those faces here, before the splash, keeps them off the way from the
// splash to the main window, and the splash picture's text is painted with
// them (each thread loads faces for itself). Nothing is shown differently.
void loadWindowFaces() {
  const QString sample = QStringLiteral("澄心记 Lexor 2003");
  QFont font = QApplication::font();
  (void)QFontMetrics(font).horizontalAdvance(sample);
  font.setPixelSize(14);
  (void)QFontMetrics(font).horizontalAdvance(sample);
}
}  // namespace

void registerProgramFont(const QString& relativePath) {
  // Absolute: the folder current when they are registered is the user's.
  programFonts().files.append(QFileInfo(lexor::resolvePath(relativePath)).absoluteFilePath());
}

void registerProgramFontsAhead() {
  ProgramFonts& fonts = programFonts();
  if (fonts.files.isEmpty() || fonts.pending.valid()) return;
  if (fonts.ids.empty() && QCoreApplication::instance()) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { removeProgramFonts(); });
  }
  fonts.pending = std::async(std::launch::async, [files = std::exchange(fonts.files, {})] {
    std::vector<int> ids;
    for (const QString& file : files) {
      const int id = QFontDatabase::addApplicationFont(file);
      if (id >= 0) ids.push_back(id);
    }
    return ids;
  });
}

void waitForProgramFonts() {
  ProgramFonts& fonts = programFonts();
  if (!fonts.pending.valid()) return;
  const std::vector<int> ids = fonts.pending.get();
  fonts.ids.insert(fonts.ids.end(), ids.begin(), ids.end());
}

void removeProgramFonts() {
  ProgramFonts& fonts = programFonts();
  waitForProgramFonts();
  for (int id : fonts.ids) QFontDatabase::removeApplicationFont(id);
  fonts.ids.clear();
  fonts.files.clear();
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
  // Every relative path from here on is the program folder's: a folder that
  // cannot be entered would have the program work in the one it started in.
  if (QDir::currentPath() != folder && !QDir::setCurrent(folder)) {
    lexor::messages().show(QStringLiteral("程序不能进入文件夹 %1。").arg(folder), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Error);
    return false;
  }
  g.AppPath = withoutTrailingSeparator(folder);

  // The program folder is current from here until the splash: the
  // dictionaries' relative paths stay valid on their thread.
  DictionaryOpening dictionaries;
  dictionaries.start();
  SplashPainting splash;
  splash.start();

  corvex::vcLoadCorvex2001();
  ktcomm::vcLoadKtcommon();

  if (ktcomm::vcNtOr95() == 2) {
    dictionaries.cancel();
    refuse(kMsgWindows95);
    return false;
  }

  const QString caption = QString::fromUtf8(kInstanceCaption);
  if (lexor::processes().isRunning(caption) || !lexor::processes().registerCaption(caption)) {
    dictionaries.cancel();
    refuse(kMsgSecondInstance);
    return false;
  }

  g.SoundCdMarker = QString::fromUtf8(kSoundCdMarker);

  CheckNews();

  g.ShowGradeEnabled = 0;
  g.NotesUnavailable = 0;

  registerProgramFont(QStringLiteral("font/pron.fon"));

  if (corvex::vcOpenPron("dictlib\\sound2003.idx") == -1) {
    dictionaries.cancel();
    refuse(kMsgSoundIndex);
    return false;
  }

  // The steps up to the splash that show nothing run before the wait.
  const int audioReady = corvex::vcIfAudioReady();
  const std::string marker = lexor::toGbk(g.SoundCdMarker);
  const bool soundFilesFound = corvex::vcIfSoundFileReady(marker, "w0.sd") != 0;
  const bool copyOffered =
      !soundFilesFound && leadingNumber(lexor::settings().get(QString::fromLatin1(kApp), QStringLiteral("Alluser"),
                                                               QStringLiteral("InsertCD"), QStringLiteral("0"))) == 0;
  registerProgramFont(QStringLiteral("font/Qelktprn.ttf"));
  // With nothing to show before it, the splash is made (not shown) while the
  // dictionaries finish. Made before the copy dialog, its timer would run
  // out while the user is still in the dialog.
  ShellForms& f = forms();
  if (audioReady != 0 && !copyOffered) {
    // The backdrop's window is made (not shown) here too: making a window
    // takes round trips to the display, off the way to the main window.
    // Neither it nor the image readers wait for the font database.
    BlankForm& blank = loadForm(f.blank);
    (void)blank.winId();
    loadImageReaders();
    makeWaitCursor(blank);
    loadWindowFaces();
    splash.handOver();
    loadForm(f.face);
  }

  if (dictionaries.result() == -1) {
    unloadForm(f.face);
    unloadForm(f.blank);
    refuse(kMsgDictionary);
    corvex::vcClosePron();
    CloseDictionaries();
    return false;
  }

  g.AudioReady = audioReady;
  if (g.AudioReady == 0) refuse(kMsgNoSoundCard);

  if (soundFilesFound) {
    g.SoundFilesReady = -1;
  } else {
    g.SoundFilesReady = 0;
    if (copyOffered) {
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

  // Speech synthesis starts after the first window is up (warmUpSpeech).

  splash.handOver();
  loadForm(f.blank);
  loadForm(f.face).show();
  return true;
}

void warmUpSpeech() {
  // Synthesis starts on first use anyway; starting it while the user looks
  // at the new window keeps that first word from waiting.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { ktcomm::vcInitTts(); });
}

}  // namespace lexmain
