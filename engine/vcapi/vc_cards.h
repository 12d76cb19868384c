#pragma once
// Card boxes card0..card7 (shown as boxes 1 to 8), the trash box card8 and the
// card library card.lib, all in the user folder. A box file is a 40-byte
// header (word 1: the current card position) and one 32-bit card id per card;
// a card id is the position in card.lib of the first byte of the card's record.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

constexpr int kCardBoxes = 8;   // card0 .. card7
constexpr int kTrashBox = 8;    // card8

// A new user's nine empty boxes and empty card library; 0, or -3.
int vcCreateCardFile();
// Empties one box (current card position 0); 0, or -3.
int vcCreateACardFile(int box);
// Opens a box: its card count (kept open for vcReadCardFile when above 0);
// -1 when it cannot be opened, -2 when it is shorter than its header.
int vcOpenAndGetCardNum(int box);
// Card ids and current card position of the open box, which is closed; 0 or -2.
int vcReadCardFile(std::vector<std::int32_t>& ids, std::int32_t& currentPos);
void vcCloseCardFile();
// Replaces a box by a header holding currentPos and the ids; 0 or -3.
int vcWriteCardFile(std::span<const std::int32_t> ids, int box, std::int32_t currentPos);
// Adds ids at the end of a box; no ids: 0 at once. 0 or -3.
int vcAppendCardFile(int box, std::span<const std::int32_t> ids);
// Moves cards between boxes as one transaction: moved is appended to box to,
// box from is replaced by fromIds with fromPos as its current position. 0 or -3
// (both boxes as they were).
int vcMoveCards(int to, std::span<const std::int32_t> moved, int from, std::span<const std::int32_t> fromIds,
                std::int32_t fromPos);
// The card window's writes of the box it holds open. `opened` is the box as
// the window last read or wrote it. Under the folder's lock the box is read
// again: a card another program put into it since stays (after the window's
// cards), and one another program took out stays out (and is not moved). The
// box as written goes to `written` when given. 0, or -3 (nothing changed).
int vcWriteOpenedCardFile(int box, std::span<const std::int32_t> opened, std::span<const std::int32_t> ids,
                          std::int32_t currentPos, std::vector<std::int32_t>* written = nullptr);
int vcMoveOpenedCards(int to, std::span<const std::int32_t> moved, int from, std::span<const std::int32_t> opened,
                      std::span<const std::int32_t> fromIds, std::int32_t fromPos,
                      std::vector<std::int32_t>* written = nullptr);
// Copies the record of the word at wordPos of the open book library into
// card.lib and puts its card id into the box; 0, or -3.
int vcDragIntoCardBox(int box, std::int32_t wordPos);
// The same for several words, each card cut after its meaning; 0, or -3.
int vcBatMakeCards(int box, std::span<const std::int32_t> wordPositions);
// Rebuilds card.lib from boxes 0 to 7 with ids renumbered from 1 and empties the
// trash with it; the cards only in the trash disappear. All new files are
// written before any is renamed in: 0, or -3 with every old file unchanged; -1
// (nothing changed) when a box is missing or damaged. The card library is open
// afterwards.
int vcDumpCardTrash();
// Card-library read handle for the card window, the getters and the search.
int vcOpenCardLib();
int vcCloseCardLib();
// Card id of the first card whose record holds text (and a [...] part), -1 when none.
std::int32_t vcFindWordInCardLib(std::string_view text);
// The next such card after the last match, -1 when none.
std::int32_t vcFindNextWordInCardLib(std::string_view text);
// The words of a box's cards, in box order; 0, or -1.
int vcFillCardList(std::vector<std::string>& words, int box);
// 1 when a card of the box has the word (letter case ignored), else 0.
int vcIfWordInCardBox(int box, std::string_view word);

}  // namespace corvex
