/*
 * Registers the review area's commands with the shell registry and opens timed browsing.
 * PartReview picks one road from the shared flags in a fixed priority: notebook review first, then
 * root review, then the date dialog when that command is registered, and the pages due today
 * otherwise. Registration also routes the browse window's page status to the page-learning window.
 */
#include "main/review/reviewcommands.h"

#include "main/learning/learningcommands.h"
#include "main/learning/pageform.h"
#include "main/learning/pagetoolbar.h"
#include "main/review/browseform.h"
#include "main/review/reviewopen.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "platform/services.h"

#include <QApplication>

namespace lexmain {

void OpenBrowsing() {
  // A range count of zero or below opens nothing.
  if (globals().RangeWordCount <= 0) return;
  BrowseForm form(QApplication::activeWindow());
  lexor::dialogs().exec(form);
}

void registerReviewCommands() {
  registerAreaCommand(QStringLiteral("PartReview"), [] {
    const auto& g = globals();
    if (g.ReviewNoteBookFlag != 0) {
      OpenNotebookReview();
    } else if (g.IsRootBook != 0) {
      runAreaCommand(QStringLiteral("RootReview"));
    } else if (hasAreaCommand(QStringLiteral("ReviewDates"))) {
      runAreaCommand(QStringLiteral("ReviewDates"));
    } else {
      OpenDueTodayReview();
    }
  });
  registerAreaCommand(QStringLiteral("IfReviewWrongForm"), [] { AskReviewWrongWords(); });
  registerAreaCommand(QStringLiteral("ReviewWrongWords"), [] { ReviewWrongWordsAtExit(); });
  setFocusReviewOpener([] { OpenFocusReview(); });
  registerAreaCommand(QStringLiteral("BrowseForm"), [] { OpenBrowsing(); });
  // Browsing in book order tells the page-learning window which pages it marked.
  BrowseForm::setPageStatusWriter([](const QString& state, const QString& count) {
    // With no page-learning window the status text is dropped; otherwise it fills status panels 3
    // and 4.
    if (PageForm* page = pageFormSlot()) {
      page->setStatusText(3, state);
      page->setStatusText(4, count);
    }
  });
}

}  // namespace lexmain
