#pragma once
#include <QPointer>

namespace lexmain {

class PageForm;

// Registers the main window's page-learning commands ("NewWords",
// "GroupNewWords") with the shell.
void registerLearningCommands();
// The page-learning window while it is loaded.
QPointer<PageForm>& pageFormSlot();
// Free first learning of the whole book: the page-learning window, shown
// when its load succeeded.
PageForm* openPageLearning();
// First learning group by group: the study plan, then the page-learning
// window on the chosen groups, whose pages not learned become being learned.
PageForm* openGroupLearning();

}  // namespace lexmain
