#pragma once
// Book ids that become parts of file names.
#include <string_view>

namespace corvex::side {

// True for a user book id ("zj" + title).
bool isUserBook(std::string_view bookId);
// A book id is safe in a file name when it passes the name validator as given
// (for a user book, its title after "zj").
bool validBookId(std::string_view bookId);

}  // namespace corvex::side

namespace corvex::side {
// A record id taken from a file name: not empty, no path separators, control
// characters, "." or "..". Old editions allowed longer titles than the name
// validator does, so record ids are only checked for what makes a path unsafe.
bool safeRecordId(std::string_view id);
}  // namespace corvex::side
