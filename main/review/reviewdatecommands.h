#pragma once
// The road into a review by dates: "ReviewDates" opens the review style
// dialog, runs the review-date dialog as the style says (unseen for all pages
// and for the schedule's choice, shown for the learner's own dates), and
// opens the review window only on pages whose review was recorded and saved.

namespace lexmain {

// Runs the review-date dialog for a style (0 all, 1 own dates, 2 schedule).
// True when the review window opened.
bool RunReviewDates(int style);
// The whole road from the style dialog; true when the review window opened.
bool OpenReviewDates();
void registerReviewDateCommands();

}  // namespace lexmain
