// The import tool end to end on a small word file and a fixture dictionary:
// start-up, the new book, tmp.txt, note12, titles, replacing a book.
#include "engine/fixtures/bookfixture.h"
#include "gdsimport/lib/tests/gdsfile.h"
#include "gdsimport/tool/importtool.h"
#include "gdsimport/tool/mainform.h"
#include "common/dictwriter.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/testsupport/killpoints.h"
#include "platform/testsupport/testservices.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

using corvex::fixtures::gbk;
using lexor::test::readBytes;
using lexor::test::testServices;
using lexor::test::writeBytes;

class ImportTool : public ::testing::Test {
 protected:
  void SetUp() override {
    writeDictionaries();
    // The user folder has to be a folder. StartFindsTheUserFolderOnly shows that a name whose
    // ".ile" entry is a plain file gives NoUser.
    ASSERT_TRUE(QDir(prog.root()).mkpath(QStringLiteral("tester.ile")));
    lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("User"), QStringLiteral("name"),
                          QStringLiteral("tester"));
  }
  void TearDown() override { gdstool::finishTool(); }

  // The import takes the phonetics of apple and bow from the word dictionary: the tests expect
  // "$apple[ap]" and "$bow[bau]". Without the phrase dictionary, startTool stops with
  // NoDictionaries, so both dictionaries have to be written.
  void writeDictionaries() {
    std::vector<ktcomm::DictEntry> words(2);
    words[0].headword = "apple";
    words[0].phonetics = "ap";
    words[0].sections[ktcomm::SectionMeaning] = {gbk("苹果")};
    words[1].headword = "bow";
    words[1].phonetics = "bau";
    words[1].sections[ktcomm::SectionMeaning] = {gbk("弓")};
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, words, prog.path("dictlib/mivoec.idx"),
                                        prog.path("dictlib/mivoec.lib")));
    std::vector<ktcomm::DictEntry> phrases(1);
    phrases[0].headword = "give up";
    phrases[0].sections[ktcomm::SectionMeaning] = {gbk("放弃")};
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, phrases, prog.path("dictlib/mivoexp.idx"),
                                        prog.path("dictlib/mivoexp.lib")));
  }

  // A word file of three records beside the program folder.
  QString wordFile() {
    const QString path = prog.path("words.gds");
    // The word fields carry extra marks ("apple  1", "**bow2"). The tests expect them to come out
    // as apple and bow, so the import matches these records to their dictionary words. zebra is in
    // neither dictionary.
    writeBytes(path, gdsimport::test::wordFile(gdsimport::kGdsLayout, {{"apple  1", "", gbk("苹果 12")},
                                                                       {"**bow2", "", gbk("鞠躬")},
                                                                       {"zebra", "", gbk("斑马")}}));
    return path;
  }
  // The path is relative to the current folder, which startTool makes the user folder, so
  // "../bdclib" is the program folder's book folder. The index file has no extension, and the
  // library file is the same name plus ".lib". The title goes through gbk before the path is
  // resolved.
  std::string book(const std::string& title, const char* ext = "") {
    return readBytes(lexor::resolveGbkPath(std::string("../bdclib/zj") + gbk(title) + ext));
  }

  corvex::fixtures::ProgramFolder prog{QStringLiteral("other")};
};

TEST_F(ImportTool, ImportsAWordFileIntoAUserBookAndLeavesNote12Alone) {
  QString userDir;
  ASSERT_EQ(gdstool::startTool(&userDir), gdstool::StartOutcome::Ready);
  EXPECT_EQ(QDir(userDir).dirName(), QStringLiteral("tester.ile"));
  const std::string note12 = "$wrong[]x$";
  writeBytes("note12.lib", note12);
  writeBytes("note12", std::string(4, '\0'));

  EXPECT_TRUE(gdstool::importWordFile(wordFile(), QStringLiteral("  我的书  ")));
  EXPECT_EQ(testServices().messages->texts(), QStringList{QStringLiteral("词库导入成功")});
  const std::string lib = book("我的书", ".lib");
  EXPECT_NE(lib.find("$apple[ap]"), std::string::npos) << lib;
  EXPECT_NE(lib.find("$bow[bau]"), std::string::npos) << lib;
  EXPECT_NE(lib.find("$zebra[]" + gbk("斑马")), std::string::npos) << "a word the dictionary lacks keeps the file's explanation";
  EXPECT_EQ(book("我的书").size(), 12u) << "three positions in the index";
  EXPECT_FALSE(QFile::exists(QStringLiteral("tmp.txt")));
  EXPECT_EQ(readBytes("note12.lib"), note12);
  EXPECT_EQ(readBytes("note12"), std::string(4, '\0'));
}

