// Every mode that asks the learner something, in every window that asks: the
// answer is nowhere to be read before it is given (no text of a visible
// widget, no string painted in the rows) and is there once it is given.
#include "common/dictwriter.h"
#include "main/drills/clozeform.h"
#include "main/drills/drillscommands.h"
#include "main/drills/shootform.h"
#include "main/drills/spellform.h"
#include "main/learning/pageform.h"
#include "main/learning/rangeform.h"
#include "main/learning/tests/pageformfixture.h"
#include "main/learning/worddetailpanel.h"
#include "main/review/browseform.h"
#include "main/review/reviewcommands.h"
#include "main/review/tests/reviewfixture.h"
#include "main/roots/tests/rootfixture.h"
#include "platform/codepage.h"
#include "platform/testsupport/screentext.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

namespace lexmain::test {
namespace {

using lexor::test::firstHolding;

// Word i of the fixture book: "word000i", its meaning "n.义项i号".
QString word(int i) { return QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0')); }
QString meaning(int i) { return QStringLiteral("义项%1号").arg(i); }
// What gives word i away when its meaning is asked: the meaning, the English
// explanation, the synonyms.
QStringList meaningAnswers(int i) {
  return {meaning(i), QStringLiteral("gloss%1x").arg(i), QStringLiteral("syn%1x").arg(i)};
}

std::vector<corvex::fixtures::Word> bookWords(int n) {
  std::vector<corvex::fixtures::Word> words;
  for (int i = 0; i < n; ++i)
    words.push_back({word(i).toStdString(), "w3:d", lexor::toGbk(QStringLiteral("n.") + meaning(i)), {}});
  return words;
}

// A dictionary in which every section of word i names the word or its meaning.
void makeDictionary(const QString& dictFolder, int n) {
  std::vector<ktcomm::DictEntry> words;
  for (int i = 0; i < n; ++i) {
    const QString w = word(i);
    ktcomm::DictEntry e;
    e.headword = lexor::toGbk(w);
    const auto add = [&e](int section, const QString& line) { e.sections[std::size_t(section)].push_back(lexor::toGbk(line)); };
    add(0, QStringLiteral("n.") + meaning(i));
    add(1, QStringLiteral("n. gloss%1x").arg(i));
    add(2, QStringLiteral("They saw a %1 there.").arg(w));
    add(2, QStringLiteral("【词义】n.") + meaning(i));
    add(3, QStringLiteral("～ pie  %1派").arg(meaning(i)));
    add(4, QStringLiteral("复数：%1s").arg(w));
    add(5, QStringLiteral("-or（人）：%1 %2").arg(w, meaning(i)));
    add(6, QStringLiteral("同义词：syn%1x").arg(i));
    words.push_back(std::move(e));
  }
  std::vector<ktcomm::DictEntry> phrases(1);
  phrases[0].headword = "by the way";
  phrases[0].sections[0].push_back("x");
  QString error;
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, words, dictFolder + "/mivoec.idx",
                                      dictFolder + "/mivoec.lib", &error));
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, phrases, dictFolder + "/mivoexp.idx",
                                      dictFolder + "/mivoexp.lib", &error));
  auto& g = globals();
  ktcomm::vcInitDictObject(g.WordDict, lexor::toGbk(dictFolder + "/mivoec.idx"), lexor::toGbk(dictFolder + "/mivoec.lib"));
  ktcomm::vcInitExpDictObject(g.PhraseDict, lexor::toGbk(dictFolder + "/mivoexp.idx"),
                              lexor::toGbk(dictFolder + "/mivoexp.lib"));
  ASSERT_EQ(ktcomm::vcCmOpenDict(g.WordDict), 0);
  ASSERT_EQ(ktcomm::vcCmOpenExpDict(g.PhraseDict), 0);
}

// What a learner reads: every visible window, a drill and the window it
// was opened over alike.
QStringList readable() {
  QApplication::processEvents();
  return lexor::test::screenText();
}

// Records what was readable before and after the answer was given.
struct Probe {
  QStringList before, after;
  QStringList answers;  // none may be readable before; the first must be after
  void seeBefore() { before = readable(); }
  void seeAfter() { after = readable(); }
};

std::function<int(QDialog&)> rangeOverAll() {
  return [](QDialog& d) {
    auto& r = static_cast<RangeForm&>(d);
    r.ckAll->setChecked(true);
    r.btOk_Click();
    return int(QDialog::Accepted);
  };
}

// A drill opened by a window: the handler shows it, looks, answers and looks again.
template <class Drill>
std::function<int(QDialog&)> drillLook(Probe& probe, void (*answer)(Drill&, Probe&)) {
  return [&probe, answer](QDialog& d) {
    auto* drill = qobject_cast<Drill*>(&d);
    if (!drill) return int(QDialog::Rejected);
    drill->show();
    answer(*drill, probe);  // sets the answers, looks before and after
    drill->hide();
    return int(QDialog::Rejected);
  };
}

