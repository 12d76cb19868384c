// Conversion of the 98, 2000 and 2001 editions' records and copies of old
// user folders.
#include "engine/convert_folder.h"
#include "engine/convert_layouts.h"
#include "engine/side_names.h"
#include "engine/vcapi/vc_side_convert.h"
#include "platform/codepage.h"
#include "engine/userfile.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace corvex {

namespace {

// Read limit for each record file converted here.
constexpr std::uint64_t kMaxRecordBytes = 64u << 20;

const QStringList kTwoRootLibraries = {QStringLiteral("root.mdb"), QStringLiteral("flc.mdb")};
const QStringList kAllRootLibraries = {QStringLiteral("rvkroot1.mdb"), QStringLiteral("rvkroot2.mdb"),
                                       QStringLiteral("rvkpref.mdb"),  QStringLiteral("rvksuf.mdb"),
                                       QStringLiteral("root.mdb"),     QStringLiteral("flc.mdb")};

// A missing master copy is no error: the shipped libraries are renewed where present.
void renewRootLibraries(const QStringList& names) {
  // The result of each renewal is ignored, so one missing library does not stop the others.
  for (const QString& name : names) convert::renewRootLibrary(name);
}

using Transform = std::function<lexor::Bytes(std::span<const std::uint8_t>)>;

// One old file into a new one; false when it cannot be read or written.
bool convertFile(const QString& from, const QString& to, const Transform& transform) {
  // The whole file is read up to the limit and passed through transform. The new bytes are saved
  // under to, which may lie in another folder.
  const lexor::ReadResult old = lexor::readFile(from, kMaxRecordBytes);
  return old && saveUserFile(to, transform(old.data));
}

// Converts every source\*.<extension> file into destination under the same file name. It returns
// -1 when no file matches. Otherwise every file is tried, and the result is -3 if any one failed
// to read or save, else 0.
int convertAll98(std::string_view source, std::string_view destination, const QString& extension,
                 const Transform& transform) {
  const QStringList files =
      lexor::findEntries(lexor::fromGbk(source) + QStringLiteral("\\*.") + extension, lexor::EntryKind::Files);
  if (files.isEmpty()) return -1;
  const QString dest = lexor::resolveGbkPath(destination);
  bool ok = true;
  for (const QString& file : files) {
    const QString to = lexor::resolvePath(QDir(dest).filePath(QFileInfo(file).fileName()));
    if (!convertFile(file, to, transform)) ok = false;
  }
  return ok ? 0 : -3;
}

}  // namespace

// Arguments arrive as destination then source and are handed on in copyFolderFiles'
// source-then-destination order.
int vcCopyAllFile(std::string_view destination, std::string_view source, lexor::RefusedFiles* refused) {
  return convert::copyFolderFiles(lexor::resolveGbkPath(source), lexor::resolveGbkPath(destination), refused);
}

int vcConvertAll98TagFile(std::string_view source, std::string_view destination) {
  return convertAll98(source, destination, QStringLiteral("tag"), convert98TagBytes);
}
int vcConvertAll98PagFile(std::string_view source, std::string_view destination) {
  return convertAll98(source, destination, QStringLiteral("pag"), convert98PagBytes);
}
int vcConvertAll98DayFile(std::string_view source, std::string_view destination) {
  return convertAll98(source, destination, QStringLiteral("day"), convert98DayBytes);
}

int vcConvertRecordToVantor3(int mode, std::string_view source, std::string_view destination) {
  // Mode 0 reworks the records of the current folder in one FolderChange, so the folder is changed
  // only when commit succeeds. Any mode other than 0 or 1 does nothing and returns 0.
  if (mode == 0) {
    renewRootLibraries(kTwoRootLibraries);
    convert::FolderChange change;
    change.drop("0b1");
    change.rename("0b2", "0b1");
    change.rename("0b4", "0b2");
    for (const char* id : {"7b0", "8b0", "10b0"}) change.drop(id);
    change.convert2000Tags();
    return change.commit();
  }
  if (mode == 1) {
    // Mode 1 first converts the 98 files from source into destination, then applies the renames
    // and drops to the current folder.
    renewRootLibraries(kTwoRootLibraries);
    int result = 0;
    // -1 only says that the old folder has no such file.
    for (int r : {vcConvertAll98DayFile(source, destination), vcConvertAll98PagFile(source, destination),
                  vcConvertAll98TagFile(source, destination)})
      if (r == -3) result = -3;
    convert::FolderChange change;
    change.drop("0b1");
    change.rename("0b3", "0b1");
    change.drop("0b2");
    change.rename("0b5", "0b2");
    for (const char* id : {"6b0", "6b1", "6b2"}) change.drop(id);
    const int r = change.commit();
    // A failing commit outranks a failed 98 conversion. Commit 0 with a -3 from the tag conversion
    // gives -3, while a commit of -1 gives -1 either way.
    return r != 0 ? r : result;
  }
  return 0;
}

