/*
 * Opens the root window and the review-date dialog as shell area commands. Both rely on shared
 * globals: RootFormMode picks the window's mode, and in review mode (200) the window reads the
 * RootRecords and RootList that the date dialog filled. Each path that ends without a window
 * releases those globals. The open window is held in a guarded pointer that clears itself once the
 * window deletes itself on close.
 */
#include "main/roots/rootscommands.h"

#include "main/review/reviewopen.h"
#include "main/roots/rootdateform.h"
#include "main/roots/rootform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "platform/services.h"

#include <QApplication>

namespace lexmain {

namespace {
// Dropping both the records and the chosen list keeps a failed or cancelled review from leaving
// stale roots for the next opening.
void releaseRoots() {
  auto& g = globals();
  g.RootRecords.clear();
  g.RootList.clear();
  g.RootListCount = 0;
}
}  // namespace

QPointer<RootForm>& rootFormSlot() {
  static QPointer<RootForm> slot;
  return slot;
}

RootForm* OpenRootForm() {
  auto& g = globals();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  presetFormLoad();
  showBackdrop();
  auto* form = new RootForm;
  QApplication::restoreOverrideCursor();
  // The shell's load flag and the form's own flag must both hold; otherwise the half-built form is
  // deleted here.
  if (!formLoaded() || !form->loaded()) {
    form->close();
    delete form;
    hideBackdrop();
    // Only review mode drops the roots here, because that list came from the date dialog.
    if (g.RootFormMode == 200) releaseRoots();
    return nullptr;
  }
  form->setWindowTitle(form->windowTitle() + QStringLiteral("  [") + g.CurBookTitle + QStringLiteral("]"));
  form->setAttribute(Qt::WA_DeleteOnClose);
  rootFormSlot() = form;
  form->show();
  hideBackdrop();
  return form;
}

bool OpenRootReviewDates() {
  auto& g = globals();
  g.FormLoadOk = 0;
  {
    RootDateForm dates(forms().main);
    if (g.FormLoadOk != 1) return false;
    // With AutoReviewAll at -1 the dialog is placed at x = -200 before it runs.
    if (g.AutoReviewAll == -1) dates.move(-3000 / 15, dates.y());
    lexor::dialogs().exec(dates);
  }
  if (g.ReviewCancelled != 0) return false;
  bool opened = false;
  // Mode 300 goes to the review window. Otherwise only libraries 4 and 5 open the root window, in
  // review mode 200.
  if (g.RootReviewMode == 300) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    opened = OpenRootReview();
    QApplication::restoreOverrideCursor();
  } else if (g.RootLibId == 4 || g.RootLibId == 5) {
    g.RootFormMode = 200;
    opened = OpenRootForm() != nullptr;
  }
  if (!opened) releaseRoots();
  return opened;
}

void registerRootsCommands() {
  registerAreaCommand(QStringLiteral("RootForm"), [] { OpenRootForm(); });
  registerAreaCommand(QStringLiteral("RootReview"), [] { OpenRootReviewDates(); });
}

}  // namespace lexmain
