#pragma once
// The main window's command state without a window: which commands are
// enabled and what they are captioned in the book state and in the notebook
// state, and the caption of the current content.
#include <QString>
#include <functional>
#include <map>

namespace lexmain {

enum class ContentKind { Book, Notebook };

struct CommandState {
  bool enabled = true;
  QString caption;  // empty: the element keeps its caption
  bool operator==(const CommandState&) const = default;
};

// "学习内容：<title>,  共<n>词" for a book, "学习内容：<title>,<n>词" for a notebook.
QString currentContentCaption(ContentKind kind, const QString& title, int wordCount);

// The commands whose windows belong to another area, by the area command that
// opens them; the element is enabled only while that command is registered.
QString areaKeyOfElement(const QString& element);

// Every element of the state table and every element served by another area
// (toolbar keys and menu item names), with its state. `hasArea` tells which
// area commands are registered.
std::map<QString, CommandState> mainCommandState(ContentKind kind, int isRootBook,
                                                 const std::function<bool(const QString&)>& hasArea);

}  // namespace lexmain
