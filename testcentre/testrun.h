#pragma once
// One test over the main window: the test pages, then, when the test is
// handed in, its results.
#include "testcentre/testtypes.h"

class QWidget;

namespace lextest {
void runTestWindows(const TestSetup& setup, QWidget* parent);
}
