// Sample sentences from dictionary lines and cloze sentences from a small
// word dictionary.
#include "base_helpers.h"
#include "engine/vcapi/vc_text.h"

#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"

#include <QImage>
#include <QPainter>
#include <set>

using namespace corvex;
using corvex::fixtures::gbk;

namespace {

TEST(TextSentence, MakeSampleSentence) {
  struct Case {
    std::string line, word, sentence;
  } cases[] = {
      {gbk("An ～ a day keeps the doctor away.一天一个苹果，医生远离我。"), "apple",
       "An apple a day keeps the doctor away."},
      {gbk("E～ is spoken here.这里说英语。"), "english", "English is spoken here."},
      {gbk("e～ is spoken here.这里说英语。"), "english", "eenglish is spoken here."},  // only a capital counts
      {gbk("E～ is spoken here."), "English", "English is spoken here."},
      {gbk("～ and ～ again.去了又去。"), "go", "go and go again."},
      {gbk("He (finally) left [at last].他终于走了。"), "x", "He  left [at last]."},
      {gbk("Go [now)(later].走"), "x", "Go (later]."},  // from the last opening to the first closing
      {gbk("全是中文"), "x", ""},
      {gbk("A全是中文"), "x", "A"},
      {gbk("～ the word in a dictionary.  在词典里查这个词\r\n"), "look up", "look up the word in a dictionary."},
      // A translation after two blanks goes whole, its Latin letters too.
      {gbk("He cashed a check at the ～.  【词义】n. 银行"), "bank", "He cashed a check at the bank."},
      {gbk("B～ clerks count money.  【词义】n. 银行"), "bank", "Bank clerks count money."},
      // A second byte that looks like '(' or ']' is part of its character.
      {"He \xC6\x5D left.", "x", "He \xC6\x5D left."},
  };
  for (const Case& c : cases) {
    std::string sentence = "stale";
    EXPECT_EQ(vcMakeSampleSentence(c.line, sentence, c.word), static_cast<int>(lexor::gbkCharCount(c.sentence)))
        << c.line;
    EXPECT_EQ(sentence, c.sentence) << c.line;
  }
}

TEST(TextSentence, BlankWordInSentence) {
  struct Case {
    std::string sentence, word, blanked, answer;
  } cases[] = {
      {"She is making a cake.", "make", "She is ______ a cake.", "making"},
      {"An apple a day.", "apple", "An _____ a day.", "apple"},
      {"Two apples.", "apple", "Two ______.", "apples"},
      {"Boxes here.", "box", "_____ here.", "boxes"},
      {"She loved him.", "love", "She _____ him.", "loved"},
      {"The nicest one.", "nice", "The ______ one.", "nicest"},
      // The placeholder stands for the word: its blank is as long as the
      // word, every placeholder is blanked, and a capital written before it
      // starts the word and goes with it.
      {gbk("An ～ a day."), "apple", "An _____ a day.", "apple"},
      {gbk("～ up"), "give", "____ up", "give"},
      {gbk("～ by ～"), "step", "____ by ____", "step"},
      {gbk("A～ a day."), "apple", "_____ a day.", "apple"},
      {gbk("a～ a day."), "apple", "a_____ a day.", "apple"},  // only a capital counts
      {gbk("～s of it."), "lot", "___s of it.", "lot"},
      {"Nothing here.", "zebra", "Nothing here.", ""},
      {"Pineapple juice.", "apple", "Pineapple juice.", ""},  // only whole words
  };
  for (const Case& c : cases) {
    std::string sentence = c.sentence, answer = "stale";
    const std::string word = c.word;
    EXPECT_EQ(BlankWordInSentence(sentence, word, answer), static_cast<int>(c.answer.size())) << c.sentence;
    EXPECT_EQ(sentence, c.blanked);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(word, c.word);  // the caller's word is never rewritten
  }
}

class TextCloze : public test::FreshEngine {
 protected:
  void SetUp() override {
    test::FreshEngine::SetUp();
    std::vector<ktcomm::DictEntry> entries(3);
    entries[0].headword = "make";
    entries[0].phonetics = "meik";
    entries[0].sections[ktcomm::SectionMeaning] = {gbk("v.做")};
    entries[0].sections[ktcomm::SectionExamples] = {"She is making a cake.", gbk("她在做蛋糕。"), "Make a wish.",
                                                    gbk("许个愿。"),            "They make cars.", gbk("他们造汽车。")};
    entries[1].headword = "give";
    entries[1].sections[ktcomm::SectionMeaning] = {gbk("v.给")};
    entries[1].sections[ktcomm::SectionPhrases] = {gbk("～ up放弃"), gbk("～ in屈服")};
    entries[2].headword = "quiet";
    entries[2].sections[ktcomm::SectionMeaning] = {gbk("a.安静的")};
    const QString idx = m_dir.filePath("mivoec.idx"), lib = m_dir.filePath("mivoec.lib");
    QString error;
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib, &error)) << error.toStdString();
    ktcomm::vcInitDictObject(m_dict, lexor::toGbk(idx), lexor::toGbk(lib));
    ASSERT_EQ(ktcomm::vcCmOpenDict(m_dict), 0);
  }

  // The cloze made at each of the next seconds.
  std::vector<ClozeSentence> atSeconds(std::string_view word, int seconds) {
    std::vector<ClozeSentence> out;
    auto& clock = *lexor::test::testServices().clock;
    const QDateTime start = clock.now();
    for (int i = 0; i < seconds; ++i) {
      clock.set(start.addSecs(i));
      ClozeSentence c;
      EXPECT_EQ(vcGetClozeSentence(m_dict, word, c), 1);
      out.push_back(c);
    }
    return out;
  }

  QTemporaryDir m_dir;
  ktcomm::DictObject m_dict;
};

