#pragma once
// Root libraries: six files of 56-byte root records (a user copy in the user
// folder, the master in ..\bdclib\) and, for types 0 to 3, a root text file.
#include <array>
#include <cstdint>
#include <string>

class QPainter;

namespace corvex {

using RootRecord = std::array<std::uint8_t, 56>;

// Copies the six masters over the user copies; the number copied.
int vcCreateRootDatabase();
// Resets the user copy of one type from its master; 0 (-3 when the copy failed).
int vcClearRootLib(int type);
// Opens the user copy for reading: its record count, or -1. Another type value
// reports the count of the library already open (-1 when none is).
int vcOpenRootLib(int type);
// Next record of the open library: 0, or -2 past the last record (record unchanged).
int vcReadRootLib(int type, int unused, RootRecord& record);
// Ends reading, or ends saving: the saved library replaces the user copy only
// now, and only when every record was written (0, else -3 and the old file stays).
int vcCloseRootLib();
// Starts saving the user copy of one type: 0 or -1. Another type value: 0 when
// a root library is open, -1 otherwise. The user copy is not touched until
// vcCloseRootLib.
int vcOpenRootLibForSaving(int type);
// Appends one record to the library being saved: bytes written (56, or 0).
int vcSaveRootTask(int unused, const RootRecord& record);
// Opens the root text file of type 0 to 3: 1, or -1. Another type value: 1 when
// one is open, -1 otherwise.
int vcOpenRootSea(int type);
void vcCloseRootSea();
// Length of the open root text file divided by 20; -1 when none is open.
int vcGetSeaWordNum();
// Draws "n+1. " and the root text at (offset, length) into the rectangle
// (2, 2)-(width-2, height-2), wrapping at words; the height drawn, -1 when no
// root text file is open.
int vcDispRoot(QPainter& painter, std::int32_t offset, std::int32_t length, int n, int width,
               int height);
// The list line of one root: "#" when learned (date above 0), else a blank,
// then the root text at (offset, length).
std::string vcAddRootList(std::int32_t learnDate, std::int32_t offset, std::int32_t length);

}  // namespace corvex
