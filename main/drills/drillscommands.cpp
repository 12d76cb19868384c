/*
 * Registers the drill openers under their command names and runs each drill as a modal dialog.
 * Scored drills go through runScoredDrill(), which shows the score board with ExerciseScore only
 * after a drill that ended with every word right; the typing drill has no board.
 */
#include "main/drills/drillscommands.h"

#include "main/drills/clozeform.h"
#include "main/drills/drillbase.h"
#include "main/drills/shootform.h"
#include "main/drills/spellform.h"
#include "main/drills/typingform.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "platform/services.h"
#include "suitekit/boardform.h"

#include <QApplication>

namespace lexmain {
namespace {

template <class Form>
void runScoredDrill() {
  if (drillRangeCount() <= 0) return;
  bool finished = false;
  {
    Form form(QApplication::activeWindow());
    lexor::dialogs().exec(form);
    finished = form.finishedAllRight();
  }
  if (!finished) return;
  lexkit::BoardForm board(globals().ExerciseScore, QApplication::activeWindow());
  lexor::dialogs().exec(board);
}

}  // namespace

void OpenSpellDrill() { runScoredDrill<SpellForm>(); }

void OpenClozeDrill() { runScoredDrill<ClozeForm>(); }

void OpenShootDrill() {
  if (drillRangeCount() <= 0) return;
  // Ranges of 1 to 3 words get the message instead of the drill.
  if (drillRangeCount() <= 3) {
    lexor::messages().show(QString::fromUtf8(kShootNeedsFour));
    return;
  }
  runScoredDrill<ShootForm>();
}

void OpenTypingDrill() {
  if (drillRangeCount() <= 0) return;
  TypingForm form(QApplication::activeWindow());
  lexor::dialogs().exec(form);
}

void registerDrillsCommands() {
  registerAreaCommand(QStringLiteral("SpellForm"), OpenSpellDrill);
  registerAreaCommand(QStringLiteral("ClozeForm"), OpenClozeDrill);
  registerAreaCommand(QStringLiteral("ShootForm"), OpenShootDrill);
  registerAreaCommand(QStringLiteral("TypingForm"), OpenTypingDrill);
}

}  // namespace lexmain
