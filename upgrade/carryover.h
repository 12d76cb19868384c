#pragma once
// What an existing user folder holds besides its record files (a learner's
// subfolders with their files, links, FIFOs), carried into the upgraded
// folder as it is, so that putting that folder in place loses nothing.
#include <QString>

namespace uplift {

// The regular files of the user folder `from`, copied through the save
// helper into `to`, where the upgrade then writes over them. The suite's
// own names (its lock, journals, temporaries) stay behind.
bool copyRecordFiles(const QString& from, const QString& to);

// Everything else in `from` that `to` does not hold under its name: folders
// made again with their content (files linked, or copied where the disk has
// no links), links made again as links (never followed), FIFOs made again.
// Empty when all came over; else the entry that could not (an entry the
// upgrade wrote a file of the same name for, a socket or device, a write
// that failed), as "<name>" relative to `from`.
QString carryTheRest(const QString& from, const QString& to);

}  // namespace uplift
