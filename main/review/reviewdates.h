#pragma once
// Rules of the review-style and review-date dialogs that need no window: the
// interval tables and their settings, the remembered review style, the list
// items that carry their date and page count, and the chosen set with its add
// rules.
#include "engine/reviewcalendar.h"
#include "engine/reviewdatelist.h"
#include "main/shell/lexorglobals.h"

#include <QString>
#include <span>
#include <vector>

namespace lexmain {

// ---- interval tables
inline constexpr std::array<std::int32_t, 8> kReviewDefaultIntervals{0, 1, 4, 10, 30, 60, 100, 0};

// Rebuilds DefaultIntervals, UseDefaultIntervals, UserIntervals and Intervals
// of the shared block from the settings ("DefaultInterval", "UserInterval1"
// to "UserInterval6"), as the review style dialog does at every load.
void LoadIntervalTables(LexorGlobals& g);
// The table in force, as the engine's schedule functions take it.
corvex::ReviewIntervals activeIntervals(const LexorGlobals& g);

// "ReviewStyle": 0 all learned pages, 1 dates chosen by the user, 2 dates
// chosen by the schedule; anything else counts as 2.
int reviewStyleOf(const QString& stored);
QString reviewStyleSetting(int style);  // " 1"

// "第 3 个输入值不合适，应该是小于365大于0的数字。" for box index 2.
QString intervalRangeMessage(int box);
inline constexpr char kIntervalsNotRising[] = "复习的日期间隔应该递增。";

// ---- list items and the chosen set: shared with the side programs' selector
using corvex::reviewcal::AddOutcome;
using corvex::reviewcal::AddTrigger;
using corvex::reviewcal::ChosenDates;
using corvex::reviewcal::DateItem;
using corvex::reviewcal::addDates;
using corvex::reviewcal::chosenTotalText;
using corvex::reviewcal::dateItem;
using corvex::reviewcal::kDateChosenAlready;
using corvex::reviewcal::kSelectFirst;
using corvex::reviewcal::listTotalText;
using corvex::reviewcal::missedItem;

}  // namespace lexmain
