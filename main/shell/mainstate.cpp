/*
 * Derives the main window's command table and its content caption line from the content kind, the
 * root-book flag and a registry query, without touching any widget. mainCommandState first applies
 * the fixed book and notebook rules. It then disables each element whose area command is not
 * registered, using areaKeyOfElement to pair each toolbar key and menu name with one area.
 */
#include "mainstate.h"

namespace lexmain {

QString currentContentCaption(ContentKind kind, const QString& title, int wordCount) {
  return QStringLiteral("学习内容：") + title +
         (kind == ContentKind::Book ? QStringLiteral(",  共") : QStringLiteral(",")) +
         QString::number(wordCount) + QStringLiteral("词");
}

// A toolbar key and its menu name share one area key, so both copies of a command are enabled or
// disabled together; Print maps to PrintModeForm. Any other element returns an empty key and is
// not gated by an area.
QString areaKeyOfElement(const QString& element) {
  static const std::map<QString, QString> areas = {
      {QStringLiteral("LearnNotebook"), QStringLiteral("LearnNotebook")},
      {QStringLiteral("muLearnNotebook"), QStringLiteral("LearnNotebook")},
      {QStringLiteral("LearnCards"), QStringLiteral("LearnCards")},
      {QStringLiteral("muLearnCard"), QStringLiteral("LearnCards")},
      {QStringLiteral("NewWords"), QStringLiteral("NewWords")},
      {QStringLiteral("muNewWords"), QStringLiteral("NewWords")},
      {QStringLiteral("GroupNewWords"), QStringLiteral("GroupNewWords")},
      {QStringLiteral("muGroupNewWords"), QStringLiteral("GroupNewWords")},
      {QStringLiteral("PartReview"), QStringLiteral("PartReview")},
      {QStringLiteral("muReview"), QStringLiteral("PartReview")},
      {QStringLiteral("ReArrange"), QStringLiteral("ReArrange")},
      {QStringLiteral("muReArrange"), QStringLiteral("ReArrange")},
      {QStringLiteral("Print"), QStringLiteral("PrintModeForm")},
      {QStringLiteral("muPrint"), QStringLiteral("PrintModeForm")},
  };
  auto it = areas.find(element);
  return it == areas.end() ? QString() : it->second;
}

std::map<QString, CommandState> mainCommandState(ContentKind kind, int isRootBook,
                                                 const std::function<bool(const QString&)>& hasArea) {
  const bool book = kind == ContentKind::Book;
  std::map<QString, CommandState> s;
  for (const char* e : {"LearnNotebook", "muLearnNotebook", "LearnCards", "muLearnCard", "ReArrange",
                        "muReArrange", "Print", "muPrint", "PartReview", "muReview", "NewWords", "muNewWords",
                        "GroupNewWords", "muGroupNewWords"})
    s[QString::fromLatin1(e)] = CommandState{};
  s[QStringLiteral("NewWords")].enabled = book;
  s[QStringLiteral("muNewWords")].enabled = book;
  // GroupNewWords needs the book state and a book that is not a root book, meaning isRootBook
  // equals 0.
  s[QStringLiteral("GroupNewWords")].enabled = book && isRootBook == 0;
  s[QStringLiteral("muGroupNewWords")].enabled = book && isRootBook == 0;
  const QString review = book ? QStringLiteral("单词复习") : QStringLiteral("单词学习");
  s[QStringLiteral("PartReview")].caption = review;
  s[QStringLiteral("muReview")].caption = review;
  s[QStringLiteral("ReArrange")].caption = book ? QStringLiteral("词库重组") : QStringLiteral("转换成书");
  // This pass only clears flags, so it never re-enables what the rules above disabled. In the
  // notebook state with isRootBook 0 and every area registered, NewWords and GroupNewWords stay
  // off and the rest stay on. With an empty hasArea, every area element is disabled.
  for (auto& [element, state] : s) {
    QString area = areaKeyOfElement(element);
    // A root or category book is learned in the root window.
    if (isRootBook != 0 && area == QLatin1String("NewWords")) area = QStringLiteral("RootForm");
    if (!area.isEmpty() && !(hasArea && hasArea(area))) state.enabled = false;
  }
  return s;
}

}  // namespace lexmain
