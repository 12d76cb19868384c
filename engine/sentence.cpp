// Sample sentences from dictionary lines, and cloze sentences.
#include "common/dictionary.h"
#include "common/memory.h"
#include "common/text.h"
#include "engine/vcapi/vc_text_sentence.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QPainter>
#include <array>
#include <utility>

namespace corvex {
namespace {

constexpr std::string_view kPlaceholder = "\xA1\xAB";  // "～"

std::size_t charLen(std::string_view s, std::size_t i) {
  return (lexor::isGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Replaces every placeholder, scanning whole characters (a second byte may
// look like a placeholder's first).
std::string fillPlaceholders(std::string_view line, std::string_view word) {
  std::string out;
  char before = 0;  // the single-byte character before, 0 after a pair
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = charLen(line, i);
    if (line.substr(i, n) == kPlaceholder) {
      // A capital already written before the placeholder starts the word.
      const bool capital = before >= 'A' && before <= 'Z' && !word.empty() &&
                           (before == word[0] || before == word[0] - 32);
      out.append(capital ? word.substr(1) : word);
      before = 0;
    } else {
      out.append(line.substr(i, n));
      before = n == 1 ? line[i] : 0;
    }
    i += n;
  }
  return out;
}

// Keeps the text up to its last single-byte character after the first (the
// Chinese translation that ends a line goes).
void cutTranslation(std::string& text) {
  std::size_t keep = 0;
  bool firstSingle = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLen(text, i);
    if (n == 1 && !isHigh(text[i])) {
      if (i == 0) firstSingle = true;
      else keep = i + 1;
    }
    i += n;
  }
  if (keep == 0) keep = firstSingle ? 1 : 0;
  text.resize(keep);
}

// Removes the first bracketed part: from the last '(' or '[' seen to the first
// ')' or ']' after it.
void removeFirstBracket(std::string& text) {
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLen(text, i);
    if (n == 1 && (text[i] == '(' || text[i] == '[')) {
      open = i;
    } else if (n == 1 && (text[i] == ')' || text[i] == ']') && open != std::string::npos) {
      text.erase(open, i - open + 1);
      return;
    }
    i += n;
  }
}

// Every placeholder blanked by as many '_' as the word has bytes, so that the
// blank is as long as the answer; a capital written before a placeholder
// starts the word (as vcMakeSampleSentence reads it) and is blanked with it.
// Whether there was a placeholder.
bool blankPlaceholders(std::string& sentence, std::string_view word) {
  if (word.empty()) return false;
  std::string out;
  bool any = false;
  char before = 0;  // the single-byte character before, 0 after a pair
  for (std::size_t i = 0; i < sentence.size();) {
    const std::size_t n = charLen(sentence, i);
    if (std::string_view(sentence).substr(i, n) == kPlaceholder) {
      const bool capital = before >= 'A' && before <= 'Z' && (before == word[0] || before == word[0] - 32);
      if (capital) out.pop_back();
      out.append(word.size(), '_');
      any = true;
      before = 0;
    } else {
      out.append(sentence, i, n);
      before = n == 1 ? sentence[i] : 0;
    }
    i += n;
  }
  sentence = std::move(out);
  return any;
}

}  // namespace

void SplitClozeLine(std::string_view line, std::string& english, std::string& translation) {
  std::size_t at = line.size();
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = charLen(line, i);
    if (n == 2 && line.substr(i, n) != kPlaceholder) {
      at = i;
      break;
    }
    i += n;
  }
  english = std::string(line.substr(0, at));
  translation = std::string(line.substr(at));
  ktcomm::StrongRtrim(english);
  ktcomm::StrongRtrim(translation);
}

// Where a translation that follows two blanks starts ("～ up  放弃",
// "He cashed a check at the ～.  【词义】n. 银行"): its Latin letters are no part
// of the sentence. The line's size when there is none.
static std::size_t translationAfterBlanks(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = charLen(line, i);
    if (n == 2 && i >= 2 && line.substr(i - 2, 2) == "  " && line.substr(i, n) != kPlaceholder) return i;
    i += n;
  }
  return line.size();
}

int vcMakeSampleSentence(std::string_view source, std::string& sentence, std::string_view word) {
  source = source.substr(0, std::min(source.size(), source.find('\0')));
  source = source.substr(0, translationAfterBlanks(source));
  sentence = fillPlaceholders(source, word);
  ktcomm::StrongRtrim(sentence);
  cutTranslation(sentence);
  ktcomm::StrongRtrim(sentence);
  removeFirstBracket(sentence);
  return ktcomm::vcMystrlen(sentence);
}

