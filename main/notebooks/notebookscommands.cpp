/*
 * Connects three shell area commands to the notebook windows. The notebook command constructs
 * NewNoteForm and runs it modally only if its constructor set FormLoadOk.
 */
#include "main/notebooks/notebookscommands.h"

#include "main/notebooks/newnoteform.h"
#include "main/notebooks/rearrangeforms.h"
#include "main/notebooks/savetonoteform.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "platform/services.h"

namespace lexmain {

void openNotebookWindow() {
  LexorGlobals& g = globals();
  // Cleared first, so 1 can only come from this NewNoteForm's constructor.
  g.FormLoadOk = 0;
  NewNoteForm form(forms().main);
  if (g.FormLoadOk == 0) return;
  lexor::dialogs().exec(form);
}

void registerNotebooksCommands() {
  registerAreaCommand(QStringLiteral("LearnNotebook"), [] { openNotebookWindow(); });
  registerAreaCommand(QStringLiteral("ReArrange"), [] { openRearrange(); });
  registerAreaCommand(QStringLiteral("SaveToNoteForm"), [] { openSaveToNote(); });
}

}  // namespace lexmain