int vcConvertRecord(int flag) {
  if (flag != 0) {
    convert::FolderChange change;
    // Tag files only. renameAll takes every source away first, so the old 0b5 moves to 0b8 before
    // 0b2 takes its name; done one rename at a time, 0b5 would be replaced before it moved.
    change.renameAll({{"0b2", "0b5"}, {"0b3", "0b6"}, {"0b4", "0b7"}, {"0b5", "0b8"}}, true);
    const int r = change.commit();
    // The two libraries are renewed whatever commit returned.
    renewRootLibraries(kTwoRootLibraries);
    return r;
  }
  // Without the flag, all six libraries are renewed before the tags are converted and 7b0 and 8b0
  // are dropped.
  renewRootLibraries(kAllRootLibraries);
  convert::FolderChange change;
  change.drop("7b0");
  change.drop("8b0");
  change.convert2000Tags();
  return change.commit();
}

// Returns 1 once the book's tag file exists and 0 for an unsafe id or when the tag file cannot be
// made. The old records are read from the parent folder.
int vcConvert98Rec(std::string_view bookId) {
  if (!side::safeRecordId(bookId)) return 0;
  const QString id = lexor::fromGbk(bookId);
  const QString tag = lexor::resolvePath(id + QStringLiteral(".tag"));
  const QString oldTag = lexor::resolvePath(QStringLiteral("../") + id + QStringLiteral(".tag"));
  if (lexor::fileSize(oldTag) >= 0) {
    if (!convertFile(oldTag, tag, convert98TagBytes)) return 0;
  } else {
    // Nothing learned in the old edition: a tag file of zeros for the book's words.
    const std::int64_t indexBytes = lexor::fileSize(lexor::resolvePath(QStringLiteral("../../bdclib/") + id));
    // The index size divided by 4 gives the word count: a 1200-byte index makes 300 zero tags. A
    // missing index, or one over the limit, gives 0.
    if (indexBytes < 0 || static_cast<std::uint64_t>(indexBytes) > kMaxRecordBytes) return 0;
    if (!saveUserFile(tag, convert::emptyTagFile(static_cast<std::size_t>(indexBytes) / 4))) return 0;
  }
  for (const auto& [ext, transform] :
       {std::pair<QString, Transform>{QStringLiteral(".pag"), convert98PagBytes},
        std::pair<QString, Transform>{QStringLiteral(".day"), convert98DayBytes}}) {
    const QString old = lexor::resolvePath(QStringLiteral("../") + id + ext);
    // Page and day files are converted only when present, and a failed conversion of either is not
    // reported.
    if (lexor::fileSize(old) >= 0) convertFile(old, lexor::resolvePath(id + ext), transform);
  }
  return 1;
}

int vcConvert2001BookRecTo2003(std::string_view bookId, std::string_view source, std::string_view destination,
                               Convert2001Report* report) {
  // rep is reset before any check, so it is cleared even on an early return. local stands in when
  // no report is wanted.
  Convert2001Report local;
  Convert2001Report& rep = report ? *report : local;
  rep = Convert2001Report{};
  if (!side::safeRecordId(bookId)) return -2;
  const std::string from = std::string(source) + std::string(bookId);
  const std::string to = std::string(destination) + std::string(bookId);

  // Read everything first, so that nothing is written from a damaged record.
  const lexor::ReadResult tag = lexor::readFile(lexor::resolveGbkPath(from + ".tag"), kMaxRecordBytes);
  // A missing file (CannotOpen) is allowed; any other read failure returns -2 before anything is
  // written.
  if (!tag && tag.error != lexor::ReadError::CannotOpen) return -2;
  const lexor::ReadResult pag = lexor::readFile(lexor::resolveGbkPath(from + ".pag"), kMaxRecordBytes);
  if (!pag && pag.error != lexor::ReadError::CannotOpen) return -2;
  // A page file shorter than 400 bytes is refused as damaged.
  if (pag && pag.data.size() < 400) return -2;
  const lexor::ReadResult day = lexor::readFile(lexor::resolveGbkPath(from + ".day"), kMaxRecordBytes);
  if (!day && day.error != lexor::ReadError::CannotOpen) return -2;

  // A 2001 tag file starts with its 400-byte header: a shorter one is damaged
  // and would make this edition refuse the book.
  if (tag && tag.data.size() < convert::kTagHeaderBytes) return -2;
  // The tag file is copied byte for byte. A missing tag is skipped, and a failed write returns -1
  // before the page file is touched.
  if (tag && !saveUserFile(lexor::resolveGbkPath(to + ".tag"), tag.data)) return -1;
  // Without a page file the book is done after its tag file.
  if (!pag) return 0;
  // day is empty when its file is missing; hadDateFile records whether it was read.
  const lexor::Bytes pages = convert2001PagBytes(pag.data, day.data, &rep);
  rep.hadDateFile = static_cast<bool>(day);
  return saveUserFile(lexor::resolveGbkPath(to + ".pag"), pages) ? 0 : -1;
}

}  // namespace corvex
