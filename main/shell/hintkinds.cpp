/*
 * Holds the fixed table of the seven hint kinds, the missing-file message, the stepping of TipRing
 * and the splitter that turns tip-file text into tips. The rows are stored in kind order, so row i
 * describes kind i + 1.
 */
#include "hintkinds.h"

#include <array>

namespace lexmain {

const HintKindInfo* hintKindInfo(int kind) {
  static const std::array<HintKindInfo, 7> kKinds = {{
      {1, QStringLiteral("单词初记使用要点（7点）"), QStringLiteral("下次“单词初记”时还显示此画面"),
       QStringLiteral("HintNew"), QStringLiteral("..\\doc\\tipnew.txt"), HelpButton::Shown,
       QStringLiteral("lexor2003help.htm#newwords"), true},
      {2, QStringLiteral("单词复习使用要点（3点）"), QStringLiteral("下次“单词复习”时还显示此画面"),
       QStringLiteral("HintReview"), QStringLiteral("..\\doc\\tipreview.txt"), HelpButton::Shown,
       QStringLiteral("lexor2003help.htm#reviewwords"), true},
      {3, QStringLiteral("卡片学习使用要点（5点）"), QStringLiteral("下次学习卡片时还显示此画面"),
       QStringLiteral("HintCards"), QStringLiteral("..\\doc\\tipcard.txt"), HelpButton::Shown,
       QStringLiteral("lexor2003help.htm#cards"), true},
      {4, QStringLiteral("没有卡片"), QString(), QString(), QStringLiteral("..\\doc\\tipnullbox.txt"),
       HelpButton::Disabled, QString(), false},
      {5, QStringLiteral("词根学习使用要点（2点）"), QStringLiteral("下次学习词根时还显示此画面"),
       QStringLiteral("HintRoot"), QStringLiteral("..\\doc\\tiproot.txt"), HelpButton::Hidden, QString(), true},
      {6, QStringLiteral("分类词学习使用要点(2点)"), QStringLiteral("下次学习分类单词时还显示此画面"),
       QStringLiteral("HintRoot2"), QStringLiteral("..\\doc\\tipflc.txt"), HelpButton::Hidden, QString(), true},
      {7, QString(), QStringLiteral("下次学习词根时还显示此画面"), QStringLiteral("HintRoot2"),
       QStringLiteral("..\\doc\\tiproot.txt"), HelpButton::ShownInactive, QString(), true},
  }};
  // For example, kind 3 reads index 2; 0, 8 and negative kinds give nullptr.
  if (kind < 1 || kind > 7) return nullptr;
  return &kKinds[static_cast<std::size_t>(kind - 1)];
}

QString missingTipFileText(const QString& fileName) {
  // The blank line "\r\n\r\n" separates the missing name from the instructions.
  return fileName + QStringLiteral(" 文件未找到？") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("使用记事本，创建一个名为 ") + fileName + QStringLiteral(" 的文本文件，其中每行一个技巧。 ") +
         QStringLiteral("然后，放在应用程序所在目录下。");
}

// With 3 tips, current 3 steps to 4 and wraps to 1. With none, current becomes 1, which tip()
// treats as no tip.
void TipRing::next() {
  ++m_current;
  if (m_current > count()) m_current = 1;
}

// From 0, before any tip is shown, this wraps to the last tip; with 3 tips, 1 goes to 3. With
// none, current stays 0.
void TipRing::previous() {
  --m_current;
  if (m_current <= 0) m_current = count();
}

QString TipRing::tip() const {
  if (m_current < 1 || m_current > count()) return QString();
  // Current is numbered from 1, hence the offset.
  return m_tips[m_current - 1];
}

QStringList splitTipLines(const QString& text) {
  // An empty text gives no tips rather than one empty tip.
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  // "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the trailing empty piece is dropped and the
  // '\r's are chopped, giving "a" and "b". "a\n\nb" keeps its empty middle tip.
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  return lines;
}

}  // namespace lexmain
