#pragma once
// What the word-detail panel shows, without a window: which dictionary
// sections go into the main pane and in what order, which tabs work, how a
// tab click reorders them, which note change becomes which database action,
// and which line a double click selects.
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace lexmain {

inline constexpr int kDetailTabs = 9;  // pnDetail(0..8); 7 is not used, 8 never works
inline constexpr int kMaxDetailKinds = 21;

inline constexpr char kNotePlaceholder[] = "当前单词无批注。请点击此处添加批注。";
inline constexpr char kNotesBroken[] = "Windows有问题，批注功能无法使用。最好重新安装Windows.";
inline constexpr char kNoteNotSaved[] = "批注没有保存：批注文件正被别的程序占用，请稍后再改。";
inline constexpr char kNoForms[] = "当前单词没有复数形式，近义词等信息。";

struct DetailLayout {
  std::vector<int> kinds;               // DetailKinds, in the main pane's order
  std::array<bool, kDetailTabs> tabEnabled{};
  std::vector<int> secondKinds;         // sections of the second pane
};

// A word with these section counts (sections 0 to 6): every section with
// text except forms (4) and related words (6), which go to the second pane.
DetailLayout wordDetailLayout(const std::array<int, 7>& counts);
// A phrase: meaning (0) and examples (2) only, nothing in the second pane.
DetailLayout phraseDetailLayout(int meaningCount, int exampleCount);
// Exchanges the section with the front entry; false (and no change) when the
// section is not among the kinds.
bool bringSectionToFront(std::vector<int>& kinds, int section);

// The section headings coloured in the main pane, in the order they are looked for.
const std::array<QString, 5>& detailHeadings();

// What a practice mode keeps off the panel while its answer is not given:
// nothing; the meaning (sections 词义 and 英释, 短语 and 词根, which give it
// in phrases and beside the word, the meaning lines of 例句, the related
// words of the second pane); or the whole word (note, tabs and both panes: the word itself, its
// phonetics, forms, examples and synonyms). Stronger kinds come later.
enum class DetailHide { Nothing, Meaning, Word };

// The layout without what `hide` keeps off (the Word kind empties it).
void concealLayout(DetailLayout& layout, DetailHide hide);
// Pane text without what `hide` keeps off: under Meaning the lines that give
// a meaning (an example's "【词义】" line).
QString concealText(const QString& text, DetailHide hide);

enum class NoteAction { None, Add, Edit, Delete };
// What saving the note box's text does, given the note loaded for the word
// and whether the word had none.
// The note a box holds: its text without the placeholder, wherever typing put it.
QString noteText(QString boxText);
NoteAction noteAction(const QString& boxText, const QString& loadedNote, bool noteMissing);

// The line around position p of text: from the line break before it (kept)
// to the one after it (left out); nullopt-like {0,0} when empty.
std::pair<int, int> sentenceBounds(const QString& text, int p);

}  // namespace lexmain
