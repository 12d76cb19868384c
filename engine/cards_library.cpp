// The card library as a whole: emptying the trash and searching card texts.
#include "engine/cards.h"
#include "engine/collections_files.h"
#include "engine/state.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_cards.h"

namespace corvex {

namespace {

CardsState& st() { return engine().collections.cards; }

QString boxPath(int box) { return coll::pathOf(QStringLiteral("card%1").arg(box)); }

// The library for the search: read once through the handle, capped like
// every record file (an outsized one is searched as empty), then kept until
// the handle is opened again.
const std::string& searchedCardLib() {
  CardsState& s = st();
  if (s.searchLib) return *s.searchLib;
  s.searchLib.emplace();
  QFile* f = s.lib.get();
  if (f && f->size() >= 0 && static_cast<std::uint64_t>(f->size()) <= kMaxRecordFileBytes && f->seek(0)) {
    const QByteArray all = f->read(f->size());
    if (all.size() == f->size()) s.searchLib->assign(all.constData(), static_cast<std::size_t>(all.size()));
  }
  return *s.searchLib;
}

// One search step from the current position: the id of the next record that
// holds text and a "[...]" part, or -1. Every byte is data here, 0xFF included.
std::int32_t searchStep(std::string_view text) {
  const std::string& lib = searchedCardLib();
  std::size_t pos = static_cast<std::size_t>(std::max<std::int64_t>(st().searchPos, 0));
  while (pos < lib.size()) {
    std::size_t end = lib.find('$', pos);
    if (end == std::string::npos) end = lib.size();
    const std::string_view record(lib.data() + pos, end - pos);
    const std::size_t start = pos;
    pos = end + 1;
    st().searchPos = static_cast<std::int64_t>(pos);
    if (record.find(text) == std::string_view::npos) continue;
    const std::size_t open = record.find('[');
    if (open != std::string_view::npos && record.find(']', open + 1) != std::string_view::npos)
      return static_cast<std::int32_t>(start);
  }
  st().searchPos = static_cast<std::int64_t>(lib.size());
  return -1;
}

}  // namespace

int vcDumpCardTrash() {
  // Every box and the library are read and rewritten under one hold of the
  // folder's lock: a card made meanwhile would be dropped.
  const lexor::FolderLock lock = coll::lockFolderOf(coll::pathOf(QStringLiteral("card.lib")));
  if (!lock.locked()) return -3;
  auto lib = coll::readAll(coll::pathOf(QStringLiteral("card.lib")));
  if (!lib) return -1;
  lexor::Bytes newLib{'$'};
  coll::ReplaceSet set;
  for (int box = 0; box < kCardBoxes; ++box) {
    auto old = coll::readAll(boxPath(box));
    if (!old || old->size() < kCardBoxHeader) return -1;  // nothing changed
    lexor::Bytes out(old->begin(), old->begin() + kCardBoxHeader);
    const auto ids = coll::i32Values(
        std::span<const std::uint8_t>(old->data() + kCardBoxHeader, old->size() - kCardBoxHeader));
    std::vector<std::int32_t> newIds;
    for (std::int32_t id : ids) {
      // An id that points nowhere in the library has no card to keep.
      if (id < 1 || static_cast<std::size_t>(id) >= lib->size()) continue;
      newIds.push_back(static_cast<std::int32_t>(newLib.size()));
      std::size_t i = static_cast<std::size_t>(id);
      while (i < lib->size() && (*lib)[i] != '$') newLib.push_back((*lib)[i++]);
      newLib.push_back('$');  // a last record without its '$' is closed too
    }
    lexor::Bytes body = coll::i32Bytes(newIds);
    out.insert(out.end(), body.begin(), body.end());
    set.add(boxPath(box), std::move(out));
  }
  set.add(coll::pathOf(QStringLiteral("card.lib")), std::move(newLib));
  // The trash's ids point into the old library: it is emptied in the same
  // replacement, so no trash card can ever read a record of the new one.
  lexor::Bytes emptyTrash(kCardBoxHeader, 0);
  set.add(boxPath(kTrashBox), std::move(emptyTrash));
  vcCloseCardLib();
  const bool ok = set.commit();
  vcOpenCardLib();
  return ok ? 0 : -3;
}

std::int32_t vcFindWordInCardLib(std::string_view text) {
  st().searchPos = 1;
  st().searchLib.reset();  // a new search reads the library as it is now
  if (!cardLibIsOpen()) return -1;
  return searchStep(text);
}

std::int32_t vcFindNextWordInCardLib(std::string_view text) {
  if (!cardLibIsOpen()) return -1;
  return searchStep(text);
}

}  // namespace corvex
