/*
 * Fills RangePanelModel through RangeSources. A content's tags and index are read first; the word
 * lists are then built from them, either from due pages (7 words each) or from a word range. Only
 * words whose degree lies within the bounds are kept, and the result is shuffled. Each action runs
 * a selector, changes the range fields and rebuilds StudyWords, so BookWordCount and WordTags must
 * already hold the current content's records. The free helpers supply the shuffle, the saved group
 * start and the group size.
 */
#include "suitekit/rangepanel.h"

#include "engine/vcapi/vc_base_tags.h"
#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexkit {

double nextUnit() {
  // With 2^30 steps the result is a multiple of 2^-30 and stays below 1.
  constexpr std::uint32_t kSteps = 1u << 30;
  return double(lexor::rng().below(kSteps)) / double(kSteps);
}

void ShuffleIntArray(std::span<std::int32_t> values, int count) {
  // The seed is the seconds field of the clock's time of day.
  lexor::rng().seed(std::uint32_t(lexor::clock().now().time().second()));
  shuffleFirst(values, count);
}

void shuffleFirst(std::span<std::int32_t> values, int count) {
  count = std::min<int>(count, int(values.size()));
  for (int i = count - 1; i >= 0; --i) {
    // A shuffle from the back: j lies in 0..i, and min keeps a product that rounds up to i+1 in
    // range. Example: i = 4 and a unit of 0.7 give j = int(3.5) = 3.
    const int j = std::min(i, int(nextUnit() * (i + 1)));
    std::swap(values[std::size_t(i)], values[std::size_t(j)]);
  }
}

int savedStartWord(const QString& book) {
  const QString text = lexor::settings().get(QStringLiteral("tidelex2003"), QStringLiteral("BdcSettings"),
                                              book + QStringLiteral("StartWordNo"), QStringLiteral("0"));
  bool ok = false;
  // Text that is not a number gives 0; a negative number is passed on, and SetGroupFromSavedStart
  // resets it.
  const int s = text.trimmed().toInt(&ok);
  return ok ? s : 0;
}

int wordsPerGroupOf(const QString& groupPageNum) {
  bool ok = false;
  const double pages = groupPageNum.trimmed().toDouble(&ok);
  // Pages times 7 words, rounded to nearest with ties to even: "5" gives 35 and "2.5" gives 17.5,
  // which rounds to 18.
  const int words = ok ? int(std::nearbyint(pages * 7)) : 0;
  // A group of no words would make every group number a division by zero.
  return words > 0 ? words : 35;
}

RangePanelModel::RangePanelModel(RangeSources& sources, int wordsPerGroup)
    : WordsPerGroup(wordsPerGroup > 0 ? wordsPerGroup : 35), m_src(sources) {}

int RangePanelModel::degreeOf(int word) const {
  // WordTags has 100 entries before word 0 (it is sized count + 101), so word w's tag is at w +
  // 100. A word outside the tags gets -1, below the degrees 0..5 that the combos offer.
  const std::size_t at = std::size_t(word) + 100;
  if (word < 0 || at >= WordTags.size()) return -1;
  return corvex::vcGetPriority(WordTags[at]);
}

