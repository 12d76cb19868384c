/*
 * Tests the tips dialog for every hint kind. The fixture writes six tip files under doc, each
 * holding three GBK-encoded lines with CRLF endings. It makes the user folder the current
 * directory and points UserDir and AppPath at the home folder. Each test sets HintKind before it
 * builds a HintForm, then clicks its buttons or sends keys. It checks the labels, which controls
 * are hidden, the help page handed to the opener, and the flag the form saves in the user's
 * settings.
 */
#include "shellfixture.h"

#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lexmain::test {
namespace {

class Hint : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    QDir(home()).mkpath("doc");
    QDir(home()).mkpath("u.ile");
    // Each file reads "<name> 一", "<name> 二", "<name> 三", so a label names the file it came from
    // and its line. Three lines are enough to show the form steps forward and wraps at both ends.
    for (const char* f : {"tipnew", "tipreview", "tipcard", "tipnullbox", "tiproot", "tipflc"})
      lexor::test::writeBytes(homeFile(QStringLiteral("doc/%1.txt").arg(QString::fromLatin1(f))),
                              lexor::toGbk(QStringLiteral("%1 一\r\n%1 二\r\n%1 三\r\n").arg(QString::fromLatin1(f))));
    // The form runs from inside the user folder. The missing-file test below expects the file to
    // be named relative to that folder, as ..\doc\tipcard.txt.
    QDir::setCurrent(homeFile("u.ile"));
    globals().UserDir = QStringLiteral("u.ile");
    globals().AppPath = home();
  }
  // The form writes its show-next-time flags into the u.ile section. This helper reads them back
  // from there.
  QString userSetting(const QString& key) { return setting("lexor2003", "u.ile", key); }
};

TEST_F(Hint, EachKindShowsItsTitleCyclesItsTipsAndWritesItsSetting) {
  struct Case {
    int kind;
    const char* title;
    const char* check;  // nullptr: hidden
    const char* key;    // nullptr: nothing written
    const char* file;
    bool help, helpEnabled, steps;
  };
  // Kinds 6 and 7 write the same HintRoot2 key, and kind 7 shows the root tips. Kind 4 hides the
  // check box and writes nothing. So the six kinds that write leave five distinct keys, which is
  // the count checked at the end.
  const Case cases[] = {
      {1, "单词初记使用要点（7点）", "下次“单词初记”时还显示此画面", "HintNew", "tipnew", true, true, true},
      {2, "单词复习使用要点（3点）", "下次“单词复习”时还显示此画面", "HintReview", "tipreview", true, true, true},
      {3, "卡片学习使用要点（5点）", "下次学习卡片时还显示此画面", "HintCards", "tipcard", true, true, true},
      {4, "没有卡片", nullptr, nullptr, "tipnullbox", true, false, false},
      {5, "词根学习使用要点（2点）", "下次学习词根时还显示此画面", "HintRoot", "tiproot", false, true, true},
      {6, "分类词学习使用要点(2点)", "下次学习分类单词时还显示此画面", "HintRoot2", "tipflc", false, true, true},
      {7, "使用要点", "下次学习词根时还显示此画面", "HintRoot2", "tiproot", true, true, true},
  };
  for (const Case& c : cases) {
    for (bool ticked : {true, false}) {
      // Encodes the row, for example kind 3 ticked traces as 31 and unticked as 30.
      SCOPED_TRACE(c.kind * 10 + ticked);
      globals().HintKind = c.kind;
      {
        HintForm form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("日积月累"));
        EXPECT_EQ(form.lbTitle->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(form.ckDispNextTime->isHidden(), c.check == nullptr);
        if (c.check) {
          EXPECT_EQ(form.ckDispNextTime->text(), QString::fromUtf8(c.check));
        }
        EXPECT_EQ(form.btHelp->isHidden(), !c.help);
        EXPECT_EQ(form.btHelp->isEnabled(), c.helpEnabled);
        EXPECT_EQ(form.btNext->isHidden(), !c.steps);
        EXPECT_EQ(form.btPrev->isHidden(), !c.steps);
        const QString f = QString::fromLatin1(c.file);
        EXPECT_EQ(form.lblTipText->text(), f + QStringLiteral(" 一"));
        // From tip one, two Next clicks reach tip three and a third wraps to tip one. Prev from
        // tip one wraps back to tip three.
        form.btNext->click();
        form.btNext->click();
        EXPECT_EQ(form.lblTipText->text(), f + QStringLiteral(" 三"));
        form.btNext->click();
        EXPECT_EQ(form.lblTipText->text(), f + QStringLiteral(" 一"));
        form.btPrev->click();
        EXPECT_EQ(form.lblTipText->text(), f + QStringLiteral(" 三"));
        form.ckDispNextTime->setChecked(ticked);
        // OK saves the box's state as "1" or "0" under the kind's key. Each kind is run ticked and
        // then unticked, so a key that only ever held one value would fail.
        form.cmdOK->click();
      }
      if (c.key) {
        EXPECT_EQ(userSetting(QString::fromLatin1(c.key)), ticked ? QStringLiteral("1") : QStringLiteral("0"));
      }
    }
  }
  // Kind 4 wrote nothing at all.
  EXPECT_EQ(lexor::settings().keys("lexor2003", "u.ile").size(), 5);
}

