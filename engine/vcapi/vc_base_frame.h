#pragma once
// Frame of the engine: loading, flags, small utilities and the functions that
// pass straight through to the common library.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QWindow;

namespace corvex {

// Loads nothing: programs call it first so the library is in place early.
void vcLoadCorvex2001();
// A second name of the same empty entry.
void vcClickSound();

// Flag setters: each stores the flag and returns it.
int vcSetUpperCaseFlag(int flag);       // words drawn in capitals (initially on)
int vcSetGameCutMeanFlag(int flag);     // meanings cut in the matching game
int vcSetReviewNoteBookFlag(int flag);  // book names used as given, not under ..\bdclib\ .
// The notebook flag as last set, so that a dialog that sets it can give it back.
int vcGetReviewNoteBookFlag();
int vcSetBsrUprFlag(int flag);          // browse and flasher words in capitals
int vcShowGrade(int flag);              // a meaning's grade mark drawn in red (initially on)

// Byte-wise comparison with ASCII letters folded to lower case (unsigned bytes):
// below 0, 0 or above 0 as a sorts before, equal to or after b.
int vcStrcmp(std::string_view a, std::string_view b);

// 2 when a file or folder of that name exists, else creates the folder:
// 0 created, 1 failed. Never touches a user-folder enumeration.
int vcMkDir(std::string_view path);

// Nonzero when a top-level window with exactly this caption exists: the
// QWindow's address for one of this process, or 1 for one that another
// program of the suite registered under the caption. 0 when there is none.
std::intptr_t vcFindWindow(std::string_view caption);

// Kept for old callers; has no effect.
void vcDisplayMainDetail(int a, int b);

// Opens the help file lexor.hlp (current folder, else the folder above) in the
// desktop's program. 1 when it was handed over, 0 when there is no help file or
// it could not be opened. Command and data are accepted for the old callers.
int vcHelp(QWindow* window, int command, int data);

// Renames a file (never over an existing one): 0 done, -1 failed.
int vcChangeFileName(std::string_view oldName, std::string_view newName);

// Removes (flag not 0) or restores (flag 0) the window's close button; returns
// the window flags it had before. Null window: 0.
int vcNoClose(QWindow* window, int flag);

// Suspends the calling thread for that many milliseconds, without events.
void vcSleep(int milliseconds);

// Ends a user-folder enumeration.
void vcCloseFindHandle();

// Keeps the window on top, at (0, 0) and 400 x 100 pixels, without activating it.
void vcSetTopMostWnd(QWindow* window);

// The primary screen's size in pixels (0 x 0 without a screen).
void vcGetScreenExtent(int& width, int& height);

// Splits a day number (days since 30 December 1899; day 2 is 1 January 1900)
// into year, month and day of month; returns the day of month. Day numbers
// below 2 lie outside the calendar: -1, and the outputs are left alone.
int vcCountDate(int dayNumber, int& year, int& month, int& day);

// Index of the last ';' at index 1 or later; 0 when there is none; -1 for an empty text.
int vcFindLastConlum(std::string_view text);

// Appends CR LF to text1 unless it ends with LF (or is empty), then text2;
// returns the new length in bytes.
int vcMergeString(std::string& text1, std::string_view text2);

// The part of the path after its last separator ('\' or '/'; the whole path
// when it has none) goes into name; returns its length in characters (a
// double-byte character counts once).
int vcGetUserNameFromPath(std::string_view path, std::string& name);

// 1 when every byte is a digit 0 to 9 (also for an empty text), else 0.
int vcIsAllDigit(std::string_view text);

// Lists the user folders (*.ile) of the current folder: 1 and the first name,
// with its .ile, in name; 0 when there is none (name unchanged).
int vcFindFirstClient(std::string& name);
// The next name of that list: 1 and the name, or 0 at the end.
int vcFindNextClient(std::string& name);

// Starts the dictionary program mivo2001.exe: above 31 when it started, else 2.
int vcStartMivo();

// Pass-throughs to the common library, unchanged.
int vcIfFileExist(std::string_view path);
int vcIsExpress(std::string_view text);
void vcSortUINT(std::span<std::uint32_t> values);
int vcRemoveSameUINT(std::span<std::uint32_t> values);

}  // namespace corvex
