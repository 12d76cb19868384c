#pragma once
// Notebooks note0..note11 (named by the user), note12 (wrong words) and note50
// (evaluation), stored like books in the user folder: library note<n>.lib,
// index note<n> and word tags note<n>.tag. Functions that the user sees fail
// return their code together with the message the caller shows.
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ktcomm {
class DictObject;
class ExpDictObject;
}

namespace corvex {

// A message for the user: the engine shows no window, the caller shows it
// through the message service (plain box, OK button, no icon).
struct VcMessage {
  QString text;
  QString title;
  bool operator==(const VcMessage&) const = default;
};

// A result with the messages that go with it, in the order they arose.
struct VcReport {
  int result = 0;
  std::vector<VcMessage> messages;
  QStringList texts() const;
};

// Empty libraries note0.lib .. note12.lib ("$"); 0, or -3.
int vcCreateNoteBook();
// The same for each of them that is missing, as a new user gets it; notebooks
// that exist are left alone. 0, or -3.
int vcCreateMissingNoteBooks();
// The current notebook: index path = name, library = name + ".lib"; 0.
int vcSetCurNoteBook(std::string_view name);
// Appends a word with the dictionary's pronunciation and the meaning's first
// line to the current notebook; 0 or -1.
VcReport vcAppendNoteBook(ktcomm::DictObject& dict, std::string_view word, std::string_view meaning);
// Appends many words as vcAppendNoteBook does, in one save of the notebook
// (one word at a time rewrites the whole notebook per word); 0 or -1, and
// on -1 none of them is added. progress, when given, hears how many words
// have been looked up in the dictionary, now and then.
struct NoteWord {
  std::string word;
  std::string meaning;
};
VcReport vcAppendNoteBookWords(ktcomm::DictObject& dict, std::span<const NoteWord> words,
                               const std::function<void(int)>& progress = {});
// Appends a word with the given pronunciation to the notebook at path; 0 or -1.
VcReport vcFullAppendNotebook(std::string_view path, std::string_view word, std::string_view meaning,
                              std::string_view pron);
// Whose text file an import reads: a user's word list may be UTF-8 or GBK and is
// converted once on reading; the suite's own transfer files are GBK.
enum class TextSource { UserFile, Gbk };
// Lines of a text file an import could not take, by why.
struct LinesNotTaken {
  int notEnglish = 0;  // text where a word was due that is no English word or phrase (blank lines aside)
  int noMeaning = 0;   // a word followed by another word, whose meaning no library or dictionary has
};
// What an import may use beyond the word dictionary: the phrase dictionary
// for meanings of phrases, and where to count the lines it could not take.
struct ImportAids {
  ktcomm::ExpDictObject* phrases = nullptr;
  LinesNotTaken* notTaken = nullptr;
};
// Replaces the current notebook with the words of a two-line text file (word
// line, meaning line); the number of words, or -1. The meaning library
// (vcOpenMeanLib), the word dictionary and the phrase dictionary supply
// missing meanings.
VcReport vcConvertFileToNoteBook(ktcomm::DictObject& dict, std::string_view textPath,
                                 TextSource source = TextSource::UserFile, const ImportAids& aids = {});
// Appends the words of such a file; the number added, or -1.
VcReport vcAppendFileToNoteBook(ktcomm::DictObject& dict, std::string_view textPath,
                                TextSource source = TextSource::UserFile, const ImportAids& aids = {});
// count blank tags after the current notebook's tags (a missing tag file is
// made with its zero header); 0, or -1.
int vcAppendBlankNoteTags(int count);
int vcFullAppendBlankNoteTags(std::string_view path, int count);
// Empties the current notebook as one transaction: an empty index, library
// "$", a tag file of only its header (each what a missing file reads as);
// 0, or -3 (nothing changed: a file could not be written or another program
// holds the user folder).
int vcDeleteNoteBook();
// Appends notebook source to dest; deleteSource empties source in the same
// transaction (it is then the current notebook); 0 or -1.
VcReport vcMergeNoteBook(int deleteSource, std::string_view source, std::string_view dest);
// Copies tags, library and index of source over dest, all three replaced
// together (a file the source lacks is given as empty); 0, or -3 with dest as
// it was.
int vcCopyNoteBook(std::string_view source, std::string_view dest);
// Rebuilds notebook n without the words whose flag is non-zero. The notebook
// is the open book library; positions and flags hold one element per word,
// tags the whole tag array with its 100-word header. The book library is
// closed afterwards. 0, or -1.
int vcDeleteNoteBookWords(int n, std::span<const std::int32_t> positions,
                          std::span<const std::int32_t> tags, std::span<const std::int32_t> flags);
// Makes notebook n a copy of the whole book (shipped or user book id); the
// number of words, 0 on failure. The notebook becomes current.
int vcConvertBookToNote(std::string_view book, int n);
// Fits index and library of notebook n to its tag file after an interrupted
// append; 0, or -1 (a file missing), -3 (not written).
int vcRestoreNoteBook(int n);
// Rebuilds the index of notebook n from its library and fits the tag file; 0 or -1.
int vcRecoverNoteBook(int n);
// 1 when notebook n holds the word (letter case ignored), else 0.
int vcIfWordInNotebook(int n, std::string_view word);
// Index length / 4; 0 when the file is missing.
int vcTmpGetNoteBookWordNum(std::string_view indexPath);
// The notebook priority: bits 24-31 of a word tag.
int vcGetNoteWordPriority(std::int32_t tag);
void vcSetNoteWordPriority(std::int32_t& tag, int value);
// The number of the first word line (every second line from line 1) holding a
// byte of 0x80 or above; 0 when none; -1 when the file is missing.
int vcCheckFileFormat(std::string_view path);
// The same over every line of a file of words only.
int vcCheckFileFormatNoMean(std::string_view path);
// Appends count different words of the meaning library ..\dictlib\wm20000.idx,
// drawn at random, to note50 (at most as many as the library holds); the
// number of records of the meaning library, or -1.
VcReport vcGenNote50ForEvaluate(int count);
// The whole file notebook.idx of the current folder; 0, -1 missing, -2 short.
int vcReadNoteBookIndex(std::vector<std::uint8_t>& buffer);

}  // namespace corvex
