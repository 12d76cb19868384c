/*
 * Tests the platform file layer: resolving paths without regard to case, listing folder entries by
 * wildcard and kind, checking single name components before joining them, reads that refuse
 * special or oversized files, atomic saves that keep the old file when a write or commit fails,
 * and bounds-checked little-endian records. Most tests work in a TempCwd, and the relative paths
 * in their cases resolve against the current folder.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lexor;
using lexor::test::TempCwd;

TEST(Paths, CaseInsensitiveLookup) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("DictLib"));
  test::writeBytes(QStringLiteral("flc.mdb"), "x");
  test::writeBytes(QStringLiteral("DictLib/Sound2003.IDX"), "x");
  QDir().mkpath(QStringLiteral("TOM.ILE"));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"FLC.mdb", "flc.mdb"},
      {"dictlib\\sound2003.idx", "DictLib/Sound2003.IDX"},
      {"DICTLIB/new.txt", "DictLib/new.txt"},  // missing file keeps its written name
      {"missing\\x.lib", "missing/x.lib"},
      {".\\flc.MDB", "./flc.mdb"},
      {"DictLib//Sound2003.IDX", "DictLib/Sound2003.IDX"},  // as written, an empty component dropped
      {"dictlib/none/deeper/x.sd", "DictLib/none/deeper/x.sd"},
      {"tom.ile/", "TOM.ILE/"},
  };
  // Each component that exists on disk takes its on-disk spelling, and backslashes become slashes.
  // A component not found keeps its written case, so in "dictlib/none/deeper/x.sd" only "DictLib"
  // is corrected.
  for (const auto& c : cases) EXPECT_EQ(resolvePath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  const QString here = QDir::currentPath();
  // In an absolute path the prefix up to the current folder stays as it is, and only the
  // components below it are matched against the disk.
  EXPECT_EQ(resolvePath(here + QStringLiteral("/dictlib/new/x.sd")), here + QStringLiteral("/DictLib/new/x.sd"));
  // TOM.ILE is a folder, so a Dirs listing finds it and a Files listing does not. The pattern
  // names no folder, so the result is the bare name.
  EXPECT_EQ(findEntries(QStringLiteral("*.ile"), EntryKind::Dirs), QStringList{QStringLiteral("TOM.ILE")});
  EXPECT_TRUE(findEntries(QStringLiteral("*.ile"), EntryKind::Files).isEmpty());
}

// A folder listing by wildcard, as the old programs' searches saw it: each
// kind of entry under Files, Dirs or both, hidden ones too, sorted by name.
TEST(Paths, FindEntriesListsEachKindOfEntry) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("d/Sub.lib"));
  test::writeBytes(QStringLiteral("d/b.lib"), "x");
  test::writeBytes(QStringLiteral("d/.hidden.lib"), "x");
  test::writeBytes(QStringLiteral("d/a.txt"), "x");
  // The cases below list the dangling link and the FIFO under both Files and Dirs, while each
  // working link goes with the kind of its target.
  ASSERT_EQ(::symlink("b.lib", "d/toFile.lib"), 0);
  ASSERT_EQ(::symlink("Sub.lib", "d/toDir.lib"), 0);
  ASSERT_EQ(::symlink("nowhere", "d/broken.lib"), 0);
  ASSERT_EQ(::mkfifo("d/fifo.lib", 0600), 0);
  struct Case {
    const char* pattern;
    EntryKind kind;
    QStringList names;
  } cases[] = {
      {"d\\*.LIB", EntryKind::Files,
       {".hidden.lib", "b.lib", "broken.lib", "fifo.lib", "toFile.lib"}},
      {"d/*.lib", EntryKind::Dirs, {"Sub.lib", "broken.lib", "fifo.lib", "toDir.lib"}},
      {"d/*", EntryKind::Any,
       {".hidden.lib", "Sub.lib", "a.txt", "b.lib", "broken.lib", "fifo.lib", "toDir.lib", "toFile.lib"}},
      {"d/?.*", EntryKind::Any, {"a.txt", "b.lib"}},
      {"d/none*", EntryKind::Any, {}},
      {"missing/*", EntryKind::Any, {}},
  };
  for (const Case& c : cases) {
    QStringList expected;
    // Results keep the pattern's folder as "d/" with a forward slash, even for the backslash
    // pattern. The expected lists are in plain character order: ".hidden" before "Sub" before "a".
    for (const QString& n : c.names) expected << QStringLiteral("d/") + n;
    EXPECT_EQ(findEntries(QString::fromUtf8(c.pattern), c.kind), expected) << c.pattern;
  }
  QDir::setCurrent(QStringLiteral("d"));
  // With no folder in the pattern, names come back without a prefix.
  EXPECT_EQ(findEntries(QStringLiteral("*.txt")), QStringList{QStringLiteral("a.txt")});
}

TEST(Paths, AListedNameIsOneComponentNeverAPath) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("dir"));
  test::writeBytes(QStringLiteral("dir/Note1.LIB"), "x");
  struct Case {
    const char* name;
    NameProblem problem;
    const char* joined;  // in "dir"; "" when refused
  } cases[] = {
      {"note1.lib", NameProblem::None, "dir/Note1.LIB"},
      {"new.tag", NameProblem::None, "dir/new.tag"},
      {"\\..\\..\\victim.txt", NameProblem::Separator, ""},
      {"a\\b", NameProblem::Separator, ""},
      {"a/b", NameProblem::Separator, ""},
      {"..", NameProblem::DotDot, ""},
      {".", NameProblem::DotDot, ""},
      {"a..b", NameProblem::DotDot, ""},
      {"tab\there", NameProblem::Control, ""},
      {"line\nbreak", NameProblem::Control, ""},
      {"del\x7f", NameProblem::Control, ""},
      {"c1\u0085", NameProblem::Control, ""},
      {"", NameProblem::Empty, ""},
      {"张三.ile", NameProblem::None, "dir/张三.ile"},
  };
  // componentProblem gives one class per name. Any ".." inside a name is refused, as are ".",
  // separators of either kind, and control characters, including DEL and the C1 range (U+0085).
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(componentProblem(name), c.problem) << c.name;
    // joinComponent returns an empty string for every refused name. Otherwise it takes the on-disk
    // case of an existing entry, so "note1.lib" becomes "dir/Note1.LIB".
    EXPECT_EQ(joinComponent(QStringLiteral("dir"), name), QString::fromUtf8(c.joined)) << c.name;
  }
}

TEST(ReadFile, SpecialFilesAreRefusedWithoutWaiting) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("in"));
  test::writeBytes(QStringLiteral("outside.txt"), "secret");
  test::writeBytes(QStringLiteral("in/plain"), "12345");
  ASSERT_EQ(::mkfifo("in/fifo", 0600), 0);
  ASSERT_EQ(::symlink("../outside.txt", "in/out-link"), 0);
  ASSERT_EQ(::symlink("plain", "in/in-link"), 0);
  {
    QFile big(QStringLiteral("in/big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // qint64{2} << 30 is 2 GiB, which the default cap of readFile refuses as TooLarge.
    ASSERT_TRUE(big.resize(qint64{2} << 30));
  }
  // The FIFO has no writer: a blocking open would never return.
  EXPECT_EQ(readFile(QStringLiteral("in/fifo")).error, ReadError::NotRegularFile);
  // The FIFO is refused even when only its first 4 bytes are asked for. readFileStart returns at
  // most n bytes, so 99 on the 5-byte file gives 5.
  EXPECT_EQ(readFileStart(QStringLiteral("in/fifo"), 4).error, ReadError::NotRegularFile);
  EXPECT_EQ(readFile(QStringLiteral("in/big")).error, ReadError::TooLarge);
  const ReadResult start = readFileStart(QStringLiteral("in/plain"), 3);
  ASSERT_TRUE(start);
  EXPECT_EQ(std::string(start.data.begin(), start.data.end()), "123");
  EXPECT_EQ(readFileStart(QStringLiteral("in/plain"), 99).data.size(), 5u);

  struct Case {
    const char* name;
    std::optional<Refusal> why;
  } cases[] = {
      {"plain", std::nullopt},          {"in-link", std::nullopt},
      {"fifo", Refusal::NotRegularFile}, {"out-link", Refusal::Link},
      {"big", Refusal::TooLarge},       {"..\\plain", Refusal::BadName},
      {"missing", Refusal::CannotRead},
  };
  // Each name is screened inside "in" with a 1 MiB cap. A link that stays inside passes, while the
  // link to "../outside.txt" is refused as Link. "..\\plain" is refused by its name before any
  // disk access, and a missing file is CannotRead.
  for (const auto& c : cases)
    EXPECT_EQ(screenListedFile(QStringLiteral("in"), QString::fromUtf8(c.name), 1u << 20), c.why) << c.name;
}

TEST(Paths, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.ile", "TOM.ILE", true}, {"zj*.lib", "zjMyBook.LIB", true}, {"card?", "card8", true},
      {"card?", "card10", false}, {"*", "", true}, {"a*b*c", "aXXbYc", true}, {"a*b*c", "aXXbY", false},
      // A name may hold the wildcards themselves (legal here, unlike where
      // the old files came from): they are still matched as any characters.
      {"*", "**", true}, {"*.*", "a*.*b", true}, {"*.tag", "*x.tag", true}, {"a*", "a**", true},
      {"?*", "?*?", true}, {"*?", "?", true}, {"*.tag", "*.pag", false},
  };
  // '*' matches any run of characters, including none, and '?' matches exactly one. Case is
  // ignored ("*.ile" matches "TOM.ILE"), and a '*' or '?' in the name is matched as an ordinary
  // character.
  for (const auto& c : cases)
    EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
        << c.pattern << " " << c.name;
}

// Both ways of saving: synced for records, unsynced for caches.
TEST(SaveHelper, ReplacesAtomicallyAndKeepsOldFileOnFailure) {
  using Save = bool (*)(const QString&, std::string_view);
  const struct {
    const char* name;
    Save save;
  } savers[] = {{"saveFile", [](const QString& p, std::string_view d) { return saveFile(p, d); }},
                {"saveCacheFile", [](const QString& p, std::string_view d) { return saveCacheFile(p, d); }}};
  // The same checks run for both savers, each in a fresh TempCwd.
  for (const auto& s : savers) {
    SCOPED_TRACE(s.name);
    TempCwd cwd;
    const QString target = cwd.file(QStringLiteral("book.tag"));
    ASSERT_TRUE(s.save(target, std::string_view("old content")));
    EXPECT_EQ(test::readBytes(target), "old content");

    struct Case {
      std::int64_t failAfter;
      bool failCommit;
    } failures[] = {{0, false}, {3, false}, {-1, true}};
    // failAfter 0 fails on the first byte and 3 fails after three bytes. With -1 no write fails
    // and the commit fails instead. Every case must return false, leave "old content", and leave
    // no hidden temporary beside book.tag.
    for (const auto& f : failures) {
      AtomicFile::setFailAfterBytesForTesting(f.failAfter);
      AtomicFile::setFailCommitForTesting(f.failCommit);
      EXPECT_FALSE(s.save(target, std::string_view("new content that fails")));
      // The fault settings are set through static setters, so they are reset before the checks so
      // that the final save succeeds.
      AtomicFile::setFailAfterBytesForTesting(-1);
      AtomicFile::setFailCommitForTesting(false);
      EXPECT_EQ(test::readBytes(target), "old content");
      EXPECT_EQ(QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.tag")});
    }
    ASSERT_TRUE(s.save(target, std::string_view("new")));
    EXPECT_EQ(test::readBytes(target), "new");
  }
}

TEST(SaveHelper, FailsWhenFolderIsMissing) {
  // The missing folder is not created, and the save reports failure.
  EXPECT_FALSE(saveFile(QStringLiteral("/nonexistent-folder/x.tag"), std::string_view("x")));
}

TEST(ReadFile, ErrorsAndCaps) {
  TempCwd cwd;
  test::writeBytes(QStringLiteral("f"), "12345");
  EXPECT_EQ(readFile(QStringLiteral("missing")).error, ReadError::CannotOpen);
  // The cap applies to the whole file: a 5-byte file under a cap of 4 is refused rather than cut
  // short.
  EXPECT_EQ(readFile(QStringLiteral("f"), 4).error, ReadError::TooLarge);
  auto r = readFile(QStringLiteral("f"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r.data.size(), 5u);
  // A folder reports CannotOpen here, not NotRegularFile as the FIFO did.
  EXPECT_EQ(readFile(QStringLiteral(".")).error, ReadError::CannotOpen);
}

TEST(Records, ReaderBoundsAndWriterLayout) {
  RecordWriter w;
  // Offsets are u16 at 0, i32 at 2, u32 at 6, a 5-byte field at 10 and u8 at 15, so 16 bytes in
  // all. Byte 6 being 0x04 shows least significant first.
  w.u16(0xFFFF).i32(-1).u32(0x01020304).fixed("abc", 5).u8(7);
  const Bytes& b = w.data();
  ASSERT_EQ(b.size(), 2u + 4 + 4 + 5 + 1);
  EXPECT_EQ(b[6], 0x04);
  RecordReader r(b);
  EXPECT_EQ(*r.u16(0), 0xFFFF);
  EXPECT_EQ(*r.i32(2), -1);
  EXPECT_EQ(*r.u32(6), 0x01020304u);
  EXPECT_EQ(*r.cstr(10, 5), "abc");
  EXPECT_EQ(*r.u8(15), 7);
  // Reads past the end give an empty result. u32(13) would need bytes 13 to 16, and an offset of
  // SIZE_MAX must fail instead of wrapping when 2 is added.
  EXPECT_FALSE(r.u8(16));
  EXPECT_FALSE(r.u32(13));
  EXPECT_FALSE(r.bytes(static_cast<std::size_t>(-1), 2));
  Bytes copy = b;
  EXPECT_TRUE(putU16(copy, 0, 5));
  // putU32 at 14 would write bytes 14 to 17, past the 16-byte buffer, so it returns false.
  EXPECT_FALSE(putU32(copy, 14, 1));
}
