// Print files (RTF and plain text), the card text file realcard.tmp, and
// handing both to the programs that print them.
#include "engine/print_internal.h"
#include "engine/state.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text_get.h"
#include "engine/vcapi/vc_text_print.h"
#include "common/text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>

namespace corvex {
namespace {

// Print files and realcard.tmp always use CR LF line ends.
constexpr std::string_view kCrLf = "\r\n";

// The header's three lines; every backslash is one byte of the file.
constexpr std::string_view kRtfHeader =
    R"RTF({\rtf1\ansi\ansicpg936\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;}{\f1\froman\fcharset2 Symbol;}{\f2\fnil\fprq2\fcharset134 \'cb\'ce\'cc\'e5;}{\f3\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f4\fnil \'cb\'ce\'cc\'e5;}{\f5\fnil\fprq2 QelPhonetic;}})RTF"
    "\r\n"
    R"RTF({\colortbl\red0\green0\blue0;})RTF"
    "\r\n"
    R"RTF(\deflang1033\horzdoc{\*\fchars !),.:\'3b?\}]\'a1\'a2\'a1\'a3\'a1\'a4\'a1\'a5\'a1\'a6\'a1\'a7\'a1\'a8\'a1\'a9\'a1\'aa\'a1\'ab\'a1\'ac\'a1\'ad\'a1\'af\'a1\'b1\'a1\'b3\'a1\'b5\'a1\'b7\'a1\'b9\'a1\'bb\'a1\'bd\'a1\'bf\'a1\'c3\'a3\'a1\'a3\'a2\'a3\'a7\'a3\'a9\'a3\'ac\'a3\'ae\'a3\'ba\'a3\'bb\'a3\'bf\'a3\'dd\'a3\'e0}{\*\lchars ([\{\'a1\'ae\'a1\'b0\'a1\'b2\'a1\'b4\'a1\'b6\'a1\'b8\'a1\'ba\'a1\'bc\'a1\'be\'a3\'a8\'a3\'db\'a3\'fb\'a3\'ae\'a1\'a4}\pard\nowwrap\nooverflow\plain\lang2052\f3\fs24 )RTF"
    "\r\n";

// Font switches into the header's font table; f5 is the QelPhonetic face, so pronunciations draw
// in phonetic letters. The trailing blank ends the control word.
constexpr std::string_view kWordFont = R"(\plain\f4\fs21 )";
constexpr std::string_view kPronFont = R"(\plain\f5\fs21 )";
constexpr std::string_view kMeanFont = R"(\plain\lang2052\f3\fs21 )";
// Capacity for meanings; RtfEscapeText keeps 5 back, leaving at most 395 escaped bytes.
constexpr std::size_t kEscapeCapacity = 400;
// Bound passed to CStrRtrim for each book meaning before it goes into realcard.tmp.
constexpr std::size_t kRealCardMeaning = 88;

// Such bytes, GBK halves among them, must be written as \'hh escapes in RTF.
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Writes content to the file through the save helper: 0, or -3.
int saveText(const QString& path, std::string_view content) {
  // An empty path reports the same -3 as a failed write.
  if (path.isEmpty()) return -3;
  lexor::AtomicFile file(path);
  // All three steps must succeed for 0.
  if (!file.open() || !file.write(content) || !file.commit()) return -3;
  return 0;
}

}  // namespace

std::string_view rtfHeader() { return kRtfHeader; }
// Ends the last paragraph and closes the group opened by the header's "{\rtf1".
std::string_view rtfTail() { return R"(\par })"; }

// Pads by byte length so the next column lines up: 5 bytes get three tabs, 10 get two, 20 get one,
// and 23 or more get a blank. A GBK character counts as two.
std::string_view rtfSeparator(std::size_t n) {
  if (n < 7) return R"(\tab \tab \tab )";
  if (n < 15) return R"(\tab \tab )";
  if (n < 23) return R"(\tab )";
  return " ";
}

// Escapes tab, backslash, braces and high bytes. For example, "a{" becomes "a\{", and the pair B0
// A1 becomes "\'b0\'a1", 8 bytes. Output never exceeds capacity - 5 bytes, and a capacity of 5 or
// less gives an empty string.
std::string RtfEscapeText(std::string_view text, std::size_t capacity) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t limit = capacity > 5 ? capacity - 5 : 0;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A lead byte with no byte after it is escaped alone.
    const bool pair = lexor::isGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    std::string piece;
    for (std::size_t k = 0; k < (pair ? 2u : 1u); ++k) {
      const char c = text[i + k];
      if (c == '\t') piece += R"(\tab )";
      else if (c == '\\') piece += R"(\\)";
      else if (c == '{') piece += R"(\{)";
      else if (c == '}') piece += R"(\})";
      else if (isHigh(c)) {
        const auto b = static_cast<unsigned char>(c);
        piece += "\\'";
        piece += kHex[b >> 4];
        piece += kHex[b & 15];
      } else piece += c;
    }
    // A character whose escape would not fit ends the text, whole characters only.
    if (out.size() + piece.size() > limit) break;
    out += piece;
    i += pair ? 2 : 1;
  }
  return out;
}

