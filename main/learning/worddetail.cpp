/*
 * Holds the window-free rules of the detail panel. The layout builders turn section counts into
 * the main pane's order, the enabled tabs and the second pane's sections. concealLayout and
 * concealText then strip what a practice mode hides, from that layout and from the fetched text.
 * bringSectionToFront reorders the layout for a tab click, noteText and noteAction turn the note
 * box into a database action, and sentenceBounds finds the line under a position.
 */
#include "main/learning/worddetail.h"

#include <QStringList>

namespace lexmain {

// Sections 0, 1, 2, 3 and 5 enter the main pane in ascending order when their count is at least 1:
// counts {2,0,5,1,3,0,4} give kinds {0,2,3} with tabs 0, 2 and 3 enabled. secondKinds is {4,6}
// whatever the counts.
DetailLayout wordDetailLayout(const std::array<int, 7>& counts) {
  DetailLayout out;
  for (int i = 0; i < 7; ++i) {
    if (i == 4 || i == 6 || counts[i] < 1) continue;
    out.kinds.push_back(i);
    out.tabEnabled[i] = true;
  }
  out.secondKinds = {4, 6};
  return out;
}

DetailLayout phraseDetailLayout(int meaningCount, int exampleCount) {
  DetailLayout out;
  if (meaningCount > 0) {
    out.kinds.push_back(0);
    out.tabEnabled[0] = true;
  }
  if (exampleCount > 0) {
    out.kinds.push_back(2);
    out.tabEnabled[2] = true;
  }
  return out;
}

// Meaning removes 0, 1, 3 and 5 from the main pane and 6 from the second pane, keeping examples
// and forms: kinds {0,2,3} become {2}.
void concealLayout(DetailLayout& layout, DetailHide hide) {
  if (hide == DetailHide::Nothing) return;
  if (hide == DetailHide::Word) {
    layout = DetailLayout{};
    return;
  }
  // 词义, 英释; 短语 and 词根, whose lines give the word's meaning in phrases
  // ("～ from 缺席,不在") and beside it ("absent 缺席的").
  constexpr int kMeaningSections[] = {0, 1, 3, 5};
  for (int kind : kMeaningSections) {
    std::erase(layout.kinds, kind);
    layout.tabEnabled[static_cast<std::size_t>(kind)] = false;
  }
  std::erase(layout.secondKinds, 6);  // 相关词: synonyms give the sense away
}

// Splitting on '\n' alone works because paneText has already turned "\r\n" into '\n'.
QString concealText(const QString& text, DetailHide hide) {
  if (hide == DetailHide::Nothing) return text;
  if (hide == DetailHide::Word) return {};
  const QString mark = QStringLiteral("【词义】");
  QStringList kept;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (!line.trimmed().startsWith(mark)) kept << line;
  return kept.join(QLatin1Char('\n'));
}

// A swap, not a rotation: bringing 3 forward in {0,2,3} gives {3,2,0}, so the remaining sections
// do not keep their order.
bool bringSectionToFront(std::vector<int>& kinds, int section) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] != section) continue;
    std::swap(kinds[i], kinds[0]);
    return true;
  }
  return false;
}

const std::array<QString, 5>& detailHeadings() {
  static const std::array<QString, 5> headings{
      QStringLiteral("<<<词义>>>"), QStringLiteral("<<<例句>>>"), QStringLiteral("<<<英释>>>"),
      QStringLiteral("<<<词根>>>"), QStringLiteral("<<<短语>>>")};
  return headings;
}

QString noteText(QString boxText) {
  // Typed into the placeholder while the box had the focus, the placeholder
  // would otherwise become part of the note.
  return boxText.remove(QString::fromUtf8(kNotePlaceholder));
}

// Traced: loaded "abc" with a box of "  " gives Delete. A word without a note whose box is blank
// gives None. Any box equal to the loaded note gives None, even when both are empty.
NoteAction noteAction(const QString& boxText, const QString& loadedNote, bool noteMissing) {
  const QString placeholder = QString::fromUtf8(kNotePlaceholder);
  if (boxText == placeholder || boxText == loadedNote) return NoteAction::None;
  const QString trimmed = boxText.trimmed();
  if (noteMissing) {
    if (trimmed.isEmpty() || trimmed == placeholder) return NoteAction::None;
    return NoteAction::Add;
  }
  return trimmed.isEmpty() ? NoteAction::Delete : NoteAction::Edit;
}

// For "ab\ncd" with p 4, the backward scan finds the break at 2 and the forward scan finds none,
// giving {2,5}. When p sits on a break, both scans stop at it and the result is {0,0}. Starting at
// len-1 keeps a clamped p equal to len from reading past the end.
std::pair<int, int> sentenceBounds(const QString& text, int p) {
  const int len = int(text.size());
  p = std::clamp(p, 0, len);
  auto isBreak = [&](int i) { return text[i] == u'\r' || text[i] == u'\n'; };
  int a = 0;
  for (int i = std::min(p, len - 1); i >= 0; --i)
    if (isBreak(i)) {
      a = i;
      break;
    }
  int b = len;
  for (int i = p; i < len; ++i)
    if (isBreak(i)) {
      b = i;
      break;
    }
  return a < b ? std::pair{a, b} : std::pair{0, 0};
}

}  // namespace lexmain
