#pragma once
// The book dialog's logic without a window: the user books of the shared book
// folder, the restore of a user's saved choice, the files of a user book, and
// the checks of a new book made from two others.
#include <QString>
#include <QStringList>

namespace lexmain {

inline constexpr char kBookHasWords[] = "本书有";
inline constexpr char kBookNotInstalled[] = "本书没有安装，没有单词";
inline constexpr char kMsgNoWordsToLearn[] = "没有单词，不能学习。请选其他的书。";
inline constexpr char kMsgMustChooseBook[] = "您必须选择一本书.";
inline constexpr char kMsgNoBook1[] = "您还没有指定第一本书。";
inline constexpr char kMsgNoBook2[] = "您还没有指定第二本书。";
inline constexpr char kMsgSameBooks[] = "第一本书不能和第二本书一样。";
inline constexpr char kMsgNoNewName[] = "您还没有输入新书的名字。";
inline constexpr char kMsgNewNameIsInput[] = "新书不能和书本1或书本2同名，请换一个名字。";
inline constexpr char kMsgBookExists[] = "已有一本书和您要生成的新书名字一样。覆盖原有的那本书吗？";
inline constexpr char kMsgBookOpenError[] = "文件打开错误，无法生成新书";
inline constexpr char kMsgNewBookEmpty[] = "新书中没有词汇，无法生成。";
inline constexpr char kMsgNewBookDone[] = "新书已经生成。您在“您自己添加的书本”中可以找到它。";
inline constexpr char kMsgCannotAddBook[] =
    "   不能直接新建一本书,只能将笔记本转换成书. 所以,您应该先往笔记本中添加单词,然后再将该笔记本转换成书.";
inline constexpr char kMsgPointless[] = "没有单词，此操作无意义";
inline constexpr char kMsgRecoverFailed[] = "学习记录删除失败。可能这本书本来您就一点也没学过。";
inline constexpr char kMsgPresetAsk[] = "注意，所有原有的陌生程度值都会消失，继续吗？";
inline constexpr char kMsgPresetFailed[] = "陌生程度设置失败。";
inline constexpr char kMsgPresetDone[] = "陌生程度设置成功。";

// Titles of the user books in `bookFolder`: index files "zj*" whose name does
// not end in an extension of the suite's own files, without their "zj",
// sorted by name.
QStringList listUserBookTitles(const QString& bookFolder);

// A user's saved choice: "BookClassIdx", "BookIdx" and "CurBookIdxName".
struct SavedChoice {
  int classIdx = 1;
  int bookIdx = 0;
  QString id;
};
struct ChoicePos {
  int classIdx = 0;
  int bookIdx = 0;
  bool operator==(const ChoicePos&) const = default;
};
// Where the saved book stands now. The id decides while its book is still
// listed, so a user book added before it never changes the current book; the
// positions (each falling back to 0 when out of range) only when it is gone.
ChoicePos restoreChoice(const SavedChoice& saved, const QStringList& userTitles);

// The number of entries the book list shows for a class ("空" counts).
int bookListSize(int classIdx, const QStringList& userTitles);

// Deletes user book zj<title>: its index and library in `bookFolder`, and in
// `userFolder` its tag and page files and its own test-task files (12 digits,
// zj<title>, 3 digits, ".tes"), never those of a book whose title merely
// contains this one. Missing files are ignored. All go as one transaction
// (a crash leaves the whole book or none of it); false when they did not go.
bool deleteUserBookFiles(const QString& bookFolder, const QString& userFolder, const QString& title);

// Deletes the learning records of book `id` in the current (user) folder, its
// tag and page files, as one transaction; false when they did not go.
bool deleteBookRecords(const QString& id);

// The refusal of the new-book command, or empty when the books and the name
// may be used; `name` receives the trimmed, validated name.
// A user book never takes the title of a shipped book: the main window names
// the current book by its title only.
inline constexpr char kMsgShippedTitle[] = "这是软件自带的书的名字，请换一个书名。";
bool isShippedBookTitle(const QString& title);
QString newBookRefusal(const QString& id1, const QString& id2, const QString& typedName, QString* name);

// True when a file that the new user book zj<title> would write exists in
// `bookFolder` (its index or its library), in any letter case.
bool userBookExists(const QString& bookFolder, const QString& title);

// Runs the merge (or the subtraction) of ..\bdclib\<id1> and <id2> into
// zj<name>; the user folder must be current, and is current again afterwards.
// The message for the user, and whether the book was made.
struct NewBookOutcome {
  bool made = false;
  QStringList messages;
};
NewBookOutcome makeUserBook(const QString& id1, const QString& id2, const QString& name, bool subtract);

}  // namespace lexmain
