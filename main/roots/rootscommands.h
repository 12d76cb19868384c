#pragma once
#include <QPointer>

namespace lexmain {

class RootForm;

// Registers the roots area's window openers with the shell's area command
// registry, once at start-up: "RootForm" (the root window in the mode the
// main window set in RootFormMode) and "RootReview" (the review-date dialog,
// then the review of the chosen roots).
void registerRootsCommands();

// The open root window, if any.
QPointer<RootForm>& rootFormSlot();
// Opens the root window modeless in RootFormMode; nullptr when it did not load.
RootForm* OpenRootForm();
// The review-date dialog (unseen when AutoReviewAll is -1), then the review
// window (mode 300) or the root window in review mode (400). True when a
// window opened.
bool OpenRootReviewDates();

}  // namespace lexmain
