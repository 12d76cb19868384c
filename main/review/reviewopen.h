#pragma once
// Openers of the review window. Each sets what the window reads, presets
// FormLoadOk 0 and shows the window only when its load succeeded.
#include <QPointer>

namespace lexmain {

class ReviewForm;

// Opens the review window over globals().ReviewPages (ReviewPageCount pages,
// 0-based, in review order) of the current book, as the review-date dialog
// hands them over: modeless, captioned "澄心记 2003 - 单词复习 - [<title>]".
// Returns true when the window opened.
bool OpenPageReview();

// The review window over the words of the roots in RootList (RootListCount
// entries of RootRecords) with RootReviewMode 300, as the root review-date
// dialog hands them over; captioned as above. Returns true when it opened.
bool OpenRootReview();

// The open review window, if any.
QPointer<ReviewForm>& reviewFormSlot();

// All words of the current notebook, modeless, captioned as above.
bool OpenNotebookReview();
// The pages page learning marked as being learned (ReviewPages already set):
// modeless, with the window's own caption.
bool OpenFocusReview();
// A book without a review-date dialog: the pages due today by the default
// intervals, their reviews recorded in the page tags, then OpenPageReview.
bool OpenDueTodayReview();

// The end of the program: the question, then the review of note12 run modally.
void AskReviewWrongWords();
void ReviewWrongWordsAtExit();

}  // namespace lexmain
