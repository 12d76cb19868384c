#pragma once
// The word-range panel of the games program and the test centre, as a plain
// model: which content (book or notebook), which range of it (the pages due
// by date, or a run of groups), which degrees of unfamiliarity, and the
// shuffled list of word numbers in play (StudyWords) that the games and tests
// read. After every action that ends normally, the first StudyWordCount
// entries of StudyWords hold each word of the range whose degree lies in
// DegreeMin..DegreeMax exactly once.
//
// The model reads learning records only. Engine and selector calls go
// through RangeSources so that tests can stand in for them; messages go
// through the platform's message service.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace lexkit {

// What the panel asks of the engine and of the selector entries.
class RangeSources {
 public:
  virtual ~RangeSources() = default;
  // Engine: tags and index of a content, with the engine's result codes.
  virtual int openTags(const QString& book) = 0;                   // word count, or -1
  virtual int readTags(std::span<std::int32_t> tags) = 0;          // 0, or -2
  virtual int openIndex(const QString& book) = 0;                  // entries, or -1
  virtual int readIndex(std::span<std::int32_t> positions) = 0;    // >= 0, or -2
  virtual void closeIndex() = 0;
  virtual void setNotebookFlag(int flag) = 0;
  // Selector entries (-1 / 1 / a page count when something was chosen).
  virtual int selectBook(int autoRun, QString& book, QString& title) = 0;
  virtual int selectNotebook(QString& book, QString& title) = 0;
  virtual int selectGroupRange(const QString& book, int notebookMode, int& firstWord, int& lastWord) = 0;
  virtual int selectDateRange(const QString& book, int useDefault, std::vector<std::int32_t>& pages) = 0;
};

inline constexpr char kMsgDataUnreadable[] = "数据文件读错误，无法使用";
inline constexpr char kMsgTagsWontOpen[] = "单词标志文件打开错误.";
inline constexpr char kMsgTagsUnreadable[] = "单词标志文件读错误.";
inline constexpr char kMsgPanelIndexWontOpen[] = "本书的索引文件打开错误.";
inline constexpr char kMsgPanelIndexUnreadable[] = "本书的索引文件读错误.";
inline constexpr char kMsgNotebookByDate[] = "笔记本不能按日期学习";
inline constexpr char kMsgDegreeOrder[] = "范围应该从小到大。";
inline constexpr char kMsgNoWordsInDegrees[] = "该陌生程度范围内没有单词，请重新选择陌生程度。";
inline constexpr char kTextDueWords[] = "处于遗忘临界日的和漏复习的单词";
inline constexpr int kGameMinimumWords = 6;

// A number in [0, 1) from the program's random service; the games draw their
// own numbers from the same generator.
double nextUnit();
// Seeds the generator with the seconds of the time of day and shuffles the
// first `count` entries in place (count 0 or 1: unchanged).
void ShuffleIntArray(std::span<std::int32_t> values, int count);
// The same shuffle with the generator as it stands, not seeded again.
void shuffleFirst(std::span<std::int32_t> values, int count);

// The saved start of the flasher's group for a content: "<book>StartWordNo"
// of "BdcSettings" in application "tidelex2003", 0 when absent.
int savedStartWord(const QString& book);
// "GroupPageNum" of the user (default "5") times 7.
int wordsPerGroupOf(const QString& groupPageNum);

class RangePanelModel {
 public:
  RangePanelModel(RangeSources& sources, int wordsPerGroup);

  // Content and its records.
  QString CurBookFile;
  QString CurBookTitle;
  int ReviewNoteBookFlag = 0;
  int WordsPerGroup = 35;
  int BookWordCount = 0;
  std::vector<std::int32_t> BookIndex;
  std::vector<std::int32_t> WordTags;
  // The words in play.
  std::vector<std::int32_t> StudyWords;
  int StudyWordCount = 0;
  // Range and degrees.
  int RangeByGroup = 0;
  int RangeFirstWord = 0;
  int RangeLastWord = -1;
  std::vector<std::int32_t> RangePages;
  int RangePageCount = 0;
  int DegreeMin = 0;
  int DegreeMax = 5;

  // At start: the content is the book the main program saved for this user,
  // taken without the dialog.
  void TakeSavedBook();
  // Each action returns false when the program must end (a content whose
  // records cannot be read; its messages have been shown).
  bool CountDefaultForBook();
  int ReadBookWordIdxAndTag();  // 0, or -1 after its message
  int ReadAllStudyWordsBydate(int nPriorityMin, int nPriorityMax);
  int ReadAllStudyWordsBygroup();
  void SetGroupFromSavedStart();
  // A new choice of the degree boxes: false when it was refused (the model
  // kept its old range, and the boxes must show it again).
  bool DegreeComboChanged(int selectedMin, int selectedMax);
  // The buttons. "changed" says whether the labels need rewriting.
  bool NewBook(bool& changed);
  bool ChooseNotebook(bool& changed);
  bool SelectByDate(bool& changed);
  bool SelectByGroup(bool& changed);

  // The panel's texts.
  QString bookText() const;   // "当前书本：" and the title
  QString rangeText() const;  // 第a组到第b组, or the due-pages text
  QString totalText() const;  // "共 n 词"
  // The too-few-words message of a game, empty when it may start.
  static QString tooFewWordsMessage(int studyWordCount, const QString& gameName);

 private:
  int degreeOf(int word) const;
  RangeSources& m_src;
};

}  // namespace lexkit
