#include "bookrecordsfit.h"

#include "bookchoice.h"
#include "cmlexorcommon.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_pages.h"
#include "engine/vcapi/vc_base_tags.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace lexmain {
namespace {

QString stampKey(const QString& id) { return id + QStringLiteral("RecordWords"); }

// Pages of the page file, from its size: whole records only, the trailing one
// not counted; -1 when there is none (or it is no page file at all).
int pageFilePages(const QString& id) {
  const std::int64_t bytes = lexor::fileSize(lexor::resolvePath(id + QStringLiteral(".pag")));
  if (bytes < static_cast<std::int64_t>(corvex::kPageTagBytes)) return -1;
  return static_cast<int>(bytes / static_cast<std::int64_t>(corvex::kPageTagBytes)) - 1;
}

}  // namespace

RecordsFit judgeRecords(const RecordsEvidence& e) {
  const bool tags = e.tagWords >= 0;
  const bool pages = e.pages >= 0;
  if (!tags && !pages) return RecordsFit::None;
  const int bookPages = corvex::pagesForWords(e.bookWords);
  if (e.stamp) {
    // The words the learner last took the records for: still the book's first
    // words, or not. Records beyond the book (kept by the learner's 否) are
    // the loader's to cut.
    if (!e.digestNow || *e.digestNow != e.stamp->digest) return RecordsFit::Changed;
  } else if ((tags && e.tagWords > e.bookWords) || (pages && e.pages > bookPages)) {
    // An append never takes words away: records of more words than the
    // book has were made for another book of that name.
    return RecordsFit::Changed;
  }
  const bool fewer = (tags && e.tagWords < e.bookWords) || (pages && e.pages < bookPages);
  return fewer ? RecordsFit::Grown : RecordsFit::Same;
}

QString stampText(const WordsStamp& s) {
  return QStringLiteral("%1:%2").arg(s.words).arg(s.digest, 16, 16, QLatin1Char('0'));
}

std::optional<WordsStamp> parseStamp(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char(':'));
  if (parts.size() != 2 || parts[1].size() != 16) return std::nullopt;
  bool wordsOk = false, digestOk = false;
  WordsStamp s;
  s.words = parts[0].toInt(&wordsOk);
  s.digest = parts[1].toULongLong(&digestOk, 16);
  if (!wordsOk || !digestOk || s.words < 0) return std::nullopt;
  return s;
}

RecordsEvidence gatherRecordsEvidence(const QString& id, int bookWords) {
  RecordsEvidence e;
  const std::string book = lexor::toGbk(id);
  e.tagWords = corvex::vcGetBookWordNumFromTagFile(book);
  if (e.tagWords < -1) e.tagWords = -2;
  e.pages = pageFilePages(id);
  e.bookWords = bookWords;
  e.stamp = parseStamp(GetUserSetting(stampKey(id), QString()));
  if (e.stamp) {
    std::uint64_t digest = 0;
    const int r = e.stamp->words <= bookWords ? corvex::vcGetBookWordsDigest(book, e.stamp->words, digest) : -2;
    if (r == 0) e.digestNow = digest;
    // A book that cannot be read now tells nothing about its words.
    if (r == -1) e.stamp.reset();
  }
  return e;
}

bool settleUserBookRecords(const QString& id, const QString& title, int bookWords) {
  const RecordsEvidence e = gatherRecordsEvidence(id, bookWords);
  if (judgeRecords(e) == RecordsFit::Changed &&
      lexor::messages().show(QString::fromUtf8(kMsgBookWordsChanged).arg(title), lexor::MsgButtons::YesNoDefaultNo,
                             lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes &&
      !deleteBookRecords(id)) {
    // Still there: the next confirmation asks again.
    lexor::messages().show(QStringLiteral("学习记录删除失败，原来的学习记录还在。"), lexor::MsgButtons::Ok,
                           lexor::MsgIcon::Warning);
    return false;
  }
  // The records kept (or made from now on) belong to the words as they are.
  std::uint64_t digest = 0;
  if (corvex::vcGetBookWordsDigest(lexor::toGbk(id), bookWords, digest) == 0) {
    const WordsStamp now{bookWords, digest};
    if (e.stamp != now) SaveUserSetting(stampKey(id), stampText(now));
  }
  return true;
}

}  // namespace lexmain
