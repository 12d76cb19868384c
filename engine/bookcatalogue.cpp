#include "engine/bookcatalogue.h"

#include <QRegularExpression>

namespace corvex::catalogue {

QStringList bookClassCaptions() {
  return {QString::fromUtf8(kUserBookClassCaption),
          QStringLiteral("大学英语"),
          QStringLiteral("新概念英语词汇"),
          QStringLiteral("商业和计算机英语"),
          QStringLiteral("按使用频率分级词汇"),
          QStringLiteral("小学英语"),
          QStringLiteral("中学英语"),
          QStringLiteral("词根记忆法"),
          QStringLiteral("分类词汇"),
          QStringLiteral("医学英语"),
          QStringLiteral("职称考试英语"),
          QStringLiteral("高教自考英语"),
          QStringLiteral("名师推荐词汇"),
          QStringLiteral("GRE 词汇"),
          QStringLiteral("TOEFL 词汇"),
          QStringLiteral("GMAT词汇"),
          QStringLiteral("雅思考试"),
          QStringLiteral("公共英语等级考试"),
          QStringLiteral("MBA考试")};
}

namespace {
QStringList numbered(const QString& pattern, const QStringList& numbers) {
  QStringList out;
  for (const QString& n : numbers) out << pattern.arg(n);
  return out;
}
}  // namespace

QStringList bookTitles(int classIdx) {
  const QStringList six = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                           QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
  switch (classIdx) {
    case 1:
      return {QStringLiteral("四级词汇"), QStringLiteral("六级词汇"), QStringLiteral("大学英语词组"),
              QStringLiteral("研究生入学考试常用词组"), QStringLiteral("2003年研究生入学考试词汇大纲"),
              QStringLiteral("同等学历申硕英语统考大纲")};
    case 2:
      return numbered(QStringLiteral("新概念第%1册"), six.mid(0, 4)) +
             numbered(QStringLiteral("新版新概念第%1册"), six.mid(0, 4));
    case 3:
      return {QStringLiteral("商务英语"),     QStringLiteral("外贸英语(1)"), QStringLiteral("外贸英语(2)"),
              QStringLiteral("外贸英语(3)"), QStringLiteral("外贸英语(4)"), QStringLiteral("计算机英语")};
    case 4:
      return numbered(QStringLiteral("%1级词汇"),
                      {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                       QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
                       QStringLiteral("九"), QStringLiteral("十"), QStringLiteral("十一"), QStringLiteral("十二"),
                       QStringLiteral("十三"), QStringLiteral("十四"), QStringLiteral("十五"),
                       QStringLiteral("十六"), QStringLiteral("十七"), QStringLiteral("十八"),
                       QStringLiteral("十九"), QStringLiteral("二十")});
    case 5:
      return numbered(QStringLiteral("小学英语第%1册"), six) + numbered(QStringLiteral("新版小学英语第%1册"), six);
    case 6:
      return {QStringLiteral("初中英语第一册"),
              QStringLiteral("初中英语第二册"),
              QStringLiteral("初中英语第三册"),
              QStringLiteral("高中英语第一册"),
              QStringLiteral("高中英语第二册"),
              QStringLiteral("高中英语第三册"),
              QStringLiteral("高中英语第三册（选修）"),
              QStringLiteral("新版初中英语第一册"),
              QStringLiteral("新版初中英语第二册"),
              QStringLiteral("新版初中英语第三册"),
              QStringLiteral("新版高中英语第一册(上)必修"),
              QStringLiteral("新版高中英语第一册(下)必修"),
              QStringLiteral("新版高中英语第二册(上)必修"),
              QStringLiteral("新版高中英语第二册(下)必修"),
              QStringLiteral("新版高中英语第三册(上)必修"),
              QStringLiteral("新版高中英语第三册(下)选修")};
    case 7:
      return {QStringLiteral("英语单词词根记忆大全")};
    case 8:
      return {QStringLiteral("英语单词分类记忆")};
    case 9:
      return {QStringLiteral("医学英语")};
    case 10:
      return {QStringLiteral("职称英语考试大纲（A级）"), QStringLiteral("职称英语考试大纲（B级）"),
              QStringLiteral("职称英语考试大纲（C级）")};
    case 11:
      return {QStringLiteral("高教自考英语")};
    case 12:
      return {QStringLiteral("中考词汇"), QStringLiteral("高考词汇"), QStringLiteral("GRE 核心词汇"),
              QStringLiteral("牛津核心词汇")};
    case 13:
      return {QStringLiteral("表1.真题和PP2类比反义词总词表"), QStringLiteral("表2.真题和PP2填空总词表"),
              QStringLiteral("表3.真题和PP2类比反义主考词表"), QStringLiteral("表4.No题类比反义词总词表"),
              QStringLiteral("表5.No题填空总词表"),           QStringLiteral("表6.No题类比反义主考词表"),
              QStringLiteral("表7.机考新词")};
    case 14:
      return {QStringLiteral("最新计算机统计TOEFL词汇")};
    case 15:
      return {QStringLiteral("最新计算机统计GMAT词汇精选")};
    case 16:
      return {QStringLiteral("最新雅思词汇精选")};
    case 17:
      return numbered(QStringLiteral("公共英语等级考试%1级词汇"), six.mid(0, 3));
    case 18:
      return {QStringLiteral("MBA联考大纲")};
    default:
      return {};
  }
}

QString bookId(int classIdx, int bookIdx, const QString& entry) {
  if (classIdx == kUserBookClass) return QString::fromLatin1(kUserBookPrefix) + entry.trimmed();
  return QStringLiteral("%1b%2").arg(classIdx).arg(bookIdx);
}

QString bookTitleOf(const QString& id) {
  const QString prefix = QString::fromLatin1(kUserBookPrefix);
  if (id.startsWith(prefix, Qt::CaseInsensitive)) return id.mid(prefix.size());
  static const QRegularExpression shipped(QStringLiteral("^(\\d{1,2})[bB](\\d{1,3})$"));
  const auto m = shipped.match(id);
  if (!m.hasMatch()) return QString();
  const QStringList titles = bookTitles(m.captured(1).toInt());
  const int at = m.captured(2).toInt();
  return at < titles.size() ? titles[at] : QString();
}

}  // namespace corvex::catalogue
