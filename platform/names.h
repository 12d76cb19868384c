#pragma once
// Validation of names that become file or section names, and sanitising of text
// written into '$'-separated records.
#include <QString>
#include <string>
#include <string_view>

namespace lexor {

struct NameCheck {
  bool ok = false;
  QString name;   // the trimmed name when ok
  QString error;  // a message for the user when not ok
};

// User names, book titles, notebook names, test titles: trimmed, 1 to 25
// characters, no path separators, wildcards, control characters, "." or "..".
NameCheck validateName(const QString& raw);

// A file name a user types for a file the suite writes (a print file, a
// recording): its name without the extension passes validateName, so that
// it names one file in the chosen folder and nothing above or below it.
NameCheck validateFileName(const QString& raw);

// True when name ends in an extension the suite gives its own files (".lib",
// ".tag", ".pag", ".tes", ...), in any letter case.
bool hasReservedExtension(const QString& name);

// A user book's title: a valid name that does not end in such an extension,
// so that none of the new book's files can be another book's file.
NameCheck validateBookTitle(const QString& raw);

// Replaces '$', '[', ']', '~', '*' and line breaks with blanks so that text can
// never break the record it is written into. Works on GBK bytes and leaves the
// trail bytes of double-byte characters alone.
std::string sanitizeRecordText(std::string_view gbk);

}  // namespace lexor
