#include "userbooklogic.h"

#include "common/fileops.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_userbooks.h"
#include "main/shell/bookchoice.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/fileset.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/files.h"
#include "platform/records.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <QFileInfo>
#include <span>

namespace lexmain {

namespace {

std::string gbk(const QString& s) { return lexor::toGbk(s); }

// The book folder is current while a user book's shared files are written;
// every way out makes the user folder current again.
class InBookFolder {
 public:
  InBookFolder() : m_user(QDir::currentPath()) { m_ok = QDir::setCurrent(lexor::resolvePath(QStringLiteral("../bdclib"))); }
  ~InBookFolder() { QDir::setCurrent(m_user); }
  InBookFolder(const InBookFolder&) = delete;
  InBookFolder& operator=(const InBookFolder&) = delete;
  bool ok() const { return m_ok; }

 private:
  QString m_user;
  bool m_ok = false;
};

bool exists(const QString& name) { return QFileInfo::exists(lexor::resolvePath(name)); }

// This user's tag file of a user book, made to hold one tag per word of its
// index before words are appended: a missing one (a book made by another
// user) gets the new words' defaults, a stale one is fitted.
QString fitUserBookTags(const QString& id) {
  const std::string book = gbk(id);
  corvex::vcSetReviewNoteBookFlag(0);
  const int n = corvex::vcOpenBookTagAndReturnNum(book);
  QString failure;
  if (n < 0) {
    failure = QStringLiteral("单词标志文件打开错误.");
  } else {
    std::vector<std::int32_t> tags(static_cast<std::size_t>(corvex::kTagHeaderLongs + n), 0);
    corvex::vcReadWordTagThenCloseTag(tags);
    if (corvex::lastTagReconcile().fileCount != n && corvex::vcWriteWordTagFile(book, tags, n) != 0)
      failure = QString::fromUtf8(kMsgUserBookKeptOld);
  }
  corvex::vcCloseBookTag();
  corvex::vcSetReviewNoteBookFlag(globals().ReviewNoteBookFlag);
  return failure;
}

}  // namespace

int filterByDegree(std::vector<std::int32_t>& index, std::vector<std::int32_t>& tags, int minDegree,
                   int maxDegree) {
  const int m = static_cast<int>(std::min(index.size(), tags.size() > 100 ? tags.size() - 100 : 0));
  int w = -1;
  for (int k = 0; k < m; ++k) {
    const int d = corvex::vcGetPriority(tags[static_cast<std::size_t>(100 + k)]);
    if (d < minDegree || d > maxDegree) {
      if (w == -1) w = k;  // the first dropped word is the first free place
    } else if (w >= 0) {
      tags[static_cast<std::size_t>(100 + w)] = tags[static_cast<std::size_t>(100 + k)];
      index[static_cast<std::size_t>(w)] = index[static_cast<std::size_t>(k)];
      ++w;
    }
  }
  return w >= 0 ? w : m;
}

QString userBookNameRefusal(const QString& typed, QString* name) {
  const lexor::NameCheck check = lexor::validateName(typed);
  if (!check.ok) return check.error;
  if (check.name.contains(QLatin1Char(' '))) return QStringLiteral("书名中不能有空格.请重新输入书名");
  if (check.name.contains(QLatin1Char('.'))) return QStringLiteral("书名中不能有“.”。请重新输入书名");
  if (isShippedBookTitle(check.name)) return QString::fromUtf8(kMsgShippedTitle);
  if (name) *name = check.name;
  return {};
}

QString userBookCaseClash(const QString& name, const QStringList& existingTitles) {
  for (const QString& t : existingTitles)
    if (t != name && t.compare(name, Qt::CaseInsensitive) == 0) return t;
  return {};
}

QStringList currentUserBookTitles() { return listUserBookTitles(lexor::resolvePath(QStringLiteral("../bdclib"))); }

void emptyBookArrays() {
  globals().WordTags.clear();
  globals().BookIndex.clear();
}

LoadFailure loadBookIntoMemory(const QString& id) {
  LexorGlobals& g = globals();
  const std::string book = gbk(id);
  auto fail = [&](const char* text, lexor::MsgIcon icon) {
    corvex::vcCloseBookTag();
    corvex::vcCloseBookIdx();
    corvex::vcCloseBookLib();
    emptyBookArrays();
    return LoadFailure{QString::fromUtf8(text), icon};
  };
  if (corvex::vcOpenBookLib(book) == -1) return fail("词库文件打开错误.", lexor::MsgIcon::None);
  const int n = corvex::vcOpenBookTagAndReturnNum(book);
  if (n == -1) return fail("单词标志文件打开错误.", lexor::MsgIcon::Error);
  if (n < 0) return fail("单词标志文件读错误.", lexor::MsgIcon::Error);
  g.WordTags.assign(static_cast<std::size_t>(corvex::kTagHeaderLongs + n), 0);
  // A notebook without a tag file opens nothing and reads as all new.
  if (corvex::vcReadWordTagThenCloseTag(g.WordTags) == -2 && n > 0)
    return fail("单词标志文件读错误.", lexor::MsgIcon::Error);
  corvex::vcCloseBookTag();
  const int m = corvex::vcOpenBookIdxAndReturnNum(book);
  if (m == -1) return fail("本书的索引文件打开错误.", lexor::MsgIcon::Warning);
  if (m < 0) return fail("本书的索引文件读错误.", lexor::MsgIcon::Warning);
  g.BookIndex.assign(static_cast<std::size_t>(m), 0);
  const int r = corvex::vcReadBookIndex(g.BookIndex);
  corvex::vcCloseBookIdx();
  if (r == -2) return fail("本书的索引文件读错误.", lexor::MsgIcon::Warning);
  // Every word has its tag, whatever the tag file held.
  if (g.WordTags.size() < static_cast<std::size_t>(corvex::kTagHeaderLongs + m))
    g.WordTags.resize(static_cast<std::size_t>(corvex::kTagHeaderLongs + m), 0);
  return {};
}

StagedFiles::~StagedFiles() { discard(); }

std::string StagedFiles::stage(const QString& base, const QString& ext) {
  const QDir here = QDir::current();
  // The scratch folder is the program folder's (where "../" of the paths the
  // engine gets leads), not the physical parent of a user folder that is a link.
  if (m_scratch.isEmpty()) m_scratch = lexor::makeScratchFolder(QDir(lexor::programFolder()).filePath(base));
  if (m_scratch.isEmpty()) return {};
  const QString scratchName = QFileInfo(m_scratch).fileName();
  m_entries.push_back({QDir(m_scratch).filePath(base + ext), lexor::resolvePath(here.absoluteFilePath(base + ext))});
  return gbk(QStringLiteral("../") + scratchName + QLatin1Char('/') + base);
}

bool StagedFiles::commit() {
  // One transaction of the save helper: a crash leaves all old files or all new ones.
  std::vector<lexor::StagedRename> set;
  for (const Entry& e : m_entries)
    if (QFileInfo::exists(e.temp)) set.push_back({e.temp, e.target});
  const bool ok = lexor::renameTogether(set);
  if (ok) m_entries.clear();
  discard();
  return ok;
}

void StagedFiles::discard() {
  m_entries.clear();
  if (m_scratch.isEmpty()) return;
  // Files a journal still names are the next reader's to rename.
  const QString parent = QFileInfo(m_scratch).absolutePath();
  const auto named = lexor::journalTemps(QFile::encodeName(parent).toStdString());
  if (std::find(named.begin(), named.end(), QFile::encodeName(QFileInfo(m_scratch).fileName()).toStdString()) == named.end())
    QDir(m_scratch).removeRecursively();
  m_scratch.clear();
}

QString writeUserBook(const QString& name, const QString& sourceLib, int count, bool append) {
  LexorGlobals& g = globals();
  const QString id = QStringLiteral("zj") + name;
  if (count < 0 || static_cast<std::size_t>(count) > g.BookIndex.size() ||
      g.WordTags.size() < static_cast<std::size_t>(corvex::kTagHeaderLongs + count))
    return QString::fromUtf8(kMsgUserBookKeptOld);
  if (append) {
    const QString failure = fitUserBookTags(id);
    if (!failure.isEmpty()) return failure;
  }
  StagedFiles staged;
  {
    InBookFolder folder;
    if (!folder.ok()) return QString::fromUtf8(kMsgUserBookWriteError);
    const std::string index = staged.stage(id, QString());
    const std::string lib = staged.stage(id, QStringLiteral(".lib"));
    if (index.empty()) return QString::fromUtf8(kMsgUserBookWriteError);
    if (append && (ktcomm::vcCopyFile(gbk(id), index) != 0 || ktcomm::vcCopyFile(gbk(id + ".lib"), lib + ".lib") != 0))
      return QString::fromUtf8(kMsgUserBookKeptOld);
    // Appending shifts the positions by the old library's length, so the
    // index is written before the library grows.
    if (corvex::vcWriteSortedBook(index, std::span<std::int32_t>(g.BookIndex.data(), static_cast<std::size_t>(count)),
                                  append ? -1 : 0) != 0)
      return QString::fromUtf8(kMsgUserBookWriteError);
    const int r = append ? ktcomm::vcAppendFile(gbk(sourceLib), lib + ".lib")
                         : ktcomm::vcCopyFile(gbk(sourceLib), lib + ".lib");
    if (r != 0) return QString::fromUtf8(kMsgUserBookKeptOld);
  }
  const std::string tags = staged.stage(id, QStringLiteral(".tag"));
  staged.stage(id, QStringLiteral(".pag"));
  if (append) {
    if (ktcomm::vcCopyFile(gbk(id + ".tag"), tags + ".tag") != 0) return QString::fromUtf8(kMsgUserBookKeptOld);
    if (exists(id + ".pag") && ktcomm::vcCopyFile(gbk(id + ".pag"), tags + ".pag") != 0)
      return QString::fromUtf8(kMsgUserBookKeptOld);
  } else if (exists(id + ".pag") && corvex::vcWriteNewPageFile(tags, count) != 0) {
    // A replaced book starts its pages anew: the page file opening it would
    // make is one of the set, so no kill leaves the new words with old pages.
    return QString::fromUtf8(kMsgUserBookKeptOld);
  }
  if (corvex::vcWriteSortedTagFile(tags, g.WordTags, count, append ? -1 : 0) != 0)
    return QString::fromUtf8(kMsgUserBookKeptOld);
  // Everything is written: the new files replace the old ones, in both
  // folders as one set.
  if (!staged.commit()) return QString::fromUtf8(kMsgUserBookKeptOld);
  return {};
}

namespace {

std::vector<std::int32_t> int32s(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int32_t> out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int32_t>(lexor::getU32(bytes.data() + 4 * i));
  return out;
}

// The entries of the notebook's index another program added since the
// arrays were loaded (the test centre's wrong words), with their tags; they
// follow the sorted words. False when the files cannot be read.
bool addedMeanwhile(const QString& id, std::span<const std::int32_t> loaded, std::vector<std::int32_t>& index,
                    std::vector<std::int32_t>& tags) {
  const lexor::ReadResult indexNow = lexor::readFile(lexor::resolvePath(id));
  if (!indexNow) return false;
  const lexor::ReadResult tagsNow = lexor::readFile(lexor::resolvePath(id + QStringLiteral(".tag")));
  const std::vector<std::int32_t> entries = int32s(indexNow.data);
  const std::vector<std::int32_t> tagValues = tagsNow ? int32s(tagsNow.data) : std::vector<std::int32_t>{};
  std::map<std::int32_t, int> known;
  for (std::int32_t e : loaded) ++known[e];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (auto it = known.find(entries[i]); it != known.end() && it->second > 0) {
      --it->second;
      continue;
    }
    index.push_back(entries[i]);
    const std::size_t at = corvex::kTagHeaderLongs + i;
    tags.push_back(at < tagValues.size() ? tagValues[at] : 0);
  }
  return true;
}

}  // namespace

