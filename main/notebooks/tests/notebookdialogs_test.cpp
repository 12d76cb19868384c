// Copying, merging and importing text files into notebooks.
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/notebooks/filetonoteform.h"
#include "main/notebooks/newnoteform.h"
#include "main/notebooks/notebookdialogs.h"
#include "notebookfixture.h"
#include "platform/files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain::test {
namespace {

using NotebookDialogsTest = NotebookTest;

TEST_F(NotebookDialogsTest, CopyReplacesTheTargetWhole) {
  makeNumbered(1, 30, "s");
  makeNumbered(4, 10, "t");
  const NotebookFiles source = files(1);
  const NotebookFiles target = files(4);
  CopyForm form;
  form.btOK_Click();  // both boxes at 1
  EXPECT_EQ(messagesShown(), QStringList{"无法拷贝同一个笔记本!"});

  // An empty source: the question first, then the refusal; the target stays.
  clearMessages();
  form.cbSrc->setCurrentIndex(2);
  form.cbDest->setCurrentIndex(4);
  form.btOK_Click();  // Enter: the target stays, nothing else is said
  EXPECT_EQ(messagesShown(), QStringList{"第5个笔记本的原有内容将丢失，继续吗？"});
  clearMessages();
  answer(lexor::MsgAnswer::Yes);
  form.btOK_Click();
  EXPECT_EQ(messagesShown(), (QStringList{"第5个笔记本的原有内容将丢失，继续吗？", "源笔记本里没单词或笔记本打开错误!"}));
  EXPECT_EQ(files(4), target);
  answer(lexor::MsgAnswer::No);
  form.cbSrc->setCurrentIndex(1);
  form.btOK_Click();
  EXPECT_EQ(files(4), target);

  // A failed write leaves the target as it was, and says so.
  clearMessages();
  answer(lexor::MsgAnswer::Yes);
  lexor::AtomicFile::setFailAfterBytesForTesting(500);
  form.btOK_Click();
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(files(4), target);
  ASSERT_EQ(messagesShown().size(), 2);
  EXPECT_TRUE(messagesShown()[1].startsWith("笔记本拷贝失败"));

  CopyForm again;
  again.cbSrc->setCurrentIndex(1);
  again.cbDest->setCurrentIndex(4);
  answer(lexor::MsgAnswer::Yes);
  again.btOK_Click();
  EXPECT_EQ(files(4), source);
  EXPECT_EQ(files(1), source);
}

TEST_F(NotebookDialogsTest, CopyOfASourceWithoutTagFileLeavesNoOldTags) {
  makeNumbered(1, 3, "s");
  makeNumbered(4, 10, "t");
  ASSERT_TRUE(QFile::remove("note1.tag"));
  ASSERT_EQ(corvex::vcCopyNoteBook("note1", "note4"), 0);
  EXPECT_EQ(files(4), (NotebookFiles{files(1).lib, files(1).index, std::string(412, '\0')}));
}

TEST_F(NotebookDialogsTest, MergeAppendsInOrder) {
  makeNumbered(1, 30, "s");
  makeNumbered(4, 10, "t");
  std::vector<std::string> expected = words(4);
  const std::vector<std::string> added = words(1);
  expected.insert(expected.end(), added.begin(), added.end());
  std::vector<int> expectedDegrees = degrees(4);
  for (int d : degrees(1)) expectedDegrees.push_back(d);

  MergeForm form;
  form.btOK_Click();
  EXPECT_EQ(messagesShown(), QStringList{"无法合并同一个笔记本!"});
  clearMessages();
  form.cbSrc->setCurrentIndex(1);
  form.cbDest->setCurrentIndex(7);  // empty: the copy is for that
  form.btOK_Click();
  EXPECT_EQ(messagesShown(), QStringList{"有一个笔记本里没单词或笔记本打开错误!"});
  EXPECT_EQ(files(7).index, "");

  globals().BookWordCount = 77;
  form.cbDest->setCurrentIndex(4);
  form.ckDeleteSrc->setChecked(true);
  form.btOK_Click();
  EXPECT_EQ(words(4), expected);
  EXPECT_EQ(degrees(4), expectedDegrees);
  EXPECT_EQ(files(1), kEmptiedNotebook);
  EXPECT_EQ(globals().BookWordCount, 77);
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(meaningOf(4, expected[k]), "m" + expected[k]);
}

class ImportTest : public NotebookTest {
 protected:
  // Runs the dialog as the notebook window opens it, on notebook i.
  void import(int i, const std::string& text, bool overwrite = false) {
    ASSERT_TRUE(lexor::test::writeBytes("../words.txt", text));
    NewNoteForm window;
    window.lsBook->setCurrentRow(i);
    window.lsBook_Click();
    lexor::test::testServices().dialogs->fileNames.push_back(prog.path("words.txt"));
    lexor::test::testServices().dialogs->dialogHandlers.push_back([overwrite](QDialog& d) {
      auto& f = static_cast<FileToNoteForm&>(d);
      f.btBrowse_Click();
      if (overwrite) f.opOverWrite->setChecked(true);
      f.btOk_Click();
      return f.result();
    });
    window.btImportFile_Click();
    count = window.pnTotal->text().toInt();
  }
  int count = 0;
};

TEST_F(ImportTest, AppendsKeepingOldDegrees) {
  makeNumbered(2, 10);
  const std::vector<int> old = degrees(2);
  import(2, "apple\r\n" + gbk("苹果") + "\r\npear\r\n" + gbk("梨") + "\r\n");
  EXPECT_EQ(count, 12);
  EXPECT_EQ(messagesShown(), QStringList{"文件里的2个单词成功存入笔记本！"});
  std::vector<int> expected = old;
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(degrees(2), expected);
  EXPECT_EQ(meaningOf(2, "pear"), gbk("梨"));
  EXPECT_EQ(QDir::current().dirName(), "tester.ile");

  // A word without its meaning line takes it from the meaning library.
  clearMessages();
  import(2, "apple\r\npear\r\n" + gbk("梨子") + "\r\n");
  EXPECT_EQ(count, 14);
  EXPECT_EQ(words(2).back(), "pear");
  EXPECT_EQ(meaningOf(2, "pear"), gbk("梨"));  // the first pear
  const NotebookFiles f = files(2);
  EXPECT_NE(f.lib.find("apple['aepl]" + gbk("n.苹果(词库)") + "$pear[]" + gbk("梨子") + "$"), std::string::npos);
}

TEST_F(ImportTest, ReplaceEmptyFilesAndFailures) {
  makeNumbered(5, 10);
  const NotebookFiles before = files(5);
  // Replacing asks first; Cancel leaves everything.
  answer(lexor::MsgAnswer::Cancel);
  import(5, "apple\r\n" + gbk("苹果") + "\r\n", true);
  EXPECT_EQ(files(5), before);
  EXPECT_EQ(messagesShown(), QStringList{"笔记本中原有的单词将全部丢失!继续吗?"});

  // A failure while the new files are written leaves the old notebook byte for byte.
  clearMessages();
  answer(lexor::MsgAnswer::Ok);
  lexor::AtomicFile::setFailAfterBytesForTesting(10);
  import(5, "apple\r\n" + gbk("苹果") + "\r\n", true);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(files(5), before);
  // The failing disk fails the settings writes meanwhile too, and those say so on their own.
  QStringList shown = messagesShown();
  shown.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("设置文件")); });
  EXPECT_EQ(shown, (QStringList{"笔记本中原有的单词将全部丢失!继续吗?", "笔记本词库写错误."}));

  clearMessages();
  answer(lexor::MsgAnswer::Ok);
  import(5, gbk("第一课") + "\r\n" + gbk("没有英文") + "\r\n", true);
  EXPECT_EQ(messagesShown().last(), "文件里没有单词。\n有2行不是英文单词或词组，没有装入。");
  EXPECT_EQ(count, 0);

  // An empty notebook is replaced without a question, whatever is chosen.
  clearMessages();
  import(5, "zebra\r\n" + gbk("斑马") + "\r\n");
  EXPECT_EQ(messagesShown(), QStringList{"文件里的1个单词成功存入笔记本！"});
  EXPECT_EQ(words(5), std::vector<std::string>{"zebra"});
}

