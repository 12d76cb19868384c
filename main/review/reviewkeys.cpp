/*
 * Turns a virtual-key code plus a snapshot of the review window's state into one action, without
 * touching any widget. ReviewForm::FormKeyDown fills the ReviewKeyState, carries out the action
 * and returns its consumed flag. nextDetailTab picks the next usable detail tab in a cycle, and
 * recallDisabledKeys lists the toolbar keys that recall turns off.
 */
#include "main/review/reviewkeys.h"

namespace lexmain {

// Paging codes at the first or last page still report consumed, with nothing to do. Row moves
// wrap: with lastRow 4, moving on from row 4 gives row 0, and moving back from row 0 gives row 4.
// Codes 48 to 53 set degree vk - 48, so 51 sets 3.
ReviewKeyAction reviewKeyAction(int vk, const ReviewKeyState& s) {
  ReviewKeyAction a;
  const bool rows = s.lastRow >= 0;
  switch (vk) {
    case 33:
      a.consumed = true;
      if (s.curPage > 0) a = {ReviewKeyAction::ShowPage, s.curPage - 1, false, true};
      break;
    case 34:
      a.consumed = true;
      if (s.curPage < s.maxPage) a = {ReviewKeyAction::ShowPage, s.curPage + 1, false, true};
      break;
    case 35:
      a = {ReviewKeyAction::ShowPage, s.maxPage, false, true};
      break;
    case 36:
      a = {ReviewKeyAction::ShowPage, 0, false, true};
      break;
    case 37:
    case 39: {
      a.consumed = true;
      if (!rows) break;
      int row = s.curRow + (vk == 37 ? -1 : 1);
      if (row < 0) row = s.lastRow;
      if (row > s.lastRow) row = 0;
      a = {ReviewKeyAction::MoveRow, row, s.recall, true};
      break;
    }
    case 38:
      a = {ReviewKeyAction::Raise, s.curRow, false, true};
      break;
    case 40:
      a = {ReviewKeyAction::Lower, s.curRow, false, true};
      break;
    case 46:
      if (s.canMark && rows) a.kind = ReviewKeyAction::Mark;
      break;
    case 13:
      if (rows) a = {ReviewKeyAction::Speak, s.curRow, false, false};
      break;
    case 32: {
      const int tab = nextDetailTab(s.detailKind, s.tabUsable);
      if (tab >= 0) a = {ReviewKeyAction::DetailTab, tab, false, false};
      break;
    }
    default:
      if (vk >= 48 && vk <= 53) a = {ReviewKeyAction::SetDegree, vk - 48, false, false};
      break;
  }
  return a;
}

// Searches the tabs after kind up to 5, then from 0 up to kind. With only tabs 1 and 5 usable,
// kind 4 gives 5 and kind 5 gives 1. Tabs 6 to 8 are never chosen, and -1 means no tab is usable.
int nextDetailTab(int kind, const std::array<bool, 9>& usable) {
  for (int k = kind + 1; k <= 5; ++k)
    if (k >= 0 && usable[static_cast<std::size_t>(k)]) return k;
  for (int k = 0; k < kind && k <= 5; ++k)
    if (usable[static_cast<std::size_t>(k)]) return k;
  return -1;
}

const QStringList& recallDisabledKeys() {
  static const QStringList keys{QStringLiteral("Contrast"), QStringLiteral("Spell"),  QStringLiteral("Browse"),
                                QStringLiteral("ReSort"),   QStringLiteral("Cloze"),  QStringLiteral("Listen"),
                                QStringLiteral("Others"),   QStringLiteral("Range"),
                                // The edit dialog would show the meaning being recalled.
                                QStringLiteral("ModifyWord")};
  return keys;
}

}  // namespace lexmain