// Killed at any rename or sync, the import leaves the book folder without the
// book or with the whole book, and no decoded text once the user folder is
// read again.
TEST_F(ImportTool, AKilledImportLeavesNoDecodedTextBehind) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  const QString file = wordFile();
  const auto before = lexor::test::filesUnder(prog.root());
  const lexor::test::KillReport r = lexor::test::killAtEveryPoint(
      {[&] {
         lexor::test::emptyFolder(prog.root());
         lexor::test::putFiles(prog.root(), before);
         QDir::setCurrent(prog.path("tester.ile"));  // made anew
       },
       [&] { gdstool::importWordFile(file, QStringLiteral("mine")); },
       [&] { return lexor::test::filesUnder(prog.root()); },
       [&] {
         lexor::readFile(prog.path("tester.ile/any.tag"));
         lexor::readFile(prog.path("bdclib/any"));
       }});
  EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
  // More than 4 kill points means the import really reached its renames and syncs. The kill
  // counters are then set back to 0 after the run.
  EXPECT_GT(r.points, 4);
  lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
  lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
}

// A book "mine" is planted first. The "mine.lib" title would otherwise meet it, and the listing of
// the book folder has files to compare. An empty message in a case means only that exactly one Ok
// message must be shown; its text is not fixed.
TEST_F(ImportTool, RefusesMissingInputAndHostileTitles) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  const QString file = wordFile();
  writeBytes(lexor::resolveGbkPath("../bdclib/zjmine.lib"), "$old[]x$");
  writeBytes(lexor::resolveGbkPath("../bdclib/zjmine"), std::string(4, '\0'));
  const QStringList before = QDir(prog.bookFolder()).entryList(QDir::Files);
  struct Case {
    QString file, title, message;
  };
  const Case cases[] = {
      {QStringLiteral("  "), QStringLiteral("书"), QStringLiteral("您还没有指定要导入的文件.")},
      {file, QStringLiteral("   "), QStringLiteral("您还没有指定书名.")},
      {file, QStringLiteral("../../evil"), QString()},
      {file, QStringLiteral("a\\b"), QString()},
      {file, QStringLiteral(".."), QString()},
      {file, QStringLiteral("*"), QString()},
      {file, QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QString()},
      {file, QStringLiteral("mine.lib"), QString()},  // would be the library file of the book "mine"
      {prog.path("missing.gds"), QStringLiteral("书"), QStringLiteral("词库导入失败")},
  };
  for (const Case& c : cases) {
    testServices().messages->shown.clear();
    EXPECT_FALSE(gdstool::importWordFile(c.file, c.title)) << c.title.toStdString();
    ASSERT_EQ(testServices().messages->shown.size(), 1u) << c.title.toStdString();
    // Every refusal is an Ok message. None of them is the Yes/No replace question, not even for
    // "mine.lib", whose name matches an existing book file.
    EXPECT_EQ(testServices().messages->shown[0].buttons, lexor::MsgButtons::Ok) << "refused, not asked about";
    if (!c.message.isEmpty()) EXPECT_EQ(testServices().messages->texts().front(), c.message);
    EXPECT_FALSE(QFile::exists(QStringLiteral("tmp.txt")));
  }
  // The book folder lists the same files as before. No stray file appears at the top of the
  // program folder either.
  EXPECT_EQ(QDir(prog.bookFolder()).entryList(QDir::Files), before) << "no book file was made";
  EXPECT_FALSE(QFile::exists(prog.path("evil")));
}

// The first import has no queued answer, so the default No of the replace question keeps the old
// library byte for byte. The second import answers Yes and uses the title "MINE". It replaces the
// lowercase "mine" book in place, so the title is matched regardless of letter case.
TEST_F(ImportTool, ReplacesAnExistingBookOnlyAfterAYes) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  writeBytes(lexor::resolveGbkPath("../bdclib/zjmine.lib"), "$old[]x$");
  writeBytes(lexor::resolveGbkPath("../bdclib/zjmine"), std::string(4, '\0'));
  EXPECT_FALSE(gdstool::importWordFile(wordFile(), QStringLiteral("mine"))) << "Enter keeps the book";
  EXPECT_EQ(book("mine", ".lib"), "$old[]x$");
  EXPECT_EQ(testServices().messages->shown.at(0).buttons, lexor::MsgButtons::YesNoDefaultNo);

  testServices().messages->answers = {lexor::MsgAnswer::Yes};
  EXPECT_TRUE(gdstool::importWordFile(wordFile(), QStringLiteral("MINE")))
      << "the title matches the book regardless of letter case";
  EXPECT_NE(book("mine", ".lib").find("apple"), std::string::npos);
  EXPECT_EQ(testServices().messages->texts().back(), QStringLiteral("词库导入成功"));
}