// Starts a new paragraph. Only the meaning is escaped; the word and the printed pronunciation go
// in as they are. An unknown layout gives a bare "\par ".
std::string RtfWriteWordLine(int layout, std::string_view word, std::string_view pron,
                             std::string_view meaning) {
  const std::string printed = printedPron(pron);
  const std::string escaped = RtfEscapeText(meaning, kEscapeCapacity);
  std::string line = R"(\par )";
  auto add = [&line](std::string_view s) { line.append(s); };
  switch (layout) {
    case PrintWordPronMean:
      add(kWordFont), add(word), add(rtfSeparator(word.size())), add(kPronFont), add(printed), add("  ");
      add(kMeanFont), add(escaped), add(kCrLf);
      break;
    case PrintWordMeanPron:
      add(kWordFont), add(word), add(rtfSeparator(word.size())), add(kMeanFont), add(escaped), add("  ");
      add(kPronFont), add(printed), add(kCrLf);
      break;
    case PrintPronWordMean:
      // Here the separator is measured on the pronunciation, because it is the first column.
      add(kPronFont), add(printed), add(rtfSeparator(printed.size())), add(kWordFont), add(word);
      add("     "), add(kMeanFont), add(escaped), add(kCrLf);
      break;
    case PrintEmptyLines:
      add(kCrLf);
      break;
    default:
      break;
  }
  return line;
}

// Plain text writes two lines per item, word then meaning, with no pronunciation, header or tail.
// Other layouts wrap one RTF line per item in the header and tail. No items still gives a file.
int writePrintFile(std::string_view path, const std::vector<PrintItem>& items, int layout) {
  std::string content;
  if (layout != PrintPlainText) content += rtfHeader();
  for (const PrintItem& item : items) {
    if (layout == PrintPlainText)
      content.append(item.word).append(kCrLf).append(item.meaning).append(kCrLf);
    else
      content += RtfWriteWordLine(layout, item.word, item.pron, item.meaning);
  }
  if (layout != PrintPlainText) content += rtfTail();
  return saveText(lexor::resolveGbkPath(path), content);
}

// realcard.tmp holds every word on its own line, then "@@@@", then a pronunciation line and a
// meaning line per item in the same order. vcGetWordFromRealCardFile returns 0 on the "@@@@" line.
int writeRealCardFile(const std::vector<PrintItem>& items) {
  std::string content;
  for (const PrintItem& item : items) content.append(item.word).append(kCrLf);
  content.append("@@@@").append(kCrLf);
  for (const PrintItem& item : items)
    content.append(printedPron(item.pron)).append(kCrLf).append(item.meaning).append(kCrLf);
  // Beside the programs, where the card printing program looks for it.
  const QString folder = lexor::programFolder();
  const int rc = saveText(lexor::resolvePath(QDir(folder).filePath(QStringLiteral("realcard.tmp"))), content);
  // The folder is remembered only after a successful save; realCardFolder and vcStartCardPrinter
  // use it.
  if (rc == 0) engine().text.m_realCardFolder = folder;
  return rc;
}

// ---- book words ------------------------------------------------------------------------------
namespace {
PrintItem bookItem(std::int32_t position) {
  PrintItem item;
  vcGetEnglishWordFromBook(position, item.word);
  vcGetExplainFromBook(position, item.meaning);
  vcGetPronFromBook(position, item.pron);
  return item;
}
}  // namespace

int vcCreatePrintFile(std::string_view path, std::span<const std::int32_t> positions, int layout) {
  std::vector<PrintItem> items;
  items.reserve(positions.size());
  // One item per position in the given order, so repeated positions print repeatedly.
  for (std::int32_t p : positions) items.push_back(bookItem(p));
  return writePrintFile(path, items, layout);
}

int vcCreateRealCardPrintFile(std::span<const std::int32_t> positions) {
  std::vector<PrintItem> items;
  items.reserve(positions.size());
  for (std::int32_t p : positions) {
    items.push_back(bookItem(p));
    // Only book meanings are trimmed here; the card-library path in print_cards.cpp passes
    // meanings whole.
    ktcomm::CStrRtrim(items.back().meaning, kRealCardMeaning);
  }
  return writeRealCardFile(items);
}

// Before any card file is written, the current folder is given. The result is GBK bytes.
std::string realCardFolder() {
  const QString& folder = engine().text.m_realCardFolder;
  return lexor::toGbk(folder.isEmpty() ? QDir::currentPath() : folder);
}

// ---- handing over ----------------------------------------------------------------------------
VcReport vcFindWordpad(std::string_view path) {
  VcReport report;
  const QString file = lexor::resolveGbkPath(path);
  if (QFileInfo(file).isFile()) {
    // An opener that cannot open the file says so itself: one message.
    report.result = lexor::opener().open(QFileInfo(file).absoluteFilePath()) ? 1 : 0;
    return report;
  }
  // A missing file leaves result as constructed and adds one message.
  report.messages.push_back({QStringLiteral("找不到wordpad.exe。请您自己用WORD或写字板打开文件。"),
                             QStringLiteral("澄心记 2003")});
  return report;
}

int vcStartCardPrinter() {
  const QString exe = QStringLiteral("prtcrd.exe");
  QString program = lexor::resolvePath(exe);
  // The bare name is tried first, then the program folder.
  if (!QFileInfo(program).isFile()) program = lexor::resolvePath(QDir(lexor::programFolder()).filePath(exe));
  program = QFileInfo(program).absoluteFilePath();
  const QString& folder = engine().text.m_realCardFolder;
  // Started where realcard.tmp lies, so that its readers find it in their current folder.
  return lexor::processes().start(program, {}, folder.isEmpty() ? QDir::currentPath() : folder) ? 33 : 2;
}

int vcPrintCode(int line, std::string_view text) {
  TextState& s = engine().text;
  if (line == 0) {
    s.m_codePath = lexor::resolvePath(QDir::current().filePath(QStringLiteral("tmpcode.txt")));
    s.m_codeText.clear();
  }
  if (s.m_codePath.isEmpty()) return -1;
  s.m_codeText.append("(").append(std::to_string(line + 1)).append(")").append(text).append("\n");
  const int rc = saveText(s.m_codePath, s.m_codeText);
  if (line == 180) s.m_codePath.clear();
  return rc;
}

}  // namespace corvex