TEST_F(Hint, EscOpensTheHelpPageOnlyWhereThereIsOne) {
  struct Case {
    int kind;
    const char* page;  // nullptr: nothing happens
  };
  // Only kinds 1 to 3 have a help page. Esc there opens the page and closes the form. For the
  // other kinds Esc must neither open anything nor close the form.
  const Case cases[] = {{1, "lexor2003help.htm#newwords"}, {2, "lexor2003help.htm#reviewwords"},
                        {3, "lexor2003help.htm#cards"},    {4, nullptr},
                        {5, nullptr},                      {7, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    svc->opener->opened.clear();
    globals().HintKind = c.kind;
    HintForm form;
    form.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    if (c.page) {
      ASSERT_EQ(svc->opener->opened.size(), 1);
      // Only the end of the path is compared. The page must sit in the program's doc folder and
      // carry the kind's anchor.
      EXPECT_TRUE(svc->opener->opened[0].endsWith(QStringLiteral("/doc/") + QString::fromLatin1(c.page)))
          << svc->opener->opened[0].toStdString();
      EXPECT_FALSE(form.isVisible());
    } else {
      EXPECT_TRUE(svc->opener->opened.isEmpty());
      EXPECT_TRUE(form.isVisible());
    }
  }
}

TEST_F(Hint, MissingOrOneLineTipFiles) {
  QFile::remove(homeFile("doc/tipcard.txt"));
  globals().HintKind = 3;
  {
    HintForm form;
    // A missing file makes the label show a not-found message in place of a tip. Next keeps
    // showing that message rather than stepping.
    EXPECT_TRUE(form.lblTipText->text().startsWith(QStringLiteral("..\\doc\\tipcard.txt 文件未找到？\r\n\r\n")));
    form.btNext->click();
    EXPECT_TRUE(form.lblTipText->text().contains(QStringLiteral("文件未找到")));
    // Closing without OK still saves the flag, as "0", which the check after the block reads.
    form.reject();
  }
  EXPECT_EQ(userSetting("HintCards"), QStringLiteral("0"));

  // The file has one line and no line ending. Next and Prev must both keep showing that single
  // tip.
  lexor::test::writeBytes(homeFile("doc/tipnew.txt"), "only one");
  globals().HintKind = 1;
  HintForm form;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form.lblTipText->text(), QStringLiteral("only one"));
    form.btNext->click();
    form.btPrev->click();
  }
}

}  // namespace
}  // namespace lexmain::test