// A book that cannot be written names its files and the reason, not only
// "词库导入失败".
TEST_F(ImportTool, AFailedWriteSaysWhichFilesAndWhy) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  // A folder where the library would go: no rename can put the book there.
  const QString lib = lexor::resolveGbkPath("../bdclib/zjmine.lib");
  ASSERT_TRUE(QDir().mkpath(lib + QStringLiteral("/inside")));
  testServices().messages->answers = {lexor::MsgAnswer::Yes};
  EXPECT_FALSE(gdstool::importWordFile(wordFile(), QStringLiteral("mine")));
  const QStringList texts = testServices().messages->texts();
  ASSERT_FALSE(texts.isEmpty());
  const QString last = texts.back();
  EXPECT_TRUE(last.startsWith(QStringLiteral("词库导入失败："))) << last.toStdString();
  EXPECT_TRUE(last.contains(QFileInfo(lib).absoluteFilePath())) << last.toStdString();
  EXPECT_TRUE(last.contains(QFileInfo(lib).absolutePath() + QStringLiteral("/zjmine、"))) << last.toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("词库导入失败")));
  EXPECT_TRUE(QFileInfo(lib).isDir());
}

// writeFailureReason chooses the reason from the error number and the free space. ENOSPC and
// EDQUOT give the disk-full text. Error 0 with 2^62 bytes needed also gives it, because no disk
// has that much free. EROFS and EACCES give their own texts, and any other error gives the
// system's strerror text.
TEST(ImportWriteFailure, TheReasonInTheLearnersWords) {
  QTemporaryDir dir;
  const struct {
    int error;
    qint64 needed;
    QString reason;
  } cases[] = {
      {ENOSPC, 10, QStringLiteral("磁盘空间不足")},
      {EDQUOT, 10, QStringLiteral("磁盘空间不足")},
      {0, qint64(1) << 62, QStringLiteral("磁盘空间不足")},  // more than any disk holds
      {EROFS, 10, QStringLiteral("磁盘是只读的")},
      {EACCES, 10, QStringLiteral("没有写入这个文件夹的权限")},
      {EIO, 10, QString::fromLocal8Bit(std::strerror(EIO))},
  };
  for (const auto& c : cases) EXPECT_EQ(gdstool::writeFailureReason(c.error, dir.path(), c.needed), c.reason) << c.error;
  // writeFailureText joins the file names with "、" and puts the reason in full-width parentheses
  // after them.
  EXPECT_EQ(gdstool::writeFailureText({QStringLiteral("/b/zjx"), QStringLiteral("/b/zjx.lib")}, QStringLiteral("磁盘空间不足")),
            QStringLiteral("词库导入失败：文件 /b/zjx、/b/zjx.lib 写不进去（磁盘空间不足）。"));
}

// The 100-byte file ends within its header. The garbled file's word fields hold GBK text and
// control bytes, so neither file yields an English word. Each file is tried once with no book and
// once over an existing book.
TEST_F(ImportTool, AFileThatGivesNoWordFailsAndLeavesTheBookFolderAsItWas) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  // A file no longer than its header, and one whose word fields hold no English word.
  const QString shortFile = prog.path("short.gds");
  writeBytes(shortFile, std::string(100, 'H'));
  const QString garbled = prog.path("garbled.gds");
  writeBytes(garbled, gdsimport::test::wordFile(gdsimport::kGdsLayout, {{gbk("乱码"), "", gbk("乱码")},
                                                                       {"\x01\x02", "", "\x03"}}));
  struct Case {
    QString file;
    bool bookBefore;
  };
  const Case cases[] = {{shortFile, false}, {garbled, false}, {shortFile, true}, {garbled, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString() + (c.bookBefore ? " over a book" : ""));
    // Both book files are removed each round, so one case's book cannot leak into the next.
    QFile::remove(lexor::resolveGbkPath("../bdclib/zjmine"));
    QFile::remove(lexor::resolveGbkPath("../bdclib/zjmine.lib"));
    if (c.bookBefore) {
      writeBytes(lexor::resolveGbkPath("../bdclib/zjmine.lib"), "$old[]x$");
      writeBytes(lexor::resolveGbkPath("../bdclib/zjmine"), std::string(4, '\0'));
    }
    // Fresh services each round, so back() is this round's last message. The queued Yes lets the
    // import past any replace question, so a failure comes from the file itself.
    lexor::test::installTestServices();
    testServices().messages->answers = {lexor::MsgAnswer::Yes};  // replace, should there be a book
    EXPECT_FALSE(gdstool::importWordFile(c.file, QStringLiteral("mine")));
    EXPECT_EQ(testServices().messages->texts().back(), QStringLiteral("词库导入失败"));
    // Over a book, the old index and library survive byte for byte. Without one, no empty book is
    // created.
    if (c.bookBefore) {
      EXPECT_EQ(book("mine", ".lib"), "$old[]x$");
      EXPECT_EQ(book("mine"), std::string(4, '\0'));
    } else {
      EXPECT_FALSE(lexor::pathExists(QStringLiteral("../bdclib/zjmine"))) << "no empty book is left";
      EXPECT_FALSE(lexor::pathExists(QStringLiteral("../bdclib/zjmine.lib")));
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("tmp.txt")));
  }
}

