#include "engine/vcapi/vc_userbooks.h"

#include "common/fileops.h"
#include "engine/booklib.h"
#include "engine/collections_files.h"
#include "engine/notebooks.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "platform/codepage.h"
#include "platform/names.h"

#include <QFileInfo>
#include <unordered_set>

namespace corvex {

using namespace notes;

namespace {

const QString kBooksTitle = QStringLiteral("澄心记2003");
// The notebook a text file is imported into before it becomes a user book.

bool samePath(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

struct BookFiles {
  lexor::Bytes index, lib;
};

std::optional<BookFiles> readBook(std::string_view index, std::string_view lib) {
  auto i = coll::readAll(coll::pathOf(index));
  auto l = coll::readAll(coll::pathOf(lib));
  if (!i || !l) return std::nullopt;
  i->resize(i->size() / 4 * 4);
  return BookFiles{std::move(*i), std::move(*l)};
}

std::unordered_set<std::string> wordKeys(const BookFiles& book) {
  std::unordered_set<std::string> keys;
  for (std::int32_t pos : coll::i32Values(book.index)) keys.insert(wordKey(GetLibRecordWord(book.lib, pos)));
  return keys;
}

bool inLibrary(const BookFiles& book, std::int32_t pos) {
  return pos >= 0 && static_cast<std::size_t>(pos) < book.lib.size();
}

// The file name at the end of a path as the caller wrote it ('/' or '\\').
QString lastName(std::string_view path) {
  const QString p = lexor::fromGbk(path);
  const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char('\\')));
  return p.mid(cut + 1);
}

// A book id or new book name exactly as it becomes a file name: a user book's
// title (after "zj"), or any other id as a whole, is a valid title without
// blanks around it and without an extension of the suite's own files.
bool goodBookName(const QString& id) {
  const QString title = id.startsWith(QLatin1String("zj"), Qt::CaseInsensitive) ? id.mid(2) : id;
  const lexor::NameCheck check = lexor::validateBookTitle(title);
  return check.ok && check.name == title;
}

// Checks the new book's names: never one of its inputs, the library is the
// index's name with ".lib", and the name is a good book name. An empty report
// when all is well.
std::optional<VcReport> refuseNewBook(std::string_view index1, std::string_view lib1, std::string_view index2,
                                      std::string_view lib2, std::string_view newIndex, std::string_view newLib) {
  const QString ni = coll::pathOf(newIndex), nl = coll::pathOf(newLib);
  for (std::string_view in : {index1, lib1, index2, lib2}) {
    const QString p = coll::pathOf(in);
    if (samePath(p, ni) || samePath(p, nl))
      return VcReport{-1, {VcMessage{QStringLiteral("新书不能与原来的书同名，请换一个书名。"), kBooksTitle}}};
  }
  const QString name = lastName(newIndex);
  if (!goodBookName(name)) {
    const QString title = name.startsWith(QLatin1String("zj"), Qt::CaseInsensitive) ? name.mid(2) : name;
    const lexor::NameCheck check = lexor::validateBookTitle(title);
    return VcReport{-1, {VcMessage{check.ok ? QStringLiteral("书名前后不能有空格。") : check.error, kBooksTitle}}};
  }
  if (!samePath(nl, coll::pathOf(std::string(newIndex) + ".lib")))
    return VcReport{-1, {VcMessage{QStringLiteral("新书不能与原来的书同名，请换一个书名。"), kBooksTitle}}};
  return std::nullopt;
}

// A book id that becomes a file name or pattern: no separators, wildcards or
// control bytes, and a good book name.
bool safeBookId(std::string_view book) {
  const QString id = lexor::fromGbk(book);  // trail bytes of Chinese titles may look like '\\'
  if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return false;
  for (QChar c : id)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('?') ||
        c.unicode() < 0x20)
      return false;
  return goodBookName(id);
}

void appendEntry(lexor::Bytes& index, std::int32_t entry) {
  lexor::RecordWriter w;
  w.i32(entry);
  index.insert(index.end(), w.data().begin(), w.data().end());
}

}  // namespace

VcReport vcMergeTwoBook(std::string_view index1, std::string_view lib1, std::string_view index2,
                        std::string_view lib2, std::string_view newIndex, std::string_view newLib) {
  if (auto refused = refuseNewBook(index1, lib1, index2, lib2, newIndex, newLib)) return *refused;
  // Each book's index and library of one save, the new book written before
  // another program changes them (the books' folder).
  const lexor::FolderLock lock = coll::lockFolderOf(coll::pathOf(newIndex));
  if (!lock.locked()) return VcReport{-1, {}};
  auto book1 = readBook(index1, lib1);
  auto book2 = readBook(index2, lib2);
  if (!book1 || !book2) return VcReport{0, {}};
  BookFiles out = *book1;
  std::int32_t p = static_cast<std::int32_t>(out.lib.size());
  const std::int32_t base = p / 4;
  std::int32_t result = base;
  // Only book 1's words count: a word twice in book 2 is added twice.
  const auto have = wordKeys(*book1);
  for (std::int32_t pos : coll::i32Values(book2->index)) {
    if (!inLibrary(*book2, pos) || have.count(wordKey(GetLibRecordWord(book2->lib, pos)))) continue;
    const std::string_view record = recordText(book2->lib, pos);
    appendEntry(out.index, p);
    out.lib.push_back('$');
    out.lib.insert(out.lib.end(), record.begin(), record.end());
    p += 1 + static_cast<std::int32_t>(record.size());
    ++result;
  }
  if (result != 0) out.lib.push_back('$');
  coll::ReplaceSet set;
  set.add(coll::pathOf(newIndex), std::move(out.index));
  set.add(coll::pathOf(newLib), std::move(out.lib));
  if (!set.commit()) return VcReport{-1, {}};
  VcReport r{result, {}};
  if (result == base)
    r.messages.push_back(VcMessage{QStringLiteral("第二本书的单词，在第一本书里全部都有。"), kBooksTitle});
  return r;
}

