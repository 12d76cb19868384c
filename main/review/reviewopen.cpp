#include "main/review/reviewopen.h"

namespace lexmain {

// The review window is not built yet: nothing opens.
bool OpenPageReview() { return false; }

}  // namespace lexmain