void typeInto(QWidget* target, QLineEdit* box, const QString& text) {
  box->setText(text);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target, &enter);
}

// The spelling drill: the word asked, then the same word typed in.
void dictation(SpellForm& f, Probe& p) {
  p.answers = {QString::fromStdString(f.currentWord())};
  p.seeBefore();
  typeInto(f.teWord, f.teWord, QString::fromStdString(f.currentWord()) + QStringLiteral("x"));  // wrong: shown
  p.seeAfter();
}

// The missile quiz with the word hidden: asked by its sound, told after a shot.
void missile(ShootForm& f, Probe& p) {
  if (!f.ckHideword->isChecked()) f.ckHideword->click();
  f.finishWait();
  p.answers = {QString::fromStdString(f.currentWord())};
  p.seeBefore();
  const int wrong = (f.planes().rightPlane + 1) % 4;
  while (f.selectedPlane() != wrong) {
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&f, &right);
  }
  QKeyEvent fire(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(&f, &fire);
  for (int i = 0; i < 20 && f.state() != ShootForm::State::AwaitNext; ++i) f.finishWait();
  p.seeAfter();
}

void cloze(ClozeForm& f, Probe& p) {
  p.answers = {QString::fromStdString(f.currentWord())};
  p.seeBefore();
  typeInto(f.teWord, f.teWord, QStringLiteral("nothing"));
  p.seeAfter();
}

// ---------------------------------------------------------------- the windows

constexpr int kWords = 14;

struct PageRunner : PageFormTest {
  using PageFormTest::form;
  void TestBody() override {}
  void run(const std::function<void(PageRunner&, Probe&)>& body, Probe& probe) {
    SetUp();
    makeDictionary(prog.path(QStringLiteral("dictlib")), kWords);
    positions = prog.makeBook("1b0", bookWords(kWords));
    ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(kWords, 0)));
    writePages(pages(2, 0));
    open().show();
    body(*this, probe);
    TearDown();
  }
};

struct ReviewRunner : ReviewTest {
  using ReviewTest::form;
  using ReviewTest::onDialog;
  void TestBody() override {}
  void run(const std::function<void(ReviewRunner&, Probe&)>& body, Probe& probe) {
    SetUp();
    globals().AudioReady = corvex::vcIfAudioReady();
    makeDictionary(prog->path(QStringLiteral("dictlib")), kWords);
    positions = prog->makeBook("1b0", bookWords(kWords));
    ASSERT_TRUE(prog->writeDegrees("1b0", std::vector<int>(kWords, 1)));
    reviewPages({0, 1});
    registerDrillsCommands();
    registerReviewCommands();
    open().show();
    body(*this, probe);
    TearDown();
  }
};

struct RootRunner : RootTest {
  using RootTest::form;
  using RootTest::onDialog;
  void TestBody() override {}
  void run(const std::function<void(RootRunner&, Probe&)>& body, Probe& probe) {
    SetUp();
    globals().AudioReady = corvex::vcIfAudioReady();
    makeDictionary(prog->path(QStringLiteral("dictlib")), kWords);
    positions = prog->makeBook("1b0", bookWords(kWords));
    ASSERT_TRUE(prog->writeDegrees("1b0", std::vector<int>(kWords, 0)));
    makeRoots({{"-or", "人", 0, kWords}});
    registerDrillsCommands();
    open().show();
    body(*this, probe);
    TearDown();
  }
};

struct Case {
  const char* mode;
  std::function<void(Probe&)> run;
};

// A row for a word-list window's meaning recall: toggle switches it on, a
// click on the current row's meaning gives the answer.
template <class Runner>
std::function<void(Probe&)> recallRow(void (*toggle)(Runner&)) {
  return [toggle](Probe& p) {
    Runner().run(
        [toggle](Runner& t, Probe& p) {
          toggle(t);
          const int w = t.form->CurWordText.mid(4).toInt();
          p.answers = meaningAnswers(w);
          p.seeBefore();
          t.form->piMean_MouseDown(t.form->CurRow, 1);
          p.seeAfter();
        },
        p);
  };
}

// A row for the word editing asked for during meaning recall: the toolbar
// button as the learner clicks it (an edit dialog that opens is looked at
// while it is up), then a click on the current row's meaning.
template <class Runner>
std::function<void(Probe&)> editDuringRecall(QAction* (*startRecall)(Runner&)) {
  return [startRecall](Probe& p) {
    Runner().run(
        [startRecall](Runner& t, Probe& p) {
          QAction* edit = startRecall(t);
          ASSERT_NE(edit, nullptr);
          const int w = t.form->CurWordText.isEmpty() ? 0 : t.form->CurWordText.mid(4).toInt();
          p.answers = meaningAnswers(w);
          QStringList inDialog;
          lexor::test::testServices().dialogs->dialogHandlers.push_back([&inDialog](QDialog& d) {
            d.show();
            inDialog = readable();
            d.hide();
            return int(QDialog::Rejected);
          });
          edit->trigger();
          p.seeBefore();
          p.before += inDialog;
          lexor::test::testServices().dialogs->dialogHandlers.clear();
          t.form->piMean_MouseDown(t.form->CurRow, 1);
          p.seeAfter();
        },
        p);
  };
}

