#pragma once
// The program's windows that exist once at a time, as "loaded" forms: load
// creates the window when it is not there, unload hides it and deletes it
// once control is back in the event loop (a form may unload itself from its
// own handler).
#include "blankform.h"
#include "faceform.h"
#include "mainform.h"
#include "registerform.h"
#include "startprogram.h"

#include <QPointer>
#include <QWidget>

namespace lexmain {

struct ShellForms {
  QPointer<BlankForm> blank;
  QPointer<FaceForm> face;
  QPointer<RegisterForm> registerForm;
  QPointer<MainForm> main;
};

ShellForms& forms();

template <typename T>
T& loadForm(QPointer<T>& slot) {
  if (!slot) slot = new T;
  return *slot;
}

template <typename T>
void unloadForm(QPointer<T>& slot) {
  if (!slot) return;
  T* form = slot.data();
  slot = nullptr;
  form->hide();
  form->deleteLater();
}

// Unloads every window (tests, the end of the program).
void unloadAllForms();

// The hand-over of a learning window: FormLoadOk is preset to 0, the window
// is loaded (its constructor is its load, which reads its inputs from
// globals() and sets FormLoadOk to 1 when its data loaded) behind the grey
// backdrop, and shown without waiting only then; otherwise it is unloaded
// again at once. The window, or nullptr when its load failed.
void presetFormLoad();
bool formLoaded();
void showBackdrop();
void hideBackdrop();

template <typename T>
T* openLearningWindow(QPointer<T>& slot) {
  waitForProgramFonts();
  presetFormLoad();
  showBackdrop();
  T& window = loadForm(slot);
  if (!formLoaded()) {
    unloadForm(slot);
    hideBackdrop();
    return nullptr;
  }
  window.show();
  hideBackdrop();
  return &window;
}

}  // namespace lexmain
