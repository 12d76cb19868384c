#pragma once

namespace lexmain {

// Opens the review window over globals().ReviewPages (ReviewPageCount pages,
// 0-based, in review order) of the current book, as the review-date dialog
// hands them over: modeless, captioned "澄心记 2003 - 单词复习 - [<title>]".
// Returns true when the window opened.
bool OpenPageReview();

}  // namespace lexmain
