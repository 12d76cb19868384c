#include "bookrecordsfit.h"

#include "bookchoice.h"
#include "cmlexorcommon.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_pages.h"
#include "engine/vcapi/vc_base_tags.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QFileInfo>
#include <vector>

namespace lexmain {
namespace {

QString stampKey(const QString& id) { return id + QStringLiteral("RecordWords"); }

// Records the learner kept for other words of the book lie beside its own,
// in slots: "<id>.tag.kept", "<id>.pag.kept", then ".kept2" and on; what they
// were made for under <id> + "KeptWords" (+ the slot's number from 2).
constexpr int kKeptSlots = 16;
constexpr std::uint64_t kMaxRecordBytes = 64ull << 20;
const QString kRecordExts[] = {QStringLiteral(".tag"), QStringLiteral(".pag")};

QString keptSuffix(int slot) {
  return slot == 0 ? QStringLiteral(".kept") : QStringLiteral(".kept%1").arg(slot + 1);
}
QString keptKey(const QString& id, int slot) {
  return id + QStringLiteral("KeptWords") + (slot == 0 ? QString() : QString::number(slot + 1));
}
QString recordPath(const QString& id, const QString& ext, const QString& suffix = {}) {
  return lexor::resolvePath(id + ext + suffix);
}
bool keptSetExists(const QString& id, int slot) {
  for (const QString& ext : kRecordExts)
    if (QFileInfo::exists(recordPath(id, ext, keptSuffix(slot)))) return true;
  return false;
}

// Moves the book's record files from one pair of names to the other: the
// copies are written as one set, then the sources removed as one set. A
// crash between leaves both, never neither. A target whose source is
// missing is removed, so the pair moves whole.
bool moveRecords(const QString& id, const QString& fromSuffix, const QString& toSuffix) {
  std::vector<std::vector<std::uint8_t>> bytes;
  std::vector<lexor::FileReplacement> copies;
  std::vector<QString> gone;
  bytes.reserve(std::size(kRecordExts));
  for (const QString& ext : kRecordExts) {
    const QString from = recordPath(id, ext, fromSuffix), to = recordPath(id, ext, toSuffix);
    if (!QFileInfo::exists(from)) {
      if (QFileInfo::exists(to)) gone.push_back(to);
      continue;
    }
    lexor::ReadResult r = lexor::readFile(from, kMaxRecordBytes);
    if (!r) return false;
    bytes.push_back(std::move(r.data));
    copies.push_back({to, bytes.back()});
    gone.push_back(from);
  }
  if (!copies.empty() && !lexor::replaceFiles(copies)) return false;
  return gone.empty() || lexor::removeTogether(gone);
}

// Puts the book's records aside in a free slot, with what they were made for
// (nothing when that is not known: they then wait for the learner).
bool keepRecordsAside(const QString& id, const std::optional<WordsStamp>& madeFor) {
  for (int slot = 0; slot < kKeptSlots; ++slot) {
    if (keptSetExists(id, slot)) continue;
    if (!moveRecords(id, QString(), keptSuffix(slot))) return false;
    SaveUserSetting(keptKey(id, slot), madeFor ? stampText(*madeFor) : QString());
    return true;
  }
  return false;
}

// A set kept aside whose words are the book's first words again takes the
// place of the book's records; these, made for other words, go aside in
// turn. Records that fit the words as well stay where they are.
void bringBackKeptRecords(const QString& id, int bookWords) {
  const std::string book = lexor::toGbk(id);
  for (int slot = 0; slot < kKeptSlots; ++slot) {
    if (!keptSetExists(id, slot)) continue;
    const std::optional<WordsStamp> madeFor = parseStamp(GetUserSetting(keptKey(id, slot), QString()));
    std::uint64_t digest = 0;
    if (!madeFor || madeFor->words > bookWords || corvex::vcGetBookWordsDigest(book, madeFor->words, digest) != 0 ||
        digest != madeFor->digest)
      continue;
    const RecordsEvidence now = gatherRecordsEvidence(id, bookWords);
    const RecordsFit fit = judgeRecords(now);
    if (fit == RecordsFit::Same || fit == RecordsFit::Grown) return;
    if (fit == RecordsFit::Changed && !keepRecordsAside(id, now.stamp)) return;
    if (!moveRecords(id, keptSuffix(slot), QString())) return;
    SaveUserSetting(stampKey(id), stampText(*madeFor));
    SaveUserSetting(keptKey(id, slot), QString());
    return;
  }
}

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
  bringBackKeptRecords(id, bookWords);
  const RecordsEvidence e = gatherRecordsEvidence(id, bookWords);
  if (judgeRecords(e) == RecordsFit::Changed) {
    // Kept records are not shown on the new words, nor cut to fit them.
    const bool drop = lexor::messages().show(QString::fromUtf8(kMsgBookWordsChanged).arg(title),
                                             lexor::MsgButtons::YesNoDefaultNo,
                                             lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes;
    if (drop ? !deleteBookRecords(id) : !keepRecordsAside(id, e.stamp)) {
      // Still there: the next confirmation asks again.
      lexor::messages().show(drop ? QStringLiteral("学习记录删除失败，原来的学习记录还在。")
                                  : QStringLiteral("原来的学习记录无法另外保存，它们还在原处。"),
                             lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
      return false;
    }
  }
  // The records kept (or made from now on) belong to the words as they are.
  std::uint64_t digest = 0;
  if (corvex::vcGetBookWordsDigest(lexor::toGbk(id), bookWords, digest) == 0) {
    const WordsStamp now{bookWords, digest};
    if (e.stamp != now) SaveUserSetting(stampKey(id), stampText(now));
  }
  return true;
}

bool removeKeptBookRecords(const QString& id) {
  bool ok = true;
  for (int slot = 0; slot < kKeptSlots; ++slot) {
    if (!keptSetExists(id, slot)) continue;
    std::vector<QString> paths;
    for (const QString& ext : kRecordExts) paths.push_back(recordPath(id, ext, keptSuffix(slot)));
    if (lexor::removeTogether(paths))
      SaveUserSetting(keptKey(id, slot), QString());
    else
      ok = false;
  }
  return ok;
}

}  // namespace lexmain
