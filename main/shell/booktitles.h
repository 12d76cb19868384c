#pragma once
// The book classes of the book dialog and the titles of the books shipped in
// each; the catalogue itself is the engine's, shared with the side programs.
#include "engine/bookcatalogue.h"

namespace lexmain {

using corvex::catalogue::kBookClassCount;
using corvex::catalogue::kUserBookClass;
using corvex::catalogue::kRootBookClass;
using corvex::catalogue::kCategoryBookClass;
using corvex::catalogue::kUserBookClassCaption;
using corvex::catalogue::kUserBookPrefix;
using corvex::catalogue::kNoUserBook;
using corvex::catalogue::bookClassCaptions;
using corvex::catalogue::bookTitles;
using corvex::catalogue::bookId;

}  // namespace lexmain
