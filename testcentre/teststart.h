#pragma once
// The start of the test centre: one copy at a time, the dictionaries of the
// program folder, the user logged in to the main program, the book that user
// chose last, then the main window until its exit button.
#include "testcentre/selftest.h"
#include "testcentre/testtypes.h"

#include <functional>

class QApplication;
class QString;
class QWidget;

namespace lextest {

// Runs one test and its results over the main window.
using RunTest = std::function<void(const TestSetup& setup, QWidget* parent)>;

// The program's exit code: 0, also when it ends with a message at start.
// folderProblem: what went wrong making the per-user program folder, shown
// and the end when not empty. `kind` chooses the choice test's main window or
// one of the main program's self tests on the same user and book.
int LexorTestMain(QApplication& app, RunTest runTest, const QString& folderProblem,
                  SelfTestKind kind = SelfTestKind::Choice);

}  // namespace lextest
