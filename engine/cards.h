#pragma once
// Card records and the card-library read handle, for the card functions and
// for the card getters and drawers that read card texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvex {

constexpr std::size_t kCardBoxHeader = 40;
// A card record, its closing '$' included, is at most this long.
constexpr std::size_t kCardRecordMax = 998;
// Bytes of the book library read for one card.
constexpr std::size_t kCardSourceRead = 1000;

// True while vcOpenCardLib's handle is open.
bool cardLibIsOpen();
// Up to maxLen bytes of card.lib from a card id, through the read handle; empty
// when the handle is closed or the id lies outside the library.
std::string readCardLib(std::int32_t cardId, std::size_t maxLen);

// The card record made from the bytes read at a word's position (they begin
// with the record's leading '$'), without that '$' and ended by '$'.
// Dragged cards keep the comment part; batch cards stop after the meaning.
std::string dragCardRecord(std::string_view source);
std::string batchCardRecord(std::string_view source);

}  // namespace corvex
