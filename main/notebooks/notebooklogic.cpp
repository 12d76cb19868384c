#include "notebooklogic.h"

#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"

#include <algorithm>
#include <vector>

namespace lexmain {

namespace {

// Notebook files are named as given only while the engine's notebook flag is
// set; the counts set it for their call and put the program's value back.
class NotebookFlag {
 public:
  NotebookFlag() { corvex::vcSetReviewNoteBookFlag(-1); }
  ~NotebookFlag() { corvex::vcSetReviewNoteBookFlag(globals().ReviewNoteBookFlag); }
  NotebookFlag(const NotebookFlag&) = delete;
  NotebookFlag& operator=(const NotebookFlag&) = delete;
};

}  // namespace

QString notebookId(int i) { return QStringLiteral("note%1").arg(i); }

QString defaultNotebookName(int i) {
  static const char* const names[kNotebooks] = {"第一笔记本", "第二笔记本", "第三笔记本",  "第四笔记本",
                                                "第五笔记本", "第六笔记本", "临时笔记本",  "错误笔记本",
                                                "第九笔记本", "第十笔记本", "第十一笔记本", "第十二笔记本"};
  return i >= 0 && i < kNotebooks ? QString::fromUtf8(names[i]) : QString();
}

QString notebookName(int i) {
  return GetUserSetting(QStringLiteral("book%1").arg(i), defaultNotebookName(i));
}

QString notebookItemText(int i, const QString& name) {
  // The name field holds 40 bytes of code page 936, cut between characters.
  const std::string bytes = lexor::toGbk(name);
  const QString field = lexor::fromGbk(lexor::gbkCut(bytes, 40));
  return QString::number(i + 1) + QLatin1Char('.') + field.trimmed();
}

QString notebookItem(int i) { return notebookItemText(i, notebookName(i)); }

int notebookWordCount(int i) { return notebookWordCount(notebookId(i)); }

int notebookWordCount(const QString& id) {
  NotebookFlag flag;
  const int n = corvex::vcOpenBookTagAndReturnNum(lexor::toGbk(id));
  corvex::vcCloseBookIdx();
  corvex::vcCloseBookTag();
  return std::max(n, 0);
}

int fitNotebookTags(int i) {
  const std::string id = lexor::toGbk(notebookId(i));
  const int words = corvex::vcTmpGetNoteBookWordNum(id);
  const int tagged = corvex::vcGetBookWordNumFromTagFile(id);
  if (tagged == words || (words == 0 && tagged < 0)) return 0;
  NotebookFlag flag;
  std::vector<std::int32_t> tags(static_cast<std::size_t>(corvex::kTagHeaderLongs + words), 0);
  // A whole tag file gives its header and the tags of the first words; a
  // short or missing one gives nothing, and every word starts as new.
  if (tagged >= 0 && corvex::vcOpenBookTagAndReturnNum(id) == words) corvex::vcReadWordTagThenCloseTag(tags);
  corvex::vcCloseBookTag();
  return corvex::vcWriteWordTagFile(id, tags, words) == 0 ? 1 : -1;
}

void setNotebookInUse(int i, bool inUse) {
  const QString key = QStringLiteral("note%1inuse").arg(i);
  const QString value = inUse ? QStringLiteral("yes") : QStringLiteral("no");
  SaveUserSetting(key, value);
  WriteLexor4Ini(globals().UserDir, key, value);
}

}  // namespace lexmain
