#pragma once
// The program's windows that exist once at a time, as "loaded" forms: load
// creates the window when it is not there, unload hides it and deletes it
// once control is back in the event loop (a form may unload itself from its
// own handler).
#include "blankform.h"
#include "faceform.h"
#include "mainform.h"
#include "registerform.h"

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

}  // namespace lexmain
