#include "shellforms.h"

#include "blankform.h"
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

}  // namespace lexmain