// The book put back after a failed import (the import made it an empty book),
// killed at every point: the empty book or the book as it was, never an
// index without its library, and no scratch folder or journal left.
TEST_F(ImportTool, APutBackKilledAnywhereLeavesTheEmptyBookOrTheOldOne) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  const QString index = prog.path("bdclib/zjmine"), lib = prog.path("bdclib/zjmine.lib");
  writeBytes(index, "");
  writeBytes(lib, "$");
  const auto emptyBook = lexor::test::filesUnder(prog.root());
  struct Row {
    const char* what;
    bool indexKept, libKept;
  };
  const Row rows[] = {{"both were there", true, true}, {"neither was there", false, false},
                      {"only the library was there", false, true}, {"only the index was there", true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    lexor::ReadResult keptIndex, keptLib;
    // The old book is a 4-byte zero index and the library "$old$". Only the files marked kept
    // should exist once killAtEveryPoint returns.
    keptIndex.data = {0, 0, 0, 0};
    keptLib.data = {'$', 'o', 'l', 'd', '$'};
    if (!row.indexKept) keptIndex.error = lexor::ReadError::CannotOpen;
    if (!row.libKept) keptLib.error = lexor::ReadError::CannotOpen;
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint(
        {[&] {
           lexor::test::emptyFolder(prog.root());
           lexor::test::putFiles(prog.root(), emptyBook);
           QDir::setCurrent(prog.path("tester.ile"));  // made anew
         },
         [&] { gdstool::putBackBook(index, keptIndex, lib, keptLib); },
         [&] { return lexor::test::filesUnder(prog.root()); },
         [&] { lexor::readFile(prog.path("bdclib/any")); }});
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    // At least 4 kill points across renames, syncs and deletes. All three counters are then set
    // back to 0.
    EXPECT_GT(r.points, 3);
    EXPECT_EQ(lexor::pathExists(index), row.indexKept);
    EXPECT_EQ(lexor::pathExists(lib), row.libKept);
    if (row.libKept) EXPECT_EQ(readBytes(lib), "$old$");
  }
  lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
  lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
  lexor::killAtForTesting(lexor::FaultPoint::Delete, 0);
}

