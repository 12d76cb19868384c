/*
 * Runs the review-by-dates road. The style dialog yields 0, 1 or 2, and RunReviewDates drives the
 * date dialog by that style. The review window opens only when the date dialog loaded and the
 * review was not cancelled.
 */
#include "reviewdatecommands.h"

#include "main/review/reviewopen.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "platform/services.h"
#include "reviewstyleform.h"
#include "selectdateform.h"

#include <QApplication>

namespace lexmain {

bool RunReviewDates(int style) {
  auto& g = globals();
  // Reset so that a 1 left by an earlier window cannot pass the check below.
  g.FormLoadOk = 0;
  {
    SelectDateForm dates(forms().main);
    if (g.FormLoadOk != 1) return false;
    if (style == 0)
      dates.btReviewAll_Click();
    else if (style == 1)
      lexor::dialogs().exec(dates);
    else
      dates.btRecommend_Click();
  }
  // The date dialog is already destroyed here, and ReviewCancelled is what it left in the shared
  // state.
  if (g.ReviewCancelled != 0) return false;
  // The wait cursor covers only the page review's opening and is restored whatever that returns.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool opened = OpenPageReview();
  QApplication::restoreOverrideCursor();
  return opened;
}

bool OpenReviewDates() {
  int style = 2;
  {
    ReviewStyleForm form(forms().main);
    if (lexor::dialogs().exec(form) != QDialog::Accepted) return false;
    style = form.chosenStyle();
  }
  return RunReviewDates(style);
}

void registerReviewDateCommands() {
  registerAreaCommand(QStringLiteral("ReviewDates"), [] { OpenReviewDates(); });
}

}  // namespace lexmain
