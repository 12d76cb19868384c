/*
 * Turns source entries into book records and writes a book from them. recordPronunciation keeps
 * the entry's phonetic codes only if they fit before the record's ']'. bookWord then fits the
 * meaning into the bytes the word and pronunciation leave free. writeBook joins the formatted
 * records with '$' separators into <id>.lib. It then passes the offset of each record's opening
 * '$' to the engine's index writer, which writes the index file <id>.
 */
#include "data/lib/bookwrite.h"

#include "engine/booklib.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "platform/files.h"

#include <QDir>

namespace databuild {

std::string recordPronunciation(std::string_view sourcePhonetic, std::string_view word, std::string_view synthesiserIpa,
                                PhoneticStats& phon, std::string_view otherCaseIpa) {
  std::string pron = entryCodes(sourcePhonetic, word, synthesiserIpa, phon, otherCaseIpa);
  // '$' word '[' pron ']': the ']' must stand at byte kPronCloseAt at the latest.
  if (1 + word.size() + 1 + pron.size() > kPronCloseAt) pron.clear();
  return pron;
}

BookWord bookWord(const Entry& e, std::string_view synthesiserIpa, TextStats& text, PhoneticStats& phon,
                  std::string_view otherCaseIpa) {
  BookWord w;
  w.word = e.word;
  w.pron = recordPronunciation(e.phonetic, e.word, synthesiserIpa, phon, otherCaseIpa);
  // The 2 covers the brackets around the pronunciation: a 10-byte word with 12 bytes of codes
  // leaves 98-24 = 74 bytes for the meaning. When used reaches 98, the meaning stays empty instead
  // of wrapping the unsigned subtraction.
  const std::size_t used = w.word.size() + w.pron.size() + 2;
  w.meaning = used < kRecordGetterBytes ? bookMeaning(e.translation, kRecordGetterBytes - used, text) : std::string();
  return w;
}

bool writeBook(const QString& folder, std::string_view id, const std::vector<BookWord>& words, QString* error) {
  std::string lib = "$";
  std::vector<std::int32_t> positions;
  positions.reserve(words.size());
  for (const BookWord& w : words) {
    // Each position is the offset of the '$' that opens the record, so the first record gets 0.
    // The '$' appended after each record is the next one's opener, and the last '$' closes the
    // file without a position of its own.
    positions.push_back(static_cast<std::int32_t>(lib.size() - 1));
    lib += corvex::booklib::formatRecord(w.word, w.pron, w.meaning);
    lib += '$';
  }
  const QString base = QDir(folder).filePath(QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size())));
  if (!lexor::saveFile(base + QStringLiteral(".lib"), lib)) {
    if (error) *error = QStringLiteral("cannot write %1.lib").arg(base);
    return false;
  }
  // The index through the engine's own writer, with the name taken as given.
  const int oldFlag = corvex::engine().base.m_reviewNoteBookFlag;
  // The engine's flag is saved, set to 1 for the index write, and restored before the result is
  // looked at, so the engine's state is the same after either outcome.
  corvex::vcSetReviewNoteBookFlag(1);
  const int r = corvex::vcWriteBookIndex(QFile::encodeName(base).toStdString(), positions);
  corvex::vcSetReviewNoteBookFlag(oldFlag);
  if (r != 0) {
    if (error) *error = QStringLiteral("cannot write the index %1").arg(base);
    return false;
  }
  return true;
}

}  // namespace databuild
