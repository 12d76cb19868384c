// The comparison after a wrong spelling reads the same in every spelling
// mode: the right word first, the answer under it, the shorter one padded
// with "?". Page learning's spelling practice and the review's
// 听写练习 go through the same table.
#include "main/drills/spellform.h"
#include "main/drills/tests/drillfixture.h"
#include "main/learning/pageform.h"
#include "main/learning/tests/pageformfixture.h"
#include "platform/testsupport/screentext.h"

#include <QLineEdit>

namespace lexmain::test {
namespace {

// The book's first word is word0000.
struct Row {
  const char* answer;
  const char* shown;  // what the comparison paints, in drawing order, joined
};
const Row kRows[] = {
    {"word00", "word0000word00??"},      // shorter: the answer padded
    {"wrod0000", "word0000wrod0000"},    // as long
    {"word00000x", "word0000word00000x"},  // longer: the answer's rest after the word
};

QString shownBy(QWidget& comparison) {
  const QStringList painted = lexor::test::paintedText(comparison);
  return painted.isEmpty() ? QString() : painted.last();
}

class PageSpelling : public PageFormTest {};

TEST_F(PageSpelling, WrongAnswerShowsTheWordFirst) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.answer);
    makeBook(14);
    PageForm& f = open();
    ASSERT_EQ(globals().FormLoadOk, 1);
    f.ToggleSpelling();
    f.teWord->setText(QString::fromLatin1(r.answer));
    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_FALSE(f.piContrast->isHidden());
    EXPECT_EQ(shownBy(*f.piContrast), QString::fromLatin1(r.shown));
    drop();
  }
}

class DrillSpelling : public DrillTest {};

TEST_F(DrillSpelling, WrongAnswerShowsTheWordFirst) {
  makeNumberedBook(3);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.answer);
    SpellForm form;
    ASSERT_EQ(form.currentWord(), "word0000");
    type(form.teWord, QString::fromLatin1(r.answer));
    ASSERT_FALSE(form.piContrast->isHidden());
    EXPECT_EQ(shownBy(*form.piContrast), QString::fromLatin1(r.shown));
  }
}

}  // namespace
}  // namespace lexmain::test