// A row for a drill that start opens over the window's whole range.
template <class Runner, class Drill>
std::function<void(Probe&)> drillRow(void (*answer)(Drill&, Probe&), void (*start)(Runner&)) {
  return [answer, start](Probe& p) {
    Runner().run(
        [answer, start](Runner& t, Probe& p) {
          t.onDialog(rangeOverAll());
          t.onDialog(drillLook<Drill>(p, answer));
          start(t);
        },
        p);
  };
}

std::vector<Case> cases() {
  return {
      {"page learning, spelling practice",
       [](Probe& p) {
         PageRunner().run(
             [](PageRunner& t, Probe& p) {
               t.form->ToggleSpelling();
               p.answers = {word(0)};
               p.seeBefore();
               typeInto(t.form.get(), t.form->teWord, word(0));
               p.seeAfter();
             },
             p);
       }},
      {"page learning, meaning recall",
       [](Probe& p) {
         PageRunner().run(
             [](PageRunner& t, Probe& p) {
               t.form->ToggleRecall();
               p.answers = meaningAnswers(0);
               p.seeBefore();
               t.form->piMean_MouseDown(0, 1);
               p.seeAfter();
             },
             p);
       }},
      {"review, meaning recall",
       recallRow<ReviewRunner>([](ReviewRunner& t) { t.form->ToggleThinkMean(); })},
      {"review, meaning recall, then 修改单词", editDuringRecall<ReviewRunner>([](ReviewRunner& t) {
         t.form->ToggleThinkMean();
         return t.form->toolButton(QStringLiteral("ModifyWord"));
       })},
      {"page learning, meaning recall, then 修改单词", editDuringRecall<PageRunner>([](PageRunner& t) {
         t.form->ToggleRecall();
         return t.form->toolButton(QStringLiteral("Modify"));
       })},
      {"review, spelling drill",
       drillRow<ReviewRunner, SpellForm>(dictation, [](ReviewRunner& t) { t.form->StartSpelling(); })},
      {"review, cloze drill",
       drillRow<ReviewRunner, ClozeForm>(cloze, [](ReviewRunner& t) { t.form->StartClozeDrill(); })},
      {"review, missile quiz",
       drillRow<ReviewRunner, ShootForm>(missile, [](ReviewRunner& t) { t.form->StartListening(); })},
      {"timed browsing, meaning delayed",
       [](Probe& p) {
         ReviewRunner().run(
             [](ReviewRunner& t, Probe& p) {
               auto& g = globals();
               g.WordListSource = QStringLiteral("Review");
               g.PageFirstPos = 0;
               g.RangeWordCount = 7;
               t.form->hide();  // browsing stands in for the review window
               BrowseForm b;
               b.speaker = [](const QString&) {};
               b.show();
               QAction* delay = b.toolButton(QStringLiteral("Delay"));
               delay->setChecked(true);
               b.ToolbarBrowse_ButtonClick(QStringLiteral("Delay"));
               b.machine().startStep();
               EXPECT_TRUE(b.machine().delay());
               const int w = b.machine().shownWord().mid(4).toInt();
               p.answers = meaningAnswers(w);
               p.seeBefore();
               b.piBrowse_Click();  // the click that brings the meaning
               p.seeAfter();
               b.close();
             },
             p);
       }},
      {"root window, meaning recall",
       recallRow<RootRunner>([](RootRunner& t) { t.form->ToggleMeaningRecall(); })},
      {"root window, dictation",
       drillRow<RootRunner, SpellForm>(dictation, [](RootRunner& t) { t.form->SpellRoot(); })},
      {"root window, listening quiz",
       drillRow<RootRunner, ShootForm>(missile, [](RootRunner& t) { t.form->ListenRoot(); })},
  };
}

TEST(AskingModes, NoWindowShowsTheAnswerBeforeItIsGivenAndEachShowsItAfter) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.mode);
    Probe p;
    c.run(p);
    ASSERT_FALSE(p.answers.isEmpty()) << "the mode never asked";
    for (const QString& a : p.answers)
      EXPECT_TRUE(firstHolding(p.before, a).isEmpty())
          << a.toStdString() << " readable before the answer in: " << firstHolding(p.before, a).toStdString();
    EXPECT_FALSE(firstHolding(p.after, p.answers.first()).isEmpty()) << "not shown after the answer";
  }
}

}  // namespace
}  // namespace lexmain::test