TEST_F(TextCloze, ExamplePairs) {
  struct Sample {
    std::string sentence, meaning, sample, answer;
  } samples[] = {
      {"She is ______ a cake.", gbk("她在做蛋糕。"), "She is making a cake.", "making"},
      {"____ a wish.", gbk("许个愿。"), "Make a wish.", "make"},
      {"They ____ cars.", gbk("他们造汽车。"), "They make cars.", "make"},
  };
  std::set<std::string> seen;
  for (const ClozeSentence& c : atSeconds("make", 30)) {
    const Sample* s = nullptr;
    for (const Sample& x : samples)
      if (x.sample == c.sample) s = &x;
    ASSERT_NE(s, nullptr) << c.sample;
    EXPECT_EQ(c.sentence, s->sentence);
    EXPECT_EQ(c.meaning, s->meaning);
    EXPECT_EQ(c.answer, s->answer);
    EXPECT_EQ(c.answerLength, static_cast<int>(s->answer.size()));
    EXPECT_EQ(c.sentenceLength, static_cast<int>(s->sentence.size()));
    EXPECT_EQ(c.meaningLength, static_cast<int>(lexor::gbkCharCount(s->meaning)));
    EXPECT_EQ(c.sampleLength, static_cast<int>(s->sample.size()));
    seen.insert(c.sample);
  }
  EXPECT_EQ(seen.size(), 3u);  // every pair can be chosen
}

// A placeholder line: the blank is as long as the word, and the line's
// translation is the meaning (its own line in the drill), not part of the
// sentence.
TEST_F(TextCloze, PlaceholderLinesNeverPastTheSection) {
  struct Sample {
    std::string sentence, meaning, sample;
  } samples[] = {
      {"____ up", gbk("放弃"), "give up"},
      {"____ in", gbk("屈服"), "give in"},
  };
  std::set<std::string> seen;
  for (const ClozeSentence& c : atSeconds("give", 30)) {
    const Sample* s = nullptr;
    for (const Sample& x : samples)
      if (x.sentence == c.sentence) s = &x;
    ASSERT_NE(s, nullptr) << c.sentence;
    EXPECT_EQ(c.meaning, s->meaning);
    EXPECT_EQ(c.meaningLength, 2);
    EXPECT_EQ(c.sample, s->sample);
    EXPECT_EQ(c.answer, "give");
    EXPECT_EQ(c.answerLength, 4);
    EXPECT_EQ(c.sentenceLength, 7);
    seen.insert(c.sentence);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TextCloze, NoSentence) {
  struct Case {
    std::string word;
  } cases[] = {{"look up"}, {"quiet"}, {"unknown"}};
  for (const Case& c : cases) {
    ClozeSentence cloze;
    cloze.sentence = "keep";
    cloze.meaning = "keep";
    cloze.sample = "keep";
    cloze.sentenceLength = 9;
    EXPECT_EQ(vcGetClozeSentence(m_dict, c.word, cloze), 0) << c.word;
    EXPECT_EQ(cloze.answer, c.word);
    EXPECT_EQ(cloze.answerLength, static_cast<int>(c.word.size()));
    EXPECT_EQ(cloze.sentence, "keep");
    EXPECT_EQ(cloze.meaning, "keep");
    EXPECT_EQ(cloze.sample, "keep");
    EXPECT_EQ(cloze.sentenceLength, 0);
  }
}

TEST(TextSentence, ClozeIsDrawnWrappedFromTheTop) {
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(14);
  p.setFont(f);
  const int h = vcDisplayClozeSentence(p, "She is ______ a cake and a very long tail of words.", 190, 90);
  p.end();
  EXPECT_GT(h, 30);  // more than one line
  auto inkIn = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_EQ(inkIn(QRect(0, 0, 16, 100)), 0);   // nothing left of x 16
  EXPECT_EQ(inkIn(QRect(0, 0, 200, 6)), 0);    // nor above y 6
  EXPECT_GT(inkIn(QRect(16, 6, 180, 18)), 0);  // the first line at the top
}

}  // namespace