// A file whose last record is cut after its word. The
// word takes its meaning from the meaning library or the dictionary, or is
// left out and the outcome says so; checked through the window's import over
// every file of the program folder afterwards (no kill).
TEST_F(ImportTool, AWordWithoutAMeaningAnywhereIsLeftOutAndTheOutcomeSaysSo) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  lexor::RecordWriter mean;  // the meaning library: 64-byte word, 160-byte meaning, sorted
  mean.fixed("pear", 64).fixed(gbk("n.梨"), 160);
  writeBytes(prog.path("dictlib/wm20000.idx"), std::string(mean.data().begin(), mean.data().end()));
  const std::string note12 = "$wrong[]x$";
  writeBytes("note12.lib", note12);
  writeBytes("note12", std::string(4, '\0'));
  // The import takes the phonetics from the dictionary but keeps the file's own explanation. A
  // book record is word[phonetics]meaning.
  const std::string appleRecord = "apple[ap]" + gbk("苹果");
  struct Row {
    const char* what;
    std::vector<gdsimport::test::RawRecord> records;
    std::string cutWord;  // the last record: its word field and nothing after it
    std::vector<std::string> bookRecords;
    QString outcome;
  };
  // The rows cover a cut word known nowhere, which is left out and reported. A cut word the
  // dictionary knows takes its phonetics and meaning. pear takes the library meaning with empty
  // phonetics, because the dictionary lacks pear. In the last row only the unknown cut word is
  // present, so no book is made and the outcome is a failure.
  const Row rows[] = {
      {"cut after a word known nowhere", {{"apple", "", gbk("苹果")}}, "xyzzy", {appleRecord},
       QStringLiteral("词库导入成功\n有 1 个单词在词库文件、词义库和词典中都没有词义，没有导入：xyzzy")},
      {"cut after a word of the dictionary", {{"apple", "", gbk("苹果")}}, "bow", {appleRecord, "bow[bau]" + gbk("弓")},
       QStringLiteral("词库导入成功")},
      {"empty explanations: the meaning library, then left out",
       {{"pear", "", ""}, {"plugh", "", "  "}, {"apple", "", gbk("苹果")}}, "xyzzy",
       {"pear[]" + gbk("n.梨"), appleRecord},
       QStringLiteral("词库导入成功\n有 2 个单词在词库文件、词义库和词典中都没有词义，没有导入：plugh、xyzzy")},
      {"nothing but a word known nowhere", {}, "xyzzy", {},
       QStringLiteral("词库导入失败\n有 1 个单词在词库文件、词义库和词典中都没有词义，没有导入：xyzzy")},
  };
  gdstool::MainForm form;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    lexor::test::installTestServices();
    const QString file = prog.path("cut.gds");
    // The cut word is padded to the layout's word size and appended after the whole records, so
    // the file ends right after a word field.
    writeBytes(file, gdsimport::test::wordFile(gdsimport::kGdsLayout, row.records) +
                         gdsimport::test::padded(row.cutWord, gdsimport::kGdsLayout.wordBytes));
    // The previous row's book is removed before the snapshot, so each row's expected files start
    // from no book.
    QFile::remove(prog.path("bdclib/zjcut"));
    QFile::remove(prog.path("bdclib/zjcut.lib"));
    const lexor::test::FolderState before = lexor::test::filesUnder(prog.root());
    // The window's own controls are driven, so the outcome message is the one the learner would
    // see.
    form.teFileName->setText(file);
    form.teBookName->setText(QStringLiteral("cut"));
    form.btImport->click();
    EXPECT_EQ(testServices().messages->texts(), QStringList{row.outcome});

    // Every file afterwards: the book's two files, when it was made, and nothing else changed.
    lexor::test::FolderState expected = before;
    // Each index entry is the position of the "$" just before its record, stored as a native
    // 4-byte int. For example, lib starts as "$", so apple is at 0. After "$" + appleRecord + "$",
    // the next entry is appleRecord.size() + 1.
    if (!row.bookRecords.empty()) {
      std::string lib = "$";
      std::string index;
      for (const std::string& r : row.bookRecords) {
        const std::int32_t at = static_cast<std::int32_t>(lib.size()) - 1;
        index.append(reinterpret_cast<const char*>(&at), 4);
        lib += r + "$";
      }
      expected[QStringLiteral("bdclib/zjcut")] = index;
      expected[QStringLiteral("bdclib/zjcut.lib")] = lib;
    }
    const lexor::test::FolderState after = lexor::test::filesUnder(prog.root());
    // Every file after the import is compared with the expectation in both directions. An extra
    // file fails as left behind, and an absent one as missing.
    for (const auto& [name, bytes] : after) {
      const auto want = expected.find(name);
      if (want == expected.end())
        ADD_FAILURE() << "left behind: " << name.toStdString();
      else
        EXPECT_EQ(bytes, want->second) << name.toStdString();
    }
    for (const auto& [name, bytes] : expected)
      EXPECT_TRUE(after.count(name)) << "missing: " << name.toStdString();
  }
  EXPECT_EQ(readBytes("note12.lib"), note12);
}

