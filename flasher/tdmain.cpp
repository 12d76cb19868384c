// The flasher's start procedure: checks, user, command line, book, sound and
// speech, in this order, each failure with its own message.
#include "flasher/tdmain.h"

#include "common/speech.h"
#include "common/system.h"
#include "engine/bookcatalogue.h"
#include "engine/vcapi/vcapi.h"
#include "flasher/browseform.h"
#include "flasher/cmdline.h"
#include "flasher/flasherstate.h"
#include "flasher/hidedform.h"
#include "flasher/kitchooser.h"
#include "flasher/texts.h"
#include "flasher/tipform.h"
#include "platform/codepage.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "suitekit/sidekit.h"
#include "suitekit/singleinstance.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace tidelex {

namespace {
QPointer<BrowseForm>& formSlot() {
  static QPointer<BrowseForm> form;
  return form;
}
KitChooser& kitChooser() {
  static KitChooser chooser;
  return chooser;
}
lexkit::RaiseBeacon*& beacon() {
  static lexkit::RaiseBeacon* b = nullptr;
  return b;
}

// A second start asks the running flasher to come forward. The word window
// comes forward only while it is shown: hidden with Ctrl+F11, it stays hidden.
// The beacon shows this stand-in, which never reaches the screen.
class RaiseTarget final : public QWidget {
 public:
  // Not a child of the word window: a window shown under a hidden parent
  // makes the window manager place the parent anew when it shows again.
  explicit RaiseTarget(BrowseForm& form) : m_form(form) {
    setAttribute(Qt::WA_DontShowOnScreen);
    QObject::connect(&form, &QObject::destroyed, [this] { delete this; });
  }

 protected:
  void showEvent(QShowEvent*) override {
    QTimer::singleShot(0, this, &QWidget::hide);
    if (m_form.isVisible()) {
      m_form.raise();
      m_form.activateWindow();
    }
  }

 private:
  BrowseForm& m_form;
};

QSize screenPixels() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1024, 768);
}

bool sayingWhyNoX11() {
  const QString p = QGuiApplication::platformName();
  return p != QLatin1String("xcb") && p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}
}  // namespace

BrowseForm* browseForm() { return formSlot().data(); }

