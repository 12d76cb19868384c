/*
 * Checks how the program folder is chosen and how a per-user program folder is built from an
 * installed suite and kept up to date. ChoiceTable calls chooseProgramFolder on fixed paths. The
 * other tests build a small installation in a temporary folder and call
 * preparePerUserProgramFolder on a per-user folder. They call it again after the user edits files
 * or a new package changes the installation. They check which entries become links into the
 * installation and which become copies, that the installation is only read, and that a shipped
 * file replaces a copy only when the user left that copy alone, as the folder's manifest records.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace lexor;

// Each row gives the LEXOR_HOME value, whether the installed folder /opt/lexor2003 is writable,
// and XDG_DATA_HOME. For example, with no LEXOR_HOME, a read-only install and an empty or relative
// data home, the folder falls back to home "/home/ann" + "/.local/share" + "/lexor2003".
TEST(ProgramFolder, ChoiceTable) {
  struct Case {
    const char* name;
    const char* lexorHome;
    bool writable;
    const char* dataHome;
    const char* folder;
    // Expected flag; when it is true the choice must also name the installed folder it is built
    // from.
    bool perUser;
  } cases[] = {
      {"a build or a folder of the user's own", "", true, "", "/opt/lexor2003", false},
      {"an installed, read-only suite", "", false, "/home/ann/.data", "/home/ann/.data/lexor2003", true},
      {"no XDG_DATA_HOME", "", false, "", "/home/ann/.local/share/lexor2003", true},
      {"a relative XDG_DATA_HOME is ignored", "", false, "data", "/home/ann/.local/share/lexor2003", true},
      {"LEXOR_HOME wins over a read-only folder", "/srv/lex", false, "/home/ann/.data", "/srv/lex", false},
      {"LEXOR_HOME wins over a writable folder", "/srv/lex", true, "", "/srv/lex", false},
  };
  for (const Case& c : cases) {
    const ProgramFolderChoice got =
        chooseProgramFolder(QString::fromUtf8(c.lexorHome), QStringLiteral("/opt/lexor2003"), c.writable,
                            QString::fromUtf8(c.dataHome), QStringLiteral("/home/ann"));
    EXPECT_EQ(got.folder, QString::fromUtf8(c.folder)) << c.name;
    EXPECT_EQ(got.perUser, c.perUser) << c.name;
    // installed is checked only for per-user rows; the other rows leave it unconstrained.
    if (c.perUser) {
      EXPECT_EQ(got.installed, QStringLiteral("/opt/lexor2003")) << c.name;
    }
  }
}

namespace {

// An installed suite in miniature: programs, a library, linked data
// folders, shipped books and the empty note database.
struct Installation {
  // Deleted with its contents when the Installation goes out of scope, together with any per-user
  // folder a test puts inside it.
  QTemporaryDir dir;
  // The per-user folders the tests place under dir sit beside "opt", so snapshot() of the root
  // never includes them.
  QString root() const { return dir.filePath(QStringLiteral("opt")); }
  void write(const QString& rel, const char* bytes) const {
    // Makes parent folders first, so nested paths such as "bdclib/1b0" can be written; tests also
    // call write later to change files as a new package would.
    QDir().mkpath(QFileInfo(root() + u'/' + rel).path());
    test::writeBytes(root() + u'/' + rel, bytes);
  }
  // The top-level programs and data folders are the entries the first-use test expects as links;
  // the bdclib files and usernote.mdb are the ones it expects as copies. The marker must not reach
  // the per-user folder.
  Installation() {
    write(QStringLiteral("lexor2003"), "program");
    write(QStringLiteral("libcorvex2003.so"), "library");
    write(QStringLiteral("lexor2003.usr"), "disc marker");
    write(QStringLiteral("dictlib/mivoec.idx"), "dictionary");
    write(QStringLiteral("wdpron2/w0.sd"), "voices");
    write(QStringLiteral("sound/right.wav"), "effect");
    write(QStringLiteral("font/pron.fon"), "font");
    write(QStringLiteral("doc/news.txt"), "news");
    write(QStringLiteral("bdclib/1b0"), "index of 1b0");
    write(QStringLiteral("bdclib/1b0.lib"), "library of 1b0");
    write(QStringLiteral("bdclib/root.mdb"), "root master");
    write(QStringLiteral("usernote.mdb"), "empty notes");
    write(QString::fromLatin1(kInstalledMarkerName), "installed");
  }
  // Every file under the installed folder with its bytes.
  std::map<QString, std::string> snapshot() const {
    std::map<QString, std::string> out;
    // std::function lets the lambda call itself for subfolders; any added, removed or changed file
    // below the root makes two snapshots differ.
    std::function<void(const QString&)> walk = [&](const QString& d) {
      for (const QFileInfo& f : QDir(d).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (f.isDir()) walk(f.filePath());
        else out[f.filePath()] = test::readBytes(f.filePath());
      }
    };
    walk(root());
    return out;
  }
};

}  // namespace

TEST(ProgramFolder, FirstUseLinksTheDataAndCopiesWhatProgramsWrite) {
  Installation inst;
  // Taken before preparation and compared at the end to show the installation was not written.
  const auto before = inst.snapshot();
  const QString home = inst.dir.filePath(QStringLiteral("home/ann/.local/share/lexor2003"));
  QString error;
  ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << error.toStdString();
  // Each entry must be a symbolic link whose target is the same entry in the installation.
  for (const char* linked : {"lexor2003", "libcorvex2003.so", "lexor2003.usr", "dictlib", "wdpron2", "sound", "font", "doc"}) {
    const QFileInfo f(home + u'/' + QString::fromLatin1(linked));
    EXPECT_TRUE(f.isSymLink()) << linked;
    EXPECT_EQ(f.symLinkTarget(), inst.root() + u'/' + QString::fromLatin1(linked)) << linked;
  }
  // Files the programs write must be real copies, not links, so that writing them never touches
  // the installation.
  for (const char* copied : {"bdclib/1b0", "bdclib/1b0.lib", "bdclib/root.mdb", "usernote.mdb"}) {
    const QFileInfo f(home + u'/' + QString::fromLatin1(copied));
    EXPECT_TRUE(f.isFile() && !f.isSymLink()) << copied;
  }
  // bdclib is a real folder holding copies, not a link, even though it exists in the installation.
  EXPECT_FALSE(QFileInfo(home + QStringLiteral("/bdclib")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(home + u'/' + QString::fromLatin1(kInstalledMarkerName)));
  // Reading through the dictlib link reaches the installed bytes.
  EXPECT_EQ(test::readBytes(home + QStringLiteral("/dictlib/mivoec.idx")), std::string("dictionary"));
  EXPECT_EQ(inst.snapshot(), before);  // the installation is only read
}

TEST(ProgramFolder, ReuseAndPackageUpgradeKeepWhatTheUserWrote) {
  Installation inst;
  const QString home = inst.dir.filePath(QStringLiteral("share/lexor2003"));
  QString error;
  // The first call builds the folder; everything written after it stands for the user's own work.
  ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error));
  // The learner's own: a user book, an edited shipped library, notes, records.
  test::writeBytes(home + QStringLiteral("/bdclib/zjmine"), "user book index");
  test::writeBytes(home + QStringLiteral("/bdclib/zjmine.lib"), "user book library");
  test::writeBytes(home + QStringLiteral("/bdclib/1b0.lib"), "edited library of 1b0");
  test::writeBytes(home + QStringLiteral("/usernote.mdb"), "notes of every learner");
  // A folder the installation does not have, which must survive every later call.
  QDir().mkpath(home + QStringLiteral("/ann.ile"));
  test::writeBytes(home + QStringLiteral("/ann.ile/1b0.tag"), "tags");

  // A reuse changes nothing.
  ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << error.toStdString();
  // A second call with nothing new changes none of the user's files.
  EXPECT_EQ(test::readBytes(home + QStringLiteral("/bdclib/1b0.lib")), std::string("edited library of 1b0"));

  // A new package: a new shipped book, a changed 1b0, a new data folder and
  // a new program; the old installation's folder moved.
  inst.write(QStringLiteral("bdclib/12b0"), "index of 12b0");
  inst.write(QStringLiteral("bdclib/12b0.lib"), "library of 12b0");
  // The package changes 1b0.lib, but the user's edited copy must stay "edited library of 1b0".
  inst.write(QStringLiteral("bdclib/1b0.lib"), "new library of 1b0");
  inst.write(QStringLiteral("usernote.mdb"), "new empty notes");
  // A new top-level program must appear in the per-user folder after the next call.
  inst.write(QStringLiteral("lexorgame"), "games");
  ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << error.toStdString();
  // Lists both the user's files that must keep their bytes and the newly shipped files that must
  // now appear.
  const struct {
    const char* file;
    const char* bytes;
  } kept[] = {
      {"bdclib/zjmine", "user book index"},
      {"bdclib/zjmine.lib", "user book library"},
      {"bdclib/1b0.lib", "edited library of 1b0"},
      {"usernote.mdb", "notes of every learner"},
      {"ann.ile/1b0.tag", "tags"},
      {"bdclib/12b0", "index of 12b0"},
      {"bdclib/12b0.lib", "library of 12b0"},
      {"lexorgame", "games"},
  };
  for (const auto& k : kept) EXPECT_EQ(test::readBytes(home + u'/' + QString::fromLatin1(k.file)), std::string(k.bytes)) << k.file;

  // A link that points at a folder that is gone is made anew.
  QFile::remove(home + QStringLiteral("/doc"));
  // Replaces the doc link with one pointing at a path that does not exist.
  ASSERT_TRUE(QFile::link(inst.dir.filePath(QStringLiteral("gone/doc")), home + QStringLiteral("/doc")));
  // This call must make the link anew, so news.txt can be read through it again.
  ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error));
  EXPECT_EQ(test::readBytes(home + QStringLiteral("/doc/news.txt")), std::string("news"));
}

TEST(ProgramFolder, AFolderThatCannotBeMadeIsNamed) {
  Installation inst;
  // A file stands where the folder's parent should be.
  test::writeBytes(inst.dir.filePath(QStringLiteral("blocked")), "x");
  // The parent of home is a file, so home cannot be created; the call must fail and the error text
  // must contain home.
  const QString home = inst.dir.filePath(QStringLiteral("blocked/lexor2003"));
  QString error;
  EXPECT_FALSE(preparePerUserProgramFolder(inst.root(), home, &error));
  EXPECT_TRUE(error.contains(home)) << error.toStdString();
}

// One shipped book, 4b0.lib, across three packages: what the user did to his
// copy and what the manifest says decide whether a newer shipped file
// replaces the copy.
TEST(ProgramFolder, NewerShippedFilesReplaceOnlyCopiesTheUserLeftAlone) {
  // Kept leaves the manifest written by the first call, Removed deletes it, Damaged cuts it short.
  enum class Manifest { Kept, Removed, Damaged };
  struct Case {
    const char* name;
    const char* local;  // the user's copy after the first start: nullptr untouched, "" removed
    Manifest manifest;  // the manifest after the first start
    const char* shipped2;  // nullptr: no longer shipped
    // Expected bytes of the copy after the second package; want3 is the same after the third.
    const char* want2;
    const char* shipped3;
    const char* want3;
  } cases[] = {
      {"unedited, corrected twice", nullptr, Manifest::Kept, "v2", "v2", "v3", "v3"},
      {"unedited, not corrected", nullptr, Manifest::Kept, "v1", "v1", "v2", "v2"},
      {"edited, corrected", "mine", Manifest::Kept, "v2", "mine", "v3", "mine"},
      {"removed by the user comes back", "", Manifest::Kept, "v2", "v2", "v3", "v3"},
      {"no longer shipped, then shipped again", nullptr, Manifest::Kept, nullptr, "v1", "v3", "v3"},
      {"copied before a run was cut short", "v2", Manifest::Kept, "v2", "v2", "v3", "v3"},
      {"a folder older than manifests keeps what it cannot vouch for", nullptr, Manifest::Removed, "v2", "v1", "v3", "v1"},
      {"a folder older than manifests records a copy as shipped", nullptr, Manifest::Removed, "v1", "v1", "v3", "v3"},
      {"a damaged manifest vouches for nothing", nullptr, Manifest::Damaged, "v2", "v1", "v3", "v1"},
  };
  // Each case starts fresh: the installation ships 4b0.lib as "v1" and the first call copies it.
  for (const Case& c : cases) {
    Installation inst;
    inst.write(QStringLiteral("bdclib/4b0.lib"), "v1");
    const QString home = inst.dir.filePath(QStringLiteral("share/lexor2003"));
    const QString copy = home + QStringLiteral("/bdclib/4b0.lib");
    const QString manifest = home + u'/' + QString::fromLatin1(kShippedManifestName);
    QString error;
    ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << c.name;
    ASSERT_EQ(test::readBytes(copy), std::string("v1")) << c.name;
    // nullptr leaves the copy, "" removes it, and any other text overwrites it.
    if (c.local && !*c.local) QFile::remove(copy);
    else if (c.local) test::writeBytes(copy, c.local);
    if (c.manifest == Manifest::Removed) QFile::remove(manifest);
    if (c.manifest == Manifest::Damaged) {
      const std::string text = test::readBytes(manifest);
      // Keeps the manifest's text only up to 20 bytes before the first "4b0.lib", so that entry is
      // lost.
      test::writeBytes(manifest, text.substr(0, text.find("4b0.lib") - 20).c_str());
    }
    // A record folder the user made, which no package may change.
    QDir().mkpath(home + QStringLiteral("/ann.ile"));
    test::writeBytes(home + QStringLiteral("/ann.ile/4b0.tag"), "records");
    // The two packages run in order, each on what the one before left. For example, "no longer
    // shipped, then shipped again": package 2 removes the shipped file and the copy stays "v1";
    // package 3 ships "v3", and the untouched copy is replaced.
    for (const auto& [shipped, want] : {std::pair{c.shipped2, c.want2}, std::pair{c.shipped3, c.want3}}) {
      if (shipped) inst.write(QStringLiteral("bdclib/4b0.lib"), shipped);
      else QFile::remove(inst.root() + QStringLiteral("/bdclib/4b0.lib"));
      ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << c.name << error.toStdString();
      EXPECT_EQ(test::readBytes(copy), std::string(want)) << c.name << " (package " << (shipped ? shipped : "without it") << ")";
      // Another book shipped unchanged must keep its first-use copy in every case.
      EXPECT_EQ(test::readBytes(home + QStringLiteral("/bdclib/1b0.lib")), std::string("library of 1b0")) << c.name;
      EXPECT_EQ(test::readBytes(home + QStringLiteral("/ann.ile/4b0.tag")), std::string("records")) << c.name;
    }
  }
}

// A shipped book's index and library across three packages: one file of the
// book that the user changed keeps both, so an index never meets a library
// of another version; a book left alone is replaced whole.
TEST(ProgramFolder, ABooksIndexAndLibraryAreKeptOrReplacedTogether) {
  // The two files of one book; nullptr leaves a file as it is, "" removes it, and other text is
  // written.
  struct Files {
    const char* index;  // nullptr: leave as it is; "": remove
    const char* lib;
  };
  // For each of the two packages: the user's change, then the shipped files, then the expected
  // copies. For example, "library edited, index corrected" keeps index "i1" beside "mine", because
  // the book has one edited file.
  struct Case {
    const char* name;
    Files local2;   // the user's copies before the second package
    Files shipped2;
    Files want2;
    Files local3;   // before the third
    Files shipped3;
    Files want3;
  } cases[] = {
      {"untouched, both corrected", {}, {"i2", "l2"}, {"i2", "l2"}, {}, {"i3", "l3"}, {"i3", "l3"}},
      {"untouched, only the index corrected", {}, {"i2", "l1"}, {"i2", "l1"}, {}, {"i2", "l3"}, {"i2", "l3"}},
      {"library edited, index corrected: both kept", {nullptr, "mine"}, {"i2", "l1"}, {"i1", "mine"}, {},
       {"i3", "l3"}, {"i1", "mine"}},
      {"index edited, library corrected: both kept", {"mine", nullptr}, {"i1", "l2"}, {"mine", "l1"}, {},
       {"i3", "l3"}, {"mine", "l1"}},
      {"library edited, both corrected: both kept", {nullptr, "mine"}, {"i2", "l2"}, {"i1", "mine"}, {},
       {"i2", "l2"}, {"i1", "mine"}},
      {"the edited library removed: the book comes back whole", {nullptr, "mine"}, {"i2", "l2"}, {"i1", "mine"},
       {nullptr, ""}, {"i3", "l3"}, {"i3", "l3"}},
      {"a removed index comes back with its library", {"", nullptr}, {"i2", "l2"}, {"i2", "l2"}, {}, {"i3", "l3"},
       {"i3", "l3"}},
  };
  for (const Case& c : cases) {
    Installation inst;
    // Both files of book 4b0 are shipped and copied at first use as "i1" and "l1".
    inst.write(QStringLiteral("bdclib/4b0"), "i1");
    inst.write(QStringLiteral("bdclib/4b0.lib"), "l1");
    const QString home = inst.dir.filePath(QStringLiteral("share/lexor2003"));
    QString error;
    ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << c.name;
    QDir().mkpath(home + QStringLiteral("/ann.ile"));
    test::writeBytes(home + QStringLiteral("/ann.ile/4b0.tag"), "tags");
    test::writeBytes(home + QStringLiteral("/ann.ile/4b0.pag"), "pages");
    const QString index = home + QStringLiteral("/bdclib/4b0"), lib = home + QStringLiteral("/bdclib/4b0.lib");
    // Applies one Files entry to a copy, with the same nullptr and "" rules.
    auto apply = [](const QString& at, const char* bytes) {
      if (bytes && !*bytes) QFile::remove(at);
      else if (bytes) test::writeBytes(at, bytes);
    };
    // A missing file compares as "<missing>", so a removed copy shows up as a readable mismatch.
    auto have = [](const QString& at) { return QFileInfo::exists(at) ? test::readBytes(at) : std::string("<missing>"); };
    const struct {
      Files local, shipped, want;
    } steps[] = {{c.local2, c.shipped2, c.want2}, {c.local3, c.shipped3, c.want3}};
    int package = 2;
    for (const auto& s : steps) {
      apply(index, s.local.index);
      apply(lib, s.local.lib);
      // Every row ships both files, so both installed files are written before each call.
      inst.write(QStringLiteral("bdclib/4b0"), s.shipped.index);
      inst.write(QStringLiteral("bdclib/4b0.lib"), s.shipped.lib);
      ASSERT_TRUE(preparePerUserProgramFolder(inst.root(), home, &error)) << c.name << error.toStdString();
      EXPECT_EQ(have(index), std::string(s.want.index)) << c.name << ", package " << package;
      EXPECT_EQ(have(lib), std::string(s.want.lib)) << c.name << ", package " << package;
      // Every other file of the folder is as it was.
      EXPECT_EQ(have(home + QStringLiteral("/bdclib/1b0")), "index of 1b0") << c.name;
      EXPECT_EQ(have(home + QStringLiteral("/bdclib/1b0.lib")), "library of 1b0") << c.name;
      EXPECT_EQ(have(home + QStringLiteral("/ann.ile/4b0.tag")), "tags") << c.name;
      EXPECT_EQ(have(home + QStringLiteral("/ann.ile/4b0.pag")), "pages") << c.name;
      // bdclib must hold exactly 1b0, 1b0.lib, root.mdb, 4b0 and 4b0.lib: 5 files, with nothing
      // left behind.
      EXPECT_EQ(QDir(home + QStringLiteral("/bdclib")).entryList(QDir::Files).size(), 5) << c.name;
      ++package;
    }
  }
}
