#pragma once
// Program-level helpers of the common library: loading, the system kind,
// message pumping, finding a running program by its window caption and
// opening pages in the desktop's browser.
#include <string_view>

namespace ktcomm {

// Loads the library (nothing to do: it is linked); kept so programs can call it first.
void vcLoadKtcommon();
// Kind of operating system: 1. The value 2 (Windows 95, which programs refuse)
// is never given.
int vcNtOr95();

// Runs the events waiting in the event loop, then returns.
void DoEvents();

// A nonzero handle when a program of the suite with that window caption (GBK)
// is running, else 0.
int vcFindWindow(std::string_view caption);

// Opens a web address or a local page (GBK; '\' separators and an optional
// "#place" allowed) in the desktop's browser and returns at once. An address
// starting "www." gets "http://". Nonzero when the desktop took the request.
int vcHttpPage(std::string_view target);

}  // namespace ktcomm
