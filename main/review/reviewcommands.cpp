#include "main/review/reviewcommands.h"

#include "main/learning/pagetoolbar.h"
#include "main/review/reviewopen.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"

namespace lexmain {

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
}

}  // namespace lexmain