// A stored name is found ignoring letter case and trailing blanks. A missing name, a name whose
// ".ile" is a file, a name with a path, and a name with no folder all give NoUser and its message.
TEST_F(ImportTool, StartFindsTheUserFolderOnly) {
  struct Case {
    const char* stored;  // nullptr: no name stored
    bool found;
  };
  QFile(prog.path("bob.ile")).open(QIODevice::WriteOnly);  // a file, not a user folder
  const Case cases[] = {{"tester", true}, {"TESTER  ", true}, {nullptr, false},
                        {"bob", false},   {"../tester", false}, {"230026", false}};
  for (const Case& c : cases) {
    lexor::test::installTestServices();
    if (c.stored)
      lexor::settings().set(QStringLiteral("lexor2003"), QStringLiteral("user"), QStringLiteral("name"),
                            QString::fromLatin1(c.stored));
    const gdstool::StartOutcome r = gdstool::startTool();
    EXPECT_EQ(r, c.found ? gdstool::StartOutcome::Ready : gdstool::StartOutcome::NoUser) << c.stored;
    if (!c.found)
      EXPECT_EQ(testServices().messages->texts(),
                QStringList{QStringLiteral("您应该先在《澄心记》中登记一个用户名，然后才能用本工具。")});
    gdstool::finishTool();
  }
  // With the phrase dictionary's library gone, startTool stops with NoDictionaries and shows the
  // dictionary error text.
  QFile::remove(prog.path("dictlib/mivoexp.lib"));
  lexor::test::installTestServices();
  EXPECT_EQ(gdstool::startTool(), gdstool::StartOutcome::NoDictionaries);
  EXPECT_EQ(testServices().messages->texts(), QStringList{QStringLiteral("词典文件打开错误。")});
}

// A non-empty problem text is shown as an error and ends the start with NoProgramFolder. The
// current folder and the user folder output are left as they were. An empty problem text starts
// normally.
TEST_F(ImportTool, AProgramFolderThatCannotBeMadeIsShownAndEndsTheStart) {
  // An installed suite makes a program folder for each system user; when that
  // fails the tool must say so rather than go on to "no dictionaries".
  const QString problem = QStringLiteral("程序不能写入文件夹 /home/x/.local/share/lexor2003，请检查磁盘空间和文件夹权限。");
  const QString elsewhere = prog.path("tester.ile");
  QDir::setCurrent(elsewhere);
  QString userDir = QStringLiteral("untouched");
  EXPECT_EQ(gdstool::startTool(problem, &userDir), gdstool::StartOutcome::NoProgramFolder);
  ASSERT_EQ(testServices().messages->shown.size(), 1u);
  EXPECT_EQ(testServices().messages->shown[0].text, problem);
  EXPECT_EQ(testServices().messages->shown[0].icon, lexor::MsgIcon::Error);
  EXPECT_EQ(QDir::currentPath(), QFileInfo(elsewhere).canonicalFilePath()) << "nothing went on in the folder";
  EXPECT_EQ(userDir, QStringLiteral("untouched"));

  testServices().messages->shown.clear();
  EXPECT_EQ(gdstool::startTool(QString(), &userDir), gdstool::StartOutcome::Ready);
  EXPECT_TRUE(testServices().messages->shown.empty());
  EXPECT_EQ(QDir(userDir).dirName(), QStringLiteral("tester.ile"));
}

// An empty file name from the dialog means cancelled, and the typed name stays. Browsing must not
// move the current folder. Return on the browse button triggers the import, not another browse.
// The help button opens the help page at its word library anchor.
TEST_F(ImportTool, WindowBrowsesImportsAndOpensTheHelpPage) {
  ASSERT_EQ(gdstool::startTool(), gdstool::StartOutcome::Ready);
  const QString here = QDir::currentPath();
  gdstool::MainForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("词库导入工具（适用于《澄心记2003》）"));
  form.teFileName->setText(QStringLiteral("kept.gds"));
  testServices().dialogs->fileNames = {QString()};  // cancelled
  form.btBrowse->click();
  EXPECT_EQ(form.teFileName->text(), QStringLiteral("kept.gds"));
  testServices().dialogs->fileNames = {wordFile()};
  form.btBrowse->click();
  EXPECT_EQ(form.teFileName->text(), wordFile());
  EXPECT_EQ(QDir::currentPath(), here);
  form.teBookName->setText(QStringLiteral("窗口"));
  // Enter with the focus still on 浏览 imports; it does not browse again.
  form.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.btBrowse, &press);
  EXPECT_EQ(testServices().messages->texts(), QStringList{QStringLiteral("词库导入成功")});
  form.btDownloadPgy->click();
  ASSERT_EQ(testServices().opener->opened.size(), 1);
  EXPECT_TRUE(testServices().opener->opened[0].contains(QStringLiteral("lexor2003help.htm")));
  EXPECT_TRUE(testServices().opener->opened[0].endsWith(QStringLiteral("#wordlibrary")));
}

}  // namespace
