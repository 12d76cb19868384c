#pragma once
// The local news store: numbered messages shipped in the program folder's
// doc/news.txt (GBK text, one message a line: "<number>.<text>^<address>", the
// "^<address>" part optional), and the number of the message the user viewed
// last, kept in the settings store (application "lexor2003", section
// "Alluser", key "MaxViewedMsg", default 0).
#include <QString>
#include <string>
#include <string_view>

namespace ktcomm {

// Opens the store: reads the message file (a missing or unreadable file is an
// empty store). Nonzero when open.
int vcInitQelAdv();
// The number of new messages: the run of messages at the end of the file whose
// numbers are above the last viewed one (those are the ones the news window
// shows as new). `file` receives the message file's path (GBK) when the file
// exists, else it is emptied. 0 when the store is not open or nothing is new.
int vcIfNewMsgExist(std::string& file);
// Records the number of the message viewed last. Nonzero when saved.
int vcSetMaxViewedMsg(int number);
// Closes the store.
void vcEndQelAdv();

// The message number of a line: the decimal number at its start (blanks
// before it skipped), 0 when there is none.
int newsMessageNumber(std::string_view line);
// Where the message file is looked for.
QString newsFilePath();

}  // namespace ktcomm