VcReport vcSubOneBook(std::string_view index1, std::string_view lib1, std::string_view index2,
                      std::string_view lib2, std::string_view newIndex, std::string_view newLib) {
  if (auto refused = refuseNewBook(index1, lib1, index2, lib2, newIndex, newLib)) return *refused;
  const lexor::FolderLock lock = coll::lockFolderOf(coll::pathOf(newIndex));
  if (!lock.locked()) return VcReport{-1, {}};
  auto book1 = readBook(index1, lib1);
  auto book2 = readBook(index2, lib2);
  if (!book1 || !book2) return VcReport{-1, {}};
  BookFiles out;
  int count = 0;
  const auto other = wordKeys(*book2);
  for (std::int32_t pos : coll::i32Values(book1->index)) {
    if (!inLibrary(*book1, pos) || other.count(wordKey(GetLibRecordWord(book1->lib, pos)))) continue;
    const std::string_view record = recordText(book1->lib, pos);
    appendEntry(out.index, static_cast<std::int32_t>(out.lib.size()));
    out.lib.push_back('$');
    out.lib.insert(out.lib.end(), record.begin(), record.end());
    ++count;
  }
  if (count == 0)  // no word left: the new book is no book, index and library go together
    return VcReport{coll::removeFiles({coll::pathOf(newIndex), coll::pathOf(newLib)}) ? 0 : -1, {}};
  out.lib.push_back('$');
  coll::ReplaceSet set;
  set.add(coll::pathOf(newIndex), std::move(out.index));
  set.add(coll::pathOf(newLib), std::move(out.lib));
  return VcReport{set.commit() ? count : -1, {}};
}

int vcAppendBookLibWord(std::string_view book, std::string& meaning, std::string_view pron,
                        std::string_view word, int& ok) {
  const QString path = booklib::bookLibraryPath(book);
  vcCloseBookLib();
  meaning = std::string(coll::firstLine(meaning));
  ok = 0;
  if (!coll::exists(path)) return -1;
  // Appended piece by piece: GCC takes '"$" + text' for an overlapping copy
  // (-Wrestrict) in a Release build.
  std::string record(1, '$');
  record += recordField(word);
  record += recordPron(pron);
  record += recordField(meaning);
  record += '$';
  if (!coll::appendFile(path, std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()),
                        false))
    return vcOpenBookLib(book);
  ok = 1;
  return vcOpenBookLib(book);
}

namespace {
// Writes the book zj<name> from the words an import made, as one transaction.
VcReport writeImportedBook(const std::string& title, VcReport r, ImportedWords& made) {
  if (r.result != -1) {
    coll::ReplaceSet set;
    set.add(coll::pathOf("../bdclib/zj" + title), std::move(made.index));
    set.add(coll::pathOf("../bdclib/zj" + title + ".lib"), std::move(made.lib));
    if (!set.commit()) {
      r.result = -1;
      r.messages.push_back(VcMessage{QStringLiteral("用户书文件写错误."), kBooksTitle});
    }
  }
  return r;
}
}  // namespace

VcReport vcConvertTxtFileToBook(ktcomm::DictObject& dict, std::string_view name, std::string_view textPath,
                                TextSource source) {
  const lexor::NameCheck check = lexor::validateBookTitle(lexor::fromGbk(name));
  if (!check.ok) return VcReport{-1, {VcMessage{check.error, kBooksTitle}}};
  // Made in memory and written as one transaction: no scratch notebook is left
  // behind by a crash, and the index never names records of another library.
  ImportedWords made;
  VcReport r = importWordFile(dict, textPath, source, made);
  return writeImportedBook(lexor::toGbk(check.name), std::move(r), made);
}

VcReport vcConvertTextToBook(ktcomm::DictObject& dict, std::string_view name, std::string_view text,
                             TextSource source) {
  const lexor::NameCheck check = lexor::validateBookTitle(lexor::fromGbk(name));
  if (!check.ok) return VcReport{-1, {VcMessage{check.error, kBooksTitle}}};
  ImportedWords made;
  VcReport r = importWordText(dict, std::vector<std::uint8_t>(text.begin(), text.end()), source, made);
  return writeImportedBook(lexor::toGbk(check.name), std::move(r), made);
}

int vcPresetDegree(std::string_view book, std::int32_t tag) {
  if (!safeBookId(book)) return -1;
  const int words = booklib::indexWordCount(booklib::shippedIndexPath(book));
  if (words < 0) return -1;
  std::vector<std::int32_t> tags(kTagHeaderLongs, 0);
  tags.resize(kTagHeaderLongs + static_cast<std::size_t>(words), tag);
  return coll::replaceFile(coll::pathOf(std::string(book) + ".tag"), coll::i32Bytes(tags)) ? 0 : -1;
}

int vcRecoverBook(std::string_view book, int mode) {
  if (!safeBookId(book)) return -1;
  const QStringList files = ktcomm::matchingFiles(std::string(book) + (mode == 0 ? ".pag" : ".*"));
  if (files.isEmpty()) return -1;
  // The learning records of a book go together, or none do.
  return coll::removeFiles(files) ? 0 : -1;
}

int vcIsGoodNewBookName(std::string_view name) {
  if (name.empty() || name.size() > 25) return 0;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace corvex
