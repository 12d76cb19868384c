/*
 * Keeps one process-wide set of shell windows, unloads them all, presets and tests FormLoadOk
 * around a window's load, and shows or hides the grey backdrop.
 */
#include "shellforms.h"

#include "blankform.h"
#include "lexorglobals.h"
#include "faceform.h"
#include "mainform.h"
#include "registerform.h"

namespace lexmain {

ShellForms& forms() {
  static ShellForms f;
  return f;
}

void unloadAllForms() {
  ShellForms& f = forms();
  unloadForm(f.registerForm);
  unloadForm(f.face);
  unloadForm(f.main);
  unloadForm(f.blank);
}

void presetFormLoad() { globals().FormLoadOk = 0; }
bool formLoaded() { return globals().FormLoadOk == 1; }

void showBackdrop() { loadForm(forms().blank).showBackdrop(); }

void hideBackdrop() {
  // Unlike showing, hiding never creates the backdrop window.
  if (forms().blank) forms().blank->hide();
}

}  // namespace lexmain