int RangePanelModel::ReadBookWordIdxAndTag() {
  auto& msg = lexor::messages();
  const int count = m_src.openTags(CurBookFile);
  if (count < 0) {
    msg.show(QString::fromUtf8(kMsgTagsWontOpen), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return -1;
  }
  // Room for the 100-entry offset before word 0 and one spare entry after the last word.
  std::vector<std::int32_t> tags(std::size_t(count) + 101, 0);
  if (m_src.readTags(tags) == -2) {
    msg.show(QString::fromUtf8(kMsgTagsUnreadable), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return -1;
  }
  const int n = m_src.openIndex(CurBookFile);
  if (n < 0) {
    msg.show(QString::fromUtf8(kMsgPanelIndexWontOpen), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return -1;
  }
  std::vector<std::int32_t> index(std::size_t(n) + 1, 0);
  // The index holds n positions: entry n stays 0.
  const int read = m_src.readIndex(std::span<std::int32_t>(index.data(), std::size_t(n)));
  // The index is closed whether or not the read failed.
  m_src.closeIndex();
  if (read == -2) {
    msg.show(QString::fromUtf8(kMsgPanelIndexUnreadable), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return -1;
  }
  // Only words that have both a tag and an index entry can be played: a
  // book whose two files disagree in length must not send a game past
  // either of them.
  BookWordCount = std::min(count, n);
  // The arrays are replaced only after every read has succeeded, so a failure keeps the previous
  // content's records.
  WordTags = std::move(tags);
  BookIndex = std::move(index);
  return 0;
}

int RangePanelModel::ReadAllStudyWordsBydate(int nPriorityMin, int nPriorityMax) {
  StudyWords.clear();
  // RangePageCount may be larger than RangePages, so both limits are checked; negative page
  // numbers are skipped.
  for (int i = 0; i < RangePageCount && i < int(RangePages.size()); ++i) {
    const int p = RangePages[std::size_t(i)];
    if (p < 0) continue;
    // Page p covers words 7p..7p+6 (p = 3 gives 21..27), and the book's last page is cut at
    // BookWordCount − 1.
    const int last = std::min(7 * p + 6, BookWordCount - 1);
    for (int w = 7 * p; w <= last; ++w) {
      const int d = degreeOf(w);
      if (d >= nPriorityMin && d <= nPriorityMax) StudyWords.push_back(w);
    }
  }
  StudyWordCount = int(StudyWords.size());
  ShuffleIntArray(StudyWords, StudyWordCount);
  return StudyWordCount;
}

int RangePanelModel::ReadAllStudyWordsBygroup() {
  StudyWords.clear();
  const int last = std::min(RangeLastWord, BookWordCount - 1);
  // A negative first word starts at 0.
  for (int w = std::max(0, RangeFirstWord); w <= last; ++w) {
    const int d = degreeOf(w);
    if (d >= DegreeMin && d <= DegreeMax) StudyWords.push_back(w);
  }
  StudyWordCount = int(StudyWords.size());
  ShuffleIntArray(StudyWords, StudyWordCount);
  return StudyWordCount;
}

void RangePanelModel::SetGroupFromSavedStart() {
  const int s = savedStartWord(CurBookFile);
  RangeFirstWord = s;
  RangeLastWord = s + WordsPerGroup - 1;
  // Example with 35 per group and 100 words: a saved start of 80 gives 80..99, and a start of 150
  // gives 0..99.
  if (s > BookWordCount - 1 || s < 0) RangeFirstWord = 0;
  if (s + WordsPerGroup - 1 > BookWordCount - 1) RangeLastWord = BookWordCount - 1;
}

bool RangePanelModel::CountDefaultForBook() {
  DegreeMin = 0;
  DegreeMax = 5;
  // The degrees are reset before the read, so they stay at 0..5 even when the read fails.
  if (ReadBookWordIdxAndTag() == -1) {
    lexor::messages().show(QString::fromUtf8(kMsgDataUnreadable));
    return false;
  }
  RangeByGroup = 0;
  RangePageCount = m_src.selectDateRange(CurBookFile, -1, RangePages);
  // Due pages are used only for a positive count; 0 or -1 falls back to the group starting at the
  // saved word.
  if (RangePageCount > 0) {
    ReadAllStudyWordsBydate(0, 5);
  } else {
    RangePageCount = 0;
    RangeByGroup = 1;
    SetGroupFromSavedStart();
    ReadAllStudyWordsBygroup();
  }
  return true;
}

bool RangePanelModel::DegreeComboChanged(int selectedMin, int selectedMax) {
  const int oldMin = DegreeMin, oldMax = DegreeMax;
  if (selectedMax < selectedMin) {
    lexor::messages().show(QString::fromUtf8(kMsgDegreeOrder));
    return false;
  }
  // rebuild reads DegreeMin and DegreeMax when called, so it uses the new bounds first and the old
  // ones on the retry.
  auto rebuild = [this] {
    return RangeByGroup == 1 ? ReadAllStudyWordsBygroup() : ReadAllStudyWordsBydate(DegreeMin, DegreeMax);
  };
  DegreeMin = selectedMin;
  DegreeMax = selectedMax;
  if (rebuild() > 0) return true;
  DegreeMin = oldMin;
  DegreeMax = oldMax;
  // This rebuilds the old list, but it is shuffled again, so its order differs from before.
  rebuild();
  lexor::messages().show(QString::fromUtf8(kMsgNoWordsInDegrees));
  return false;
}

void RangePanelModel::TakeSavedBook() {
  ReviewNoteBookFlag = 0;
  m_src.selectBook(-1, CurBookFile, CurBookTitle);
}

bool RangePanelModel::NewBook(bool& changed) {
  changed = false;
  // A result of 0 keeps the content and passes the current flag back to the engine.
  if (m_src.selectBook(0, CurBookFile, CurBookTitle) == 0) {
    m_src.setNotebookFlag(ReviewNoteBookFlag);
    return true;
  }
  ReviewNoteBookFlag = 0;
  m_src.setNotebookFlag(0);
  changed = true;
  return CountDefaultForBook();
}

bool RangePanelModel::ChooseNotebook(bool& changed) {
  changed = false;
  if (m_src.selectNotebook(CurBookFile, CurBookTitle) == 0) return true;
  // -1 marks notebook mode, which SelectByDate refuses.
  ReviewNoteBookFlag = -1;
  m_src.setNotebookFlag(-1);
  changed = true;
  if (ReadBookWordIdxAndTag() == -1) {
    lexor::messages().show(QString::fromUtf8(kMsgDataUnreadable));
    return false;
  }
  RangeByGroup = 1;
  RangePageCount = 0;
  SetGroupFromSavedStart();
  DegreeMin = 0;
  DegreeMax = 5;
  ReadAllStudyWordsBygroup();
  return true;
}

bool RangePanelModel::SelectByDate(bool& changed) {
  changed = false;
  if (ReviewNoteBookFlag == -1) {
    lexor::messages().show(QString::fromUtf8(kMsgNotebookByDate));
    return true;
  }
  // The selector edits a copy, so a result of 0 or less keeps RangePages as it was.
  std::vector<std::int32_t> pages = RangePages;
  const int n = m_src.selectDateRange(CurBookFile, 0, pages);
  if (n <= 0) return true;
  RangePages = std::move(pages);
  // The count is capped at the number of pages actually returned.
  RangePageCount = std::min<int>(n, int(RangePages.size()));
  RangeByGroup = 0;
  changed = true;
  // When the new pages have no word at the current degrees, the degrees widen to 0..5 instead of
  // the choice being refused; refresh() then shows them in the combos.
  if (ReadAllStudyWordsBydate(DegreeMin, DegreeMax) == 0) {
    DegreeMin = 0;
    DegreeMax = 5;
    ReadAllStudyWordsBydate(0, 5);
  }
  return true;
}

bool RangePanelModel::SelectByGroup(bool& changed) {
  changed = false;
  int first = RangeFirstWord, last = RangeLastWord;
  // first and last go in and out of the selector; a result of 0 keeps the range.
  if (m_src.selectGroupRange(CurBookFile, ReviewNoteBookFlag, first, last) == 0) return true;
  RangeFirstWord = first;
  RangeLastWord = last;
  RangeByGroup = 1;
  changed = true;
  ReadAllStudyWordsBygroup();
  return true;
}

QString RangePanelModel::bookText() const { return QStringLiteral("当前书本：") + CurBookTitle; }

QString RangePanelModel::rangeText() const {
  if (RangeByGroup != 1) return QString::fromUtf8(kTextDueWords);
  // Group numbers start at 1: with 35 words per group, words 35..104 show groups 2 to 3.
  return QStringLiteral("第%1组到第%2组")
      .arg(RangeFirstWord / WordsPerGroup + 1)
      .arg(RangeLastWord / WordsPerGroup + 1);
}

QString RangePanelModel::totalText() const { return QStringLiteral("共 %1 词").arg(StudyWordCount); }

QString RangePanelModel::tooFewWordsMessage(int studyWordCount, const QString& gameName) {
  // An empty string means the game may start; fewer than kGameMinimumWords words (6) gets the
  // message.
  if (studyWordCount >= kGameMinimumWords) return {};
  return QStringLiteral("单词太少了，不能玩游戏。至少要有6个单词才能玩") + gameName +
         QStringLiteral("。请改变单词范围再来。");
}

}  // namespace lexkit