int StartFlasher(const QStringList& args) {
  FlasherState& f = flasher();
  // A start that ends early leaves nothing behind.
  auto end = [](int code) {
    corvex::vcClosePron();
    corvex::vcCloseBookLib();
    removePhoneticFont();
    return code;
  };
  // 1. One flasher at a time; the running one comes forward.
  if (lexkit::startSingleInstance(lexkit::flasherInstanceRule()) != lexkit::InstanceStart::First) return kEndSecondCopy;
  // 2-3. The common library, then the program folder as the current folder.
  ktcomm::vcLoadKtcommon();
  QString app = QDir::cleanPath(lexor::programFolder());
  while (app.size() > 1 && app.endsWith(QLatin1Char('/'))) app.chop(1);
  f.AppPath = app;
  QDir::setCurrent(app);
  // 4. The phonetic font.
  registerPhoneticFont();
  // 5.
  f.Exiting = 0;
  f.lists.NotebookMode = 0;
  f.SoundCdMarker = QStringLiteral("lexor2003.usr");
  // 6. The system check stays, though it always passes here.
  if (ktcomm::vcNtOr95() == 2) {
    lexor::messages().show(texts::kWin95);
    return end(kEndNotBesideMain);
  }
  // 7.
  if (!lexkit::hasBookFolder(app)) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNotBesideMain));
    return end(kEndNotBesideMain);
  }
  // 8-9. The engine, then the tips unless switched off.
  corvex::vcLoadCorvex2001();
  f.lists.HandOverCount = 0;
  f.TipFromMenu = 0;
  runTipForm();
  // 10-11. Sound.
  f.AudioReady = corvex::vcIfAudioReady();
  if (f.AudioReady == 0) lexor::messages().show(texts::kNoSoundCard);
  f.SoundFilesReady = corvex::vcIfSoundFileReady(lexor::toGbk(f.SoundCdMarker), "w0.sd") != 0 ? -1 : 0;
  // 12-13. The user of the main program.
  const lexkit::SideUser user = lexkit::findSideUser(app);
  f.UserName = user.name;
  f.lists.UserDir = user.dir;
  lexkit::SideState& kit = lexkit::sideState();
  kit.AppPath = app;
  kit.UserName = user.name;
  kit.UserDir = user.dir;
  if (user.dir.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(lexkit::kMsgNoUser));
    return end(kEndNoUser);
  }
  // 14. Words in a group, then the user folder as the current folder.
  const double pages = leadingValue(lexkit::GetUserSetting(QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  f.lists.WordsPerGroup = static_cast<int>(std::nearbyint(pages * 7));
  if (f.lists.WordsPerGroup < 1) f.lists.WordsPerGroup = 35;
  QDir::setCurrent(QDir(app).filePath(user.dir));
  // 15. The command line, or the book the main program saved.
  f.chooser = &kitChooser();
  const CommandLine cl = parseArguments(args);
  if (cl.empty) {
    f.chooser->SelectBook(-1, f.lists.CurBookFile, f.lists.CurBookTitle);
    f.lists.NotebookMode = 0;
  } else {
    f.lists.CurBookFile = cl.book;
    // A book id alone ("tidelex2003 1b0") still names its book in the range tip.
    f.lists.CurBookTitle = cl.title.isEmpty() ? corvex::catalogue::bookTitleOf(cl.book) : cl.title;
    f.lists.HandOverCount = std::max(0, cl.count);
  }
  // 16.
  if (f.lists.CurBookFile.isEmpty() || corvex::vcOpenBookLib(lexor::toGbk(f.lists.CurBookFile)) == -1) {
    lexor::messages().show(texts::kBookWontOpen);
    return end(kEndBookWontOpen);
  }
  // 17.
  f.set = LoadSettings(f.lists.CurBookFile, screenPixels());
  corvex::vcSetBsrUprFlag(f.set.Uppercase);
  f.lists.DegreeMin = 0;
  f.lists.DegreeMax = 5;
  // 18-19.
  if (corvex::vcOpenPron("..\\dictlib\\sound2003.idx") == -1) f.SoundFilesReady = 0;
  ktcomm::vcInitTts();
  // 20. The hidden form with the menu, then the word window.
  auto* form = new BrowseForm;
  form->setAttribute(Qt::WA_DeleteOnClose);
  formSlot() = form;
  form->hided = new HidedForm(*form);
  form->hided->setParent(form, Qt::Window);  // never shown; goes with the window at the latest
  if (!form->load()) {
    EndAtOnce(*form);
    delete form;
    return end(kEndDataError);
  }
  form->show();
  if (form->effectivePosition() != 2 || lexor::desktop().canDock()) {
    lexor::desktop().setSkipTaskbar(static_cast<std::uintptr_t>(form->winId()));
    form->SetFormTopmost(f.set.Topmost);
  }
  beacon() = new lexkit::RaiseBeacon(*new RaiseTarget(*form), texts::kCaption);
  // The main program looks for the flasher by its window caption.
  lexor::processes().registerCaption(texts::kCaption);
  beacon()->setParent(form);
  if (!lexor::desktop().canDock() && sayingWhyNoX11()) lexor::messages().show(lexor::desktop().reason());
  tellHeldKeys(form->heldKeys);
  return kStartedOk;
}

void tellHeldKeys(const QStringList& held) {
  const QString keys = held.join(QStringLiteral("、"));
  const QString key = QStringLiteral("HeldKeysTold");
  if (lexor::settings().get(texts::kApp, texts::kSection, key) == keys) return;
  lexor::settings().set(texts::kApp, texts::kSection, key, keys);
  if (!held.isEmpty()) lexor::messages().show(texts::kKeysHeld + keys);
}

}  // namespace tidelex
