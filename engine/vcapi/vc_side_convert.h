#pragma once
// Conversion of the learning records of the 98, 2000 and 2001 editions into the
// current layout, copies of old user folders and the renewal of root libraries.
//
// Paths are relative to the current folder unless a folder is given; folder
// arguments end with "\" where noted. Every file written goes through the save
// helper; every old file is read as untrusted (sizes capped, partial records
// dropped).
#include "platform/files.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

// ---- pure transformations over bytes ----------------------------------------------
// 2000 edition word tag -> current word tag (the degree in bits 0 to 2 only).
std::int32_t Convert2000TagValue(std::int32_t old);
// A whole 2000 tag file -> the current tag file: 100 zero header values, then
// one converted tag per old tag after the old 400-byte header.
std::vector<std::uint8_t> convert2000TagBytes(std::span<const std::uint8_t> old);
// 98 edition files -> current files.
std::vector<std::uint8_t> convert98TagBytes(std::span<const std::uint8_t> old);
std::vector<std::uint8_t> convert98PagBytes(std::span<const std::uint8_t> old);
std::vector<std::uint8_t> convert98DayBytes(std::span<const std::uint8_t> old);

// 2001 page words (low 16 bits used).
int vc2001GetPageStatus(std::int32_t word);  // 3 being learned, 2 learned, 1 not learned
int vc2001IsMarkedPage(std::int32_t word);   // 0x2000 when marked, else 0

// What a 2001 book conversion did beyond its result.
struct Convert2001Report {
  int pages = 0;                            // page records written (trailing one not counted)
  int datesApplied = 0;                     // date records that set a learn day
  std::vector<std::int32_t> ignoredPages;   // pages named by date records outside the page file
  bool hadDateFile = false;
};

// 2001 page file (400-byte header, one 32-bit word per page) and date file
// (may be empty) -> current page file: one record per page, then the trailing
// record (stop page 1). A page file of only its header gives just the trailing
// record. Date records naming a page outside the file are ignored and listed
// in report.
std::vector<std::uint8_t> convert2001PagBytes(std::span<const std::uint8_t> pag,
                                              std::span<const std::uint8_t> day,
                                              Convert2001Report* report = nullptr);

// ---- exports ------------------------------------------------------------------------
// Copies every file of source into destination (both ending in "\"), overwriting;
// subfolders are skipped. -1 when source is missing or unreadable; 1 after
// copying; -3 when some file could not be copied (the others are; those left
// behind, and why, go to refused). A listed name is one file name, never a path.
int vcCopyAllFile(std::string_view destination, std::string_view source, lexor::RefusedFiles* refused = nullptr);

// Renewing a root library copies its master copy from bdclib\ of the program
// folder over the current folder's copy and makes the copy writable; a missing
// master copy is skipped.
//
// Mode 0 (2000 edition, current folder): renews root.mdb and flc.mdb, drops the
// records of 0b1, 7b0, 8b0 and 10b0, renames 0b2 to 0b1 and 0b4 to 0b2, and
// converts every tag file. The new records are made in a work folder first; a
// failure leaves every old record as it was.
// Mode 1 (98 edition): renews root.mdb and flc.mdb, converts the tag, page and
// date files from source to destination (folders without the final "\"), then
// in the current folder drops 0b1, 0b2, 6b0, 6b1, 6b2 and renames 0b3 to 0b1 and
// 0b5 to 0b2. Other modes do nothing.
// 0 done; -1 a record could not be read; -3 a record could not be written.
int vcConvertRecordToVantor3(int mode, std::string_view source, std::string_view destination);

// Nonzero flag: tag files 0b2..0b5 become 0b5..0b8, then root.mdb and flc.mdb
// are renewed. 0: the six root libraries are renewed, the records of 7b0 and
// 8b0 dropped and every tag file converted from the 2000 layout. Results as
// vcConvertRecordToVantor3.
int vcConvertRecord(int flag);

// Converts the tags of a 2000 edition in memory.
void vcConvert2000Tag(std::span<std::int32_t> tags);

// Every source\*.tag (.pag, .day) of the 98 edition -> destination\<name>
// (folders without the final "\"). -1 when source holds no such file; -3 when
// some file could not be converted (the others are); else 0.
int vcConvertAll98TagFile(std::string_view source, std::string_view destination);
int vcConvertAll98PagFile(std::string_view source, std::string_view destination);
int vcConvertAll98DayFile(std::string_view source, std::string_view destination);

// The 98 records of one book from the parent folder into the current one; a
// missing tag file is made from the book's index ..\..\bdclib\<id>. 1; 0 when
// the tag file could be neither converted nor made.
int vcConvert98Rec(std::string_view bookId);

// 2001 book records source<id>.tag/.pag/.day -> destination (both ending in
// "\"): the tag file copied, the page file converted with the learn days of
// the date file. 0 done (also without a source page file, when only the tags
// are copied, and without a date file, when no learn days are known); -1 the
// new files cannot be written; -2 a source file is unreadable, or its tag or
// page file too short for its header. Date records naming a page outside the page file are
// ignored and listed in report.
int vcConvert2001BookRecTo2003(std::string_view bookId, std::string_view source,
                               std::string_view destination, Convert2001Report* report = nullptr);

// Copies an upgrade CD (the first mounted medium with upgrade\lexor.exe) into
// an installation folder. 0 copied; 1 no upgrade CD; 2 the folder holds no
// lexor.exe; -3 some file could not be copied.
int vcUpgrade(std::string_view folder);
// The "upgrade" folder (ending in "/") of the first medium folder that holds
// upgrade/lexor.exe, or an empty text.
QString FindUpgradeCdFolder(const QStringList& mediaFolders);
// Copies the files of an upgrade folder and of its bdclib subfolder into an
// installation folder and its bdclib. Results as vcUpgrade.
int upgradeFromFolder(const QString& upgradeFolder, std::string_view folder);
// Adds "\" to a path that does not end with one.
std::string AppendBackslash(std::string_view path);

// Appends the root entries that an index of offsets names in a text file to a
// root text file (.sea), and writes their offsets within it to a new index.
// 0; -1 the index or the text cannot be opened; -2 an offset lies outside the
// text; 2 the new index or the root text file cannot be written.
int vcAppendRvkwordsToSea(std::string_view index, std::string_view text, std::string_view newIndex,
                          std::string_view sea);

}  // namespace corvex
