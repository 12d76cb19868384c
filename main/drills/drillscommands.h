#pragma once

namespace lexmain {

// Registers the drills area's window openers with the shell's area command
// registry, once at start-up: "SpellForm", "ClozeForm", "ShootForm" and
// "TypingForm". The opener of a learning window sets the range (PageFirstPos,
// RangeWordCount, RangeWordsLeft, WordList) after its range dialog, runs the
// command and redraws its page when it returns; writing the tags is its
// business. A scored drill that ends with every word right shows the score
// board before the command returns.
void registerDrillsCommands();

// The openers themselves. Nothing opens for an empty range; the missile
// quiz needs more than 3 words and says so otherwise.
void OpenSpellDrill();
void OpenClozeDrill();
void OpenShootDrill();
void OpenTypingDrill();

inline constexpr char kShootNeedsFour[] = "该陌生程度范围内至少要4个单词才能进行听力训练。";

}  // namespace lexmain
