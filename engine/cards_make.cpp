// Making cards from the open book library, and reading the words of a box.
#include "engine/booklib.h"
#include "engine/cards.h"
#include "engine/collections_files.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_cards.h"

namespace corvex {

namespace {

QString boxPath(int box) { return coll::pathOf(QStringLiteral("card%1").arg(box)); }
QString libPath() { return coll::pathOf(QStringLiteral("card.lib")); }

// The read handle keeps the file it opened; after card.lib was replaced it
// must be opened again to see the new cards.
void refreshReadHandle() {
  if (!cardLibIsOpen()) return;
  const std::int64_t searchPos = engine().collections.cards.searchPos;
  vcOpenCardLib();
  engine().collections.cards.searchPos = searchPos;
}

std::optional<std::vector<std::int32_t>> boxIds(int box) {
  if (box < 0 || box > kTrashBox) return std::nullopt;
  auto bytes = coll::readAll(boxPath(box));
  if (!bytes || bytes->size() < kCardBoxHeader) return std::nullopt;
  return coll::i32Values(std::span<const std::uint8_t>(*bytes).subspan(kCardBoxHeader));
}

std::string cardWord(std::int32_t id) { return booklib::getterWord(readCardLib(id, booklib::kWordSpan)); }

// Makes one card per word position into card.lib and the box, both replaced
// together; 0, or -3 with both unchanged.
int makeCards(int box, std::span<const std::int32_t> positions, bool batch) {
  if (box < 0 || box > kTrashBox) return -3;
  // From the read of card.lib to the commit: cards another program makes
  // meanwhile (into this box or another) would be lost, and its boxes would
  // point into a library that no longer holds their cards.
  const lexor::FolderLock lock = coll::lockFolderOf(libPath());
  if (!lock.locked()) return -3;
  auto lib = coll::readAll(libPath());
  auto boxBytes = coll::readAll(boxPath(box));
  if (!lib || !boxBytes) return -3;
  for (std::int32_t position : positions) {
    auto source = booklib::readBytes(position, kCardSourceRead);
    if (!source || source->empty()) return -3;
    const std::string record = batch ? batchCardRecord(*source) : dragCardRecord(*source);
    lexor::RecordWriter id;
    id.i32(static_cast<std::int32_t>(lib->size()));
    boxBytes->insert(boxBytes->end(), id.data().begin(), id.data().end());
    lib->insert(lib->end(), record.begin(), record.end());
  }
  coll::ReplaceSet set;
  set.add(libPath(), std::move(*lib));
  set.add(boxPath(box), std::move(*boxBytes));
  const bool ok = set.commit();
  refreshReadHandle();
  return ok ? 0 : -3;
}

}  // namespace

int vcDragIntoCardBox(int box, std::int32_t wordPos) {
  const std::int32_t one[] = {wordPos};
  return makeCards(box, one, false);
}

int vcBatMakeCards(int box, std::span<const std::int32_t> wordPositions) {
  return makeCards(box, wordPositions, true);
}

int vcFillCardList(std::vector<std::string>& words, int box) {
  // The box and the library of one save: ids read from a newer box point
  // past an older library, or at other words.
  const lexor::FolderLock lock = coll::lockFolderOf(libPath(), lexor::FolderLock::Mode::Shared);
  auto ids = boxIds(box);
  if (!ids) return -1;
  const bool opened = !cardLibIsOpen();
  if (opened && vcOpenCardLib() != 0) return -1;
  words.clear();
  for (std::int32_t id : *ids) words.push_back(cardWord(id));
  if (opened) vcCloseCardLib();
  return 0;
}

int vcIfWordInCardBox(int box, std::string_view word) {
  const lexor::FolderLock lock = coll::lockFolderOf(libPath(), lexor::FolderLock::Mode::Shared);
  auto ids = boxIds(box);
  if (!ids) return 0;
  const bool opened = !cardLibIsOpen();
  if (opened && vcOpenCardLib() != 0) return 0;
  int found = 0;
  for (std::int32_t id : *ids)
    if (vcStrcmp(cardWord(id), word) == 0) {
      found = 1;
      break;
    }
  if (opened) vcCloseCardLib();
  return found;
}

}  // namespace corvex
