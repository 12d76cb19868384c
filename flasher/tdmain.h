#pragma once
// TdMain: the flasher's start procedure and the end of the program.
#include <QString>
#include <QStringList>

namespace tidelex {

class BrowseForm;

// Exit codes of a start that ends before any window is loaded.
enum StartExit {
  kStartedOk = 0,
  kEndSecondCopy = 2,
  kEndNotBesideMain = 3,
  kEndNoUser = 4,
  kEndBookWontOpen = 5,
  kEndDataError = 6,
};

// The start procedure with the program's arguments (without its name). On
// success the word window is shown and owned by the caller's event loop;
// otherwise the exit code of the failed step (its message has been shown).
int StartFlasher(const QStringList& args);
// The warning about hot keys that another program holds, shown once for a
// set of keys: a start that finds the same keys held again stays quiet (the
// set told is kept as "HeldKeysTold"), a start that finds them free forgets
// it, so that the warning comes back when they are taken again.
void tellHeldKeys(const QStringList& held);
// The word window of the run (null before the start or after the end).
BrowseForm* browseForm();

// The normal end (the word window unloads): fonts, sound index, cycle, lists
// and book, work area, settings, hooks, speech, in this order; then the event
// loop ends.
void EndProgram(BrowseForm& form);
// The immediate end after a book that cannot be read: the desktop gets its
// work area and keys back, nothing is saved.
void EndAtOnce(BrowseForm& form);

// The phonetic font registered at start (removed at the end).
void registerPhoneticFont();
void removePhoneticFont();

}  // namespace tidelex
