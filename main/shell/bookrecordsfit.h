#pragma once
// Whether a user's records of a user book (its .tag and .pag in the user
// folder) still belong to the book's words. A user book is shared by every
// user of the program folder: another user may append words to it (the
// notebook's conversion into an existing book) or make it anew (merging,
// subtracting, converting with overwrite). An append keeps the words that
// were there, so their records stay and the new words get empty ones (the
// engine's loader fits both files to the book). Only a book whose words are
// not the ones the records were made for loses its records, and only after
// the learner agreed.
//
// What the records were made for is kept per user in the settings store,
// under <id> + "RecordWords": the number of words and a digest of them
// (vcGetBookWordsDigest) as of the last confirmation of the book. Where it is
// missing (records of an older run) the counts decide: records that hold
// more words or pages than the book were made for other words; fewer are an
// append's.
#include <QString>
#include <cstdint>
#include <optional>

namespace lexmain {

inline constexpr char kMsgBookWordsChanged[] =
    "“%1”这本书的单词已经和您上次学习时不一样了（可能有别的用户重新生成了这本书），"
    "您原来的学习记录已经对不上这些单词。\n\n删除您在这本书上的学习记录（陌生程度和每页的学习情况），从头开始学吗？\n"
    "选“否”则保留原来的记录。";

enum class RecordsFit {
  None,     // no records of the book
  Same,     // made for exactly these words
  Grown,    // made for the book's first words; words were appended since
  Changed,  // made for other words
};

struct WordsStamp {
  int words = 0;
  std::uint64_t digest = 0;
  bool operator==(const WordsStamp&) const = default;
};

struct RecordsEvidence {
  int tagWords = -1;   // words the tag file holds; -1 none; -2 shorter than its header
  int pages = -1;      // pages the page file holds, its trailing record not counted; -1 none
  int bookWords = 0;   // words of the book's index
  std::optional<WordsStamp> stamp;  // what the records were last confirmed for
  // The digest of the book's first stamp->words words now; nullopt when the
  // book has fewer or they cannot be read.
  std::optional<std::uint64_t> digestNow;
};

// The judgement, from the evidence alone.
RecordsFit judgeRecords(const RecordsEvidence& e);

// The stamp's text in the settings store and back ("<words>:<16 hex digits>").
QString stampText(const WordsStamp& s);
std::optional<WordsStamp> parseStamp(const QString& text);

// Reads the evidence of book `id` (words: its index's count) from the user
// folder (current) and the user's settings.
RecordsEvidence gatherRecordsEvidence(const QString& id, int bookWords);

// Confirming user book `id` (title as listed, `bookWords` words): records
// made for other words are deleted when the learner agrees, otherwise kept
// aside untouched (neither shown on the new words nor cut to fit them) until
// the book holds the words they were made for again, when they come back;
// then the stamp names the book's words as they are now. False when records
// made for other words could be neither deleted nor put aside.
bool settleUserBookRecords(const QString& id, const QString& title, int bookWords);

// Removes the records of book `id` kept aside for other words (the learner
// deletes the book's learning records). False when some could not be removed.
bool removeKeptBookRecords(const QString& id);

}  // namespace lexmain
