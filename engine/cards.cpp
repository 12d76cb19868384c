#include "engine/cards.h"

#include "engine/collections_files.h"
#include "engine/state.h"
#include "engine/vcapi/vc_cards.h"

#include "platform/files.h"

#include <algorithm>
#include <map>
#include <optional>

namespace corvex {

namespace {

CardsState& st() { return engine().collections.cards; }

bool validBox(int box) { return box >= 0 && box <= kTrashBox; }

QString boxPath(int box) { return coll::pathOf(QStringLiteral("card%1").arg(box)); }

lexor::Bytes boxBytes(std::span<const std::int32_t> ids, std::int32_t currentPos) {
  lexor::RecordWriter w(kCardBoxHeader + ids.size() * 4);
  w.i32(0).i32(currentPos).zeros(kCardBoxHeader - 8);
  lexor::Bytes out = w.take();
  lexor::Bytes body = coll::i32Bytes(ids);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// End of a card record: the first byte at or after `from`, at most up to
// kCardRecordMax, that is one of `stops`. Returns the card bytes 1..end with a
// '$' in place of the stop byte.
std::string cutRecord(std::string_view source, std::size_t from, std::string_view stops) {
  if (source.size() <= 1) return "$";
  const std::size_t last = std::min(kCardRecordMax, source.size() - 1);
  std::size_t end = last + 1;  // not found
  for (std::size_t i = std::min(from, last + 1); i <= last; ++i)
    if (stops.find(source[i]) != std::string_view::npos) {
      end = i;
      break;
    }
  if (end > last) {
    // No end within reach: a long record is cut at kCardRecordMax; a last
    // record without its '$' is closed here.
    end = source.size() - 1 >= kCardRecordMax ? kCardRecordMax : source.size();
  }
  std::string card(source.substr(1, end - 1));
  card += '$';
  return card;
}

std::size_t afterPron(std::string_view source) {
  const std::size_t close = source.find(']', 1);
  // A record without ']' keeps everything from its first byte.
  return close == std::string_view::npos ? 1 : close + 1;
}

}  // namespace

std::string dragCardRecord(std::string_view source) {
  return cutRecord(source, afterPron(source), "$");
}

std::string batchCardRecord(std::string_view source) {
  std::size_t from = afterPron(source);
  if (from > 1 && from < source.size() && source[from] == '~') ++from;  // separator, not a comment
  return cutRecord(source, from, "$~*");
}

bool cardLibIsOpen() { return st().lib != nullptr; }

std::string readCardLib(std::int32_t cardId, std::size_t maxLen) {
  QFile* f = st().lib.get();
  if (!f || cardId < 0 || !f->seek(cardId)) return {};
  QByteArray got = f->read(static_cast<qint64>(maxLen));
  return std::string(got.constData(), static_cast<std::size_t>(got.size()));
}

int vcCreateCardFile() {
  coll::ReplaceSet set;
  for (int box = 0; box <= kTrashBox; ++box) set.add(boxPath(box), boxBytes({}, 0));
  set.add(coll::pathOf(QStringLiteral("card.lib")), lexor::Bytes{'$'});
  return set.commit() ? 0 : -3;
}

int vcCreateACardFile(int box) {
  if (!validBox(box)) return -3;
  return coll::replaceFile(boxPath(box), boxBytes({}, 0)) ? 0 : -3;
}

int vcOpenAndGetCardNum(int box) {
  st().openBox.reset();
  if (!validBox(box)) return -1;
  const QString path = boxPath(box);
  if (!coll::exists(path)) return -1;
  auto bytes = coll::readAll(path);
  if (!bytes) return -2;
  // A file shorter than its header is damaged, not a box with a negative count.
  if (bytes->size() < kCardBoxHeader) return -2;
  const int count = static_cast<int>(bytes->size() / 4) - static_cast<int>(kCardBoxHeader / 4);
  if (count > 0) st().openBox = std::move(*bytes);
  return count;
}

int vcReadCardFile(std::vector<std::int32_t>& ids, std::int32_t& currentPos) {
  std::optional<lexor::Bytes> box = std::move(st().openBox);
  st().openBox.reset();
  if (!box || box->size() < kCardBoxHeader) return -2;
  const std::size_t count = box->size() / 4 - kCardBoxHeader / 4;
  currentPos = static_cast<std::int32_t>(lexor::getU32(box->data() + 4));
  ids = coll::i32Values(std::span<const std::uint8_t>(box->data() + kCardBoxHeader, count * 4));
  return 0;
}

void vcCloseCardFile() { st().openBox.reset(); }

int vcWriteCardFile(std::span<const std::int32_t> ids, int box, std::int32_t currentPos) {
  if (!validBox(box)) return -3;
  return coll::replaceFile(boxPath(box), boxBytes(ids, currentPos)) ? 0 : -3;
}

int vcAppendCardFile(int box, std::span<const std::int32_t> ids) {
  if (ids.empty()) return 0;
  if (!validBox(box)) return -3;
  const QString path = boxPath(box);
  return coll::appendFile(path, coll::i32Bytes(ids), false) ? 0 : -3;
}

namespace {

using Counts = std::map<std::int32_t, int>;

Counts countsOf(std::span<const std::int32_t> ids) {
  Counts out;
  for (std::int32_t id : ids) ++out[id];
  return out;
}

// Takes each id of `ids` whose count in `budget` is above 0 (and lowers it)
// into the result; the others go to `rest` when given.
std::vector<std::int32_t> takeCounted(std::span<const std::int32_t> ids, Counts& budget,
                                      std::vector<std::int32_t>* rest = nullptr) {
  std::vector<std::int32_t> taken;
  for (std::int32_t id : ids) {
    auto it = budget.find(id);
    if (it != budget.end() && it->second > 0) {
      --it->second;
      taken.push_back(id);
    } else if (rest) {
      rest->push_back(id);
    }
  }
  return taken;
}

// What the window's change of a box becomes over the box as it is now: the
// window's cards less those another program took out, then the cards another
// program put in, in the box's order.
struct Merged {
  std::vector<std::int32_t> box;    // the box to write
  std::vector<std::int32_t> moved;  // the window's moved cards still its own
};
Merged mergeOpened(std::span<const std::int32_t> now, std::span<const std::int32_t> opened,
                   std::span<const std::int32_t> ids, std::span<const std::int32_t> moved) {
  Counts gone = countsOf(opened);
  std::vector<std::int32_t> addedByOthers;
  takeCounted(now, gone, &addedByOthers);
  // `gone` now counts the cards of `opened` the box no longer holds.
  Merged out;
  takeCounted(moved, gone, &out.moved);
  takeCounted(ids, gone, &out.box);
  out.box.insert(out.box.end(), addedByOthers.begin(), addedByOthers.end());
  return out;
}

std::optional<std::vector<std::int32_t>> readBoxIds(int box) {
  auto bytes = coll::readAll(boxPath(box));
  if (!bytes || bytes->size() < kCardBoxHeader) return std::nullopt;
  const std::size_t count = bytes->size() / 4 - kCardBoxHeader / 4;
  return coll::i32Values(std::span<const std::uint8_t>(bytes->data() + kCardBoxHeader, count * 4));
}

int moveCards(int to, std::span<const std::int32_t> moved, int from, const std::span<const std::int32_t>* opened,
              std::span<const std::int32_t> fromIds, std::int32_t fromPos, std::vector<std::int32_t>* written) {
  if (!validBox(to) || !validBox(from) || to == from) return -3;
  // Both boxes are read and written back under one hold of the folder's
  // lock: cards another program makes into either meanwhile stay.
  const lexor::FolderLock lock = coll::lockFolderOf(boxPath(to));
  if (!lock.locked()) return -3;
  auto target = coll::readAll(boxPath(to));
  if (!target || target->size() < kCardBoxHeader) return -3;
  Merged merged{std::vector<std::int32_t>(fromIds.begin(), fromIds.end()),
                std::vector<std::int32_t>(moved.begin(), moved.end())};
  if (opened) {
    const auto now = readBoxIds(from);
    if (!now) return -3;
    merged = mergeOpened(*now, *opened, fromIds, moved);
  }
  const lexor::Bytes more = coll::i32Bytes(merged.moved);
  target->insert(target->end(), more.begin(), more.end());
  // Both boxes in one transaction: a card is never in both, nor in neither.
  coll::ReplaceSet set;
  set.add(boxPath(to), std::move(*target));
  set.add(boxPath(from), boxBytes(merged.box, fromPos));
  if (!set.commit()) return -3;
  if (written) *written = std::move(merged.box);
  return 0;
}

}  // namespace

int vcMoveCards(int to, std::span<const std::int32_t> moved, int from, std::span<const std::int32_t> fromIds,
                std::int32_t fromPos) {
  return moveCards(to, moved, from, nullptr, fromIds, fromPos, nullptr);
}

int vcMoveOpenedCards(int to, std::span<const std::int32_t> moved, int from, std::span<const std::int32_t> opened,
                      std::span<const std::int32_t> fromIds, std::int32_t fromPos,
                      std::vector<std::int32_t>* written) {
  return moveCards(to, moved, from, &opened, fromIds, fromPos, written);
}

int vcWriteOpenedCardFile(int box, std::span<const std::int32_t> opened, std::span<const std::int32_t> ids,
                          std::int32_t currentPos, std::vector<std::int32_t>* written) {
  if (!validBox(box)) return -3;
  const lexor::FolderLock lock = coll::lockFolderOf(boxPath(box));
  if (!lock.locked()) return -3;
  const auto now = readBoxIds(box);
  if (!now) return -3;
  Merged merged = mergeOpened(*now, opened, ids, {});
  if (!coll::replaceFile(boxPath(box), boxBytes(merged.box, currentPos))) return -3;
  if (written) *written = std::move(merged.box);
  return 0;
}

int vcOpenCardLib() {
  const QString path = coll::pathOf(QStringLiteral("card.lib"));
  auto f = std::make_unique<QFile>(path);
  st().lib.reset();
  st().searchLib.reset();
  // Only a regular file: opening a FIFO would wait for a writer for ever.
  if (!lexor::openForReading(*f)) return -1;
  st().lib = std::move(f);
  return 0;
}

int vcCloseCardLib() {
  st().lib.reset();
  st().searchLib.reset();
  return 0;
}

}  // namespace corvex