bool writeSortedNotebook(const QString& id, int count) {
  LexorGlobals& g = globals();
  if (count < 0 || static_cast<std::size_t>(count) > g.BookIndex.size() ||
      g.WordTags.size() < static_cast<std::size_t>(corvex::kTagHeaderLongs + count))
    return false;
  // From the second read of the notebook to the commit, no other program
  // saves into the user folder: words it appended since the load stay.
  const lexor::FolderLock lock(QDir::currentPath());
  if (!lock.locked()) return false;
  std::vector<std::int32_t> index(g.BookIndex.begin(), g.BookIndex.begin() + count);
  std::vector<std::int32_t> tags(g.WordTags.begin(), g.WordTags.begin() + corvex::kTagHeaderLongs + count);
  const std::vector<std::int32_t> loaded = index;
  if (!addedMeanwhile(id, loaded, index, tags)) return false;
  StagedFiles files;
  const std::string indexTemp = files.stage(id, QString());
  const std::string tagTemp = files.stage(id, QStringLiteral(".tag"));
  if (indexTemp.empty()) return false;
  const int all = static_cast<int>(index.size());
  if (corvex::vcWriteSortedTagFile(tagTemp, tags, all, 0) != 0) return false;
  if (corvex::vcWriteSortedBook(indexTemp, index, 0) != 0) return false;
  return files.commit();
}

}  // namespace lexmain
