// The end of the flasher: what runs when the word window unloads.
#include "engine/vcapi/vcapi.h"
#include "common/speech.h"
#include "flasher/browseform.h"
#include "flasher/flasherstate.h"
#include "flasher/hidedform.h"
#include "flasher/tdmain.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace tidelex {

namespace {
int& fontId() {
  static int id = -1;
  return id;
}
}  // namespace

void registerPhoneticFont() {
  if (fontId() >= 0) return;
  fontId() = QFontDatabase::addApplicationFont(lexor::resolvePath(QStringLiteral("font\\Qelktprn.ttf")));
}

void removePhoneticFont() {
  if (fontId() >= 0) QFontDatabase::removeApplicationFont(fontId());
  fontId() = -1;
}

void EndProgram(BrowseForm& form) {
  FlasherState& f = flasher();
  removePhoneticFont();
  corvex::vcClosePron();
  form.unloadWindow();
  f.lists.ClearLists();
  corvex::vcCloseBookLib();
  // DefaultFormx and DefaultFormy hold the place the learner last dragged
  // the floating window to; where the window happens to be now (docked, or
  // moved to keep a long word on the screen, or pushed by the window
  // manager) is no place the learner chose, so it is never stored.
  form.SetWorkAreaToOriginal();
  f.set.StartWordNo = std::max(0, f.lists.StartWordNo);
  SaveSettings(f.set, f.lists.CurBookFile);
  if (form.hided) {
    form.hided->deleteLater();
    form.hided = nullptr;
  }
  corvex::vcInstallFilter(0);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  form.hide();
  ktcomm::vcCloseTts();
  QGuiApplication::restoreOverrideCursor();
  corvex::vcSetMainWnd(0);
  QCoreApplication::exit(0);
}

void EndAtOnce(BrowseForm& form) {
  form.markUnloaded();
  form.unloadWindow();
  form.SetWorkAreaToOriginal();
  corvex::vcInstallFilter(0);
  corvex::vcSetMainWnd(0);
  form.hide();
  QCoreApplication::exit(kEndDataError);
}

}  // namespace tidelex