int BlankWordInSentence(std::string& sentence, std::string_view word, std::string& answer) {
  // The forms are built from a copy: the caller's word stays as it is.
  if (blankPlaceholders(sentence, word)) {
    answer = std::string(word);
    return static_cast<int>(answer.size());
  }
  std::vector<std::string> forms;
  forms.emplace_back(word);
  for (const char* suffix : {"s", "es", "ed", "er", "est", "ing"}) forms.push_back(std::string(word) + suffix);
  if (!word.empty()) {
    std::string eForm(word);
    eForm.back() = 'e';
    for (const char* suffix : {"d", "r", "st"}) forms.push_back(eForm + suffix);
    forms.push_back(eForm.substr(0, eForm.size() - 1) + "ing");
  }
  for (std::size_t k = 0; k < forms.size(); ++k) {
    const std::string& form = forms[k];
    if (form.empty()) continue;
    int at = 0;
    if (!ktcomm::vcIsWordInSentence(sentence, form, at) || at < 0 ||
        static_cast<std::size_t>(at) + form.size() > sentence.size())
      continue;
    sentence.replace(static_cast<std::size_t>(at), form.size(), form.size(), '_');
    answer = form;
    return static_cast<int>(answer.size());
  }
  answer.clear();
  return 0;
}

int vcGetClozeSentence(ktcomm::DictObject& dict, std::string_view word, ClozeSentence& cloze) {
  cloze.sentenceLength = cloze.meaningLength = cloze.sampleLength = 0;
  auto noSamples = [&] {
    cloze.answer = std::string(word);
    cloze.answerLength = static_cast<int>(cloze.answer.size());
    return 0;
  };
  if (ktcomm::vcIsExpress(word)) return noSamples();
  ktcomm::vcCmSearchWord(dict, word);
  int section;
  if (dict.sectionCount(ktcomm::SectionExamples) > 0) section = ktcomm::SectionExamples;
  else if (dict.sectionCount(ktcomm::SectionPhrases) > 0) section = ktcomm::SectionPhrases;
  else return noSamples();

  std::string text;
  const std::array<int, 1> sections{section};
  ktcomm::vcCmGetDetail(dict, text, sections);
  std::vector<std::string> lines;
  ktcomm::MemoryFileObj reader;
  ktcomm::InitMemoryFileObj(reader, text);
  for (std::string line; ktcomm::MemoryFgets(reader, line) >= 0;) lines.push_back(line);
  // The first line is the section's heading. Examples come in pairs (English,
  // Chinese); phrase lines stand alone, so each line is a sample and the pick
  // never runs past the section's end.
  const bool pairs = section == ktcomm::SectionExamples;
  const std::size_t body = lines.empty() ? 0 : lines.size() - 1;
  const std::size_t n = pairs ? body / 2 : body;
  if (n == 0) return 0;

  lexor::IRandom& random = lexor::rng();
  random.seed(static_cast<std::uint32_t>(lexor::clock().now().toSecsSinceEpoch()));
  const std::size_t r = random.below(static_cast<std::uint32_t>(n));
  if (pairs) {
    cloze.sentence = lines[2 * r + 1];
    cloze.meaning = lines[2 * r + 2];
    cloze.sample = cloze.sentence;
  } else {
    // The line's translation is the meaning, shown on its own line as the
    // pairs' is, not left in the sentence.
    SplitClozeLine(lines[r + 1], cloze.sentence, cloze.meaning);
    vcMakeSampleSentence(lines[r + 1], cloze.sample, word);
  }
  cloze.answerLength = BlankWordInSentence(cloze.sentence, word, cloze.answer);
  cloze.sentenceLength = ktcomm::vcMystrlen(cloze.sentence);
  cloze.meaningLength = ktcomm::vcMystrlen(cloze.meaning);
  cloze.sampleLength = ktcomm::vcMystrlen(cloze.sample);
  return 1;
}

int vcDisplayClozeSentence(QPainter& painter, std::string_view text, int right, int bottom) {
  QRect drawn;
  painter.drawText(QRect(QPoint(16, 6), QPoint(right, bottom)), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   lexor::fromGbk(text), &drawn);
  return drawn.height();
}

}  // namespace corvex