TEST_F(ImportTest, PhrasesTakeTheirMeaningsFromThePhraseDictionaryAndLossesAreCounted) {
  // One line for each phrase or word, some without a meaning line; one
  // phrase no dictionary knows, and a heading where a word is due.
  import(3, "a lot of\r\nmake up\r\nzebra\r\n\r\n" + gbk("第一课") + "\r\nbook\r\n" + gbk("书") + "\r\na lot of\r\n",
         true);
  EXPECT_EQ(words(3), (std::vector<std::string>{"a lot of", "zebra", "book", "a lot of"}));
  EXPECT_EQ(meaningOf(3, "a lot of"), gbk("许多"));
  EXPECT_EQ(meaningOf(3, "zebra"), gbk("n.斑马"));
  EXPECT_EQ(messagesShown(), QStringList{"文件里的4个单词成功存入笔记本！\n有1行不是英文单词或词组，没有装入。\n"
                                         "有1个单词或词组的下一行不是解释，词典里也查不到解释，没有装入。"});
  // The last entry, its meaning looked up at the end of the file.
  const NotebookFiles f = files(3);
  EXPECT_TRUE(f.lib.ends_with(gbk("书") + "$a lot of[]" + gbk("许多") + "$"));
}

TEST_F(ImportTest, EnterAfterBrowsingPressesOk) {
  ASSERT_TRUE(lexor::test::writeBytes("../words.txt", "zebra\r\n" + gbk("斑马") + "\r\n"));
  NewNoteForm window;
  window.lsBook->setCurrentRow(4);
  window.lsBook_Click();
  auto& dialogs = *lexor::test::testServices().dialogs;
  dialogs.fileNames.push_back(prog.path("words.txt"));
  dialogs.dialogHandlers.push_back([](QDialog& d) {
    auto& f = static_cast<FileToNoteForm&>(d);
    f.show();
    f.btBrowse->click();
    // The focus is still on the button just used; Enter.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.btBrowse, &press);
    return f.result();
  });
  window.btImportFile_Click();
  EXPECT_TRUE(dialogs.fileNames.empty());
  EXPECT_EQ(messagesShown(), QStringList{"文件里的1个单词成功存入笔记本！"});
  EXPECT_EQ(words(4), std::vector<std::string>{"zebra"});
}

TEST_F(ImportTest, OverLongLinesAreCutBetweenCharacters) {
  // A meaning line of 70 Chinese characters (140 bytes) and a word line of
  // 120 letters: each is cut where a character ends and the rest of the line
  // is dropped, never read as a word of its own.
  std::string meaning;
  for (int i = 0; i < 70; ++i) meaning += gbk("梨");
  const std::string longWord = "apple" + std::string(115, 'x') + " pear";
  import(6, "zebra\r\n" + meaning + "pear\r\n" + longWord + "\r\n" + gbk("很长") + "\r\n", true);
  EXPECT_EQ(words(6).size(), 2u);
  EXPECT_EQ(words(6)[0], "zebra");
  EXPECT_EQ(meaningOf(6, "zebra"), meaning.substr(0, 90));
  EXPECT_EQ(words(6)[1], "apple" + std::string(91, 'x'));
  EXPECT_EQ(meaningOf(6, words(6)[1]), gbk("很长"));

  FileToNoteForm form;
  form.btOk_Click();
  EXPECT_EQ(messagesShown().last(), "您还没有指定文件,按“浏览”按钮选一个文件。");
}

}  // namespace
}  // namespace lexmain::test
