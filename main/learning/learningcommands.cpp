#include "learningcommands.h"

#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "pageform.h"
#include "grouppageform.h"
#include "planform.h"
#include "printmodeform.h"
#include "printwordform.h"
#include "platform/services.h"

#include <QApplication>

namespace lexmain {

QPointer<PageForm>& pageFormSlot() {
  static QPointer<PageForm> slot;
  return slot;
}

PageForm* openPageLearning() {
  auto& g = globals();
  g.StudyMode = 1;
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PageForm* form = openLearningWindow(pageFormSlot());
  QApplication::restoreOverrideCursor();
  return form;
}

PageForm* openGroupLearning() {
  auto& g = globals();
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  {
    planForm plan(forms().main);
    lexor::dialogs().exec(plan);
  }
  if (g.GroupFirstPage == -1) return nullptr;
  g.StudyMode = 1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The group is read by the window's load; its pages are marked right after.
  presetFormLoad();
  showBackdrop();
  PageForm& form = loadForm(pageFormSlot());
  PageForm* shown = nullptr;
  if (formLoaded()) {
    form.LearnWholeGroup();
    form.show();
    shown = &form;
  } else {
    unloadForm(pageFormSlot());
  }
  hideBackdrop();
  QApplication::restoreOverrideCursor();
  return shown;
}

void registerLearningCommands() {
  registerAreaCommand(QStringLiteral("NewWords"), [] { openPageLearning(); });
  registerAreaCommand(QStringLiteral("GroupNewWords"), [] { openGroupLearning(); });
  // The book dialog's "设定每组页数": pages per group of the book selected there.
  registerAreaCommand(QStringLiteral("GroupPageForm"), [] {
    GroupPageForm dialog(QApplication::activeModalWidget());
    dialog.setTag(globals().GroupPageBookId);
    lexor::dialogs().exec(dialog);
  });
  // The main window's "打印单词": how to print the whole book (PrintMode),
  // then, for a word list, the file and layout (PrintCancelled, PrintFileName).
  registerAreaCommand(QStringLiteral("PrintModeForm"), [] {
    PrintModeForm dialog(QApplication::activeWindow());
    lexor::dialogs().exec(dialog);
  });
  registerAreaCommand(QStringLiteral("PrintWordForm"), [] {
    PrintWordForm dialog(QApplication::activeWindow());
    dialog.setProperty("Tag", QStringLiteral("Review"));
    lexor::dialogs().exec(dialog);
  });
}

}  // namespace lexmain
