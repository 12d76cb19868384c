#pragma once
// For the smoke tests: with the environment variable LEXOR_SMOKE_QUIT set, a
// program ends by itself, with exit code 0, shortly after its first window is
// shown, so that it leaves through main() and the leak checker sees its end.
// Any window shown after that (a message on the way out) is left at once.
// Without the variable nothing changes. Programs call it once after creating
// QApplication.
namespace lexor {
void installSmokeQuit();
}
