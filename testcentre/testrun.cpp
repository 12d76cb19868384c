#include "testcentre/testrun.h"

#include "platform/services.h"
#include "suitekit/sidekit.h"
#include "testcentre/etestform.h"
#include "testcentre/resultform.h"

#include <utility>

namespace lextest {

void runTestWindows(const TestSetup& setup, QWidget* parent) {
  std::vector<TestQuestion> questions;
  {
    eTestForm test(setup, parent);
    if (!test.loaded()) return;
    lexor::dialogs().exec(test);
    // Abandoned: the test window has closed the book library.
    if (!test.handedIn()) return;
    questions = std::move(test.questions());
  }
  // The book library is still open; the result window closes it.
  ResultForm result(setup, std::move(questions), lexkit::sideState().WordDict, parent);
  lexor::dialogs().exec(result);
}

}  // namespace lextest
