// Print files and the card text file made from cards of the open card library.
#include "engine/print_internal.h"
#include "engine/vcapi/vc_text_get.h"
#include "engine/vcapi/vc_text_print.h"

namespace corvex {
namespace {

std::vector<PrintItem> cardItems(std::span<const std::int32_t> cardIds) {
  std::vector<PrintItem> items;
  items.reserve(cardIds.size());
  for (std::int32_t id : cardIds) {
    PrintItem item;
    vcGetCardEnglishWord(id, item.word);
    vcGetCardExplain(id, item.meaning);
    vcGetCardPron(id, item.pron);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

int vcCreateCardPrintFile(std::string_view path, std::span<const std::int32_t> cardIds, int layout) {
  return writePrintFile(path, cardItems(cardIds), layout);
}

int vcCreateRealCardPrintFileFromCards(std::span<const std::int32_t> cardIds) {
  return writeRealCardFile(cardItems(cardIds));
}

}  // namespace corvex
