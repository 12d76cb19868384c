/*
 * Helpers for the self-tests: they read the kind from the first argument, draw distinct random
 * indexes, read a book's index positions and its word items through the engine, and turn per-level
 * results into a vocabulary estimate and result texts. readBookPositions opens and closes the book
 * index and readItems opens and closes the book library, so the two never overlap. recallItems and
 * estimateItems draw positions, then read their items. estimateVocabulary scales each level's
 * known fraction by that level's size.
 */
#include "testcentre/selftest.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"
#include "suitekit/rangepanel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lextest {

// Only the second argument is looked at, trimmed and compared without case; a missing or unknown
// one gives Choice.
SelfTestKind selfTestKind(const QStringList& arguments) {
  if (arguments.size() < 2) return SelfTestKind::Choice;
  const QString a = arguments[1].trimmed();
  if (a.compare(QLatin1String("Recall"), Qt::CaseInsensitive) == 0) return SelfTestKind::Recall;
  if (a.compare(QLatin1String("Evaluate"), Qt::CaseInsensitive) == 0) return SelfTestKind::Evaluate;
  return SelfTestKind::Choice;
}

std::vector<std::int32_t> drawDistinct(int size, int count) {
  std::vector<std::int32_t> all(static_cast<std::size_t>(std::max(size, 0)));
  std::iota(all.begin(), all.end(), 0);
  // A partial Fisher-Yates shuffle: the first `take` places are the draw.
  const int take = std::clamp(count, 0, size < 0 ? 0 : size);
  for (int i = 0; i < take; ++i) {
    // The min guards against nextUnit reaching 1: with size 5 at i = 0, 0.999 gives j = 4, and a
    // full 1.0 would give 5, which is cut back to 4.
    const int j = i + std::min(size - i - 1, static_cast<int>(lexkit::nextUnit() * (size - i)));
    std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(j)]);
  }
  all.resize(static_cast<std::size_t>(take));
  return all;
}

std::vector<std::int32_t> readBookPositions(const QString& bookId) {
  // A count of 0 or less, or a failed read, gives an empty list; the index is closed in every
  // case.
  const int n = corvex::vcOpenBookIdxAndReturnNum(lexor::toGbk(bookId));
  std::vector<std::int32_t> positions;
  if (n > 0) {
    positions.resize(static_cast<std::size_t>(n));
    if (corvex::vcReadBookIndex(positions) != 0) positions.clear();
  }
  corvex::vcCloseBookIdx();
  return positions;
}

std::vector<SelfTestItem> readItems(const QString& bookId, std::span<const std::int32_t> positions, int level) {
  std::vector<SelfTestItem> items;
  // An unopenable library gives no items; words that come back empty are skipped, so there may be
  // fewer items than positions. Meanings are trimmed and tagged with the level.
  if (corvex::vcOpenBookLib(lexor::toGbk(bookId)) == -1) return items;
  for (const std::int32_t p : positions) {
    std::string word, meaning;
    corvex::vcGetEnglishWordFromBook(p, word);
    corvex::vcGetExplainFromBook(p, meaning);
    if (word.empty()) continue;
    items.push_back({lexor::fromGbk(word), lexor::fromGbk(meaning).trimmed(), level});
  }
  corvex::vcCloseBookLib();
  return items;
}

std::vector<SelfTestItem> recallItems(const QString& bookId) {
  const std::vector<std::int32_t> positions = readBookPositions(bookId);
  std::vector<std::int32_t> chosen;
  // A book smaller than kRecallWords yields all its words in random order.
  for (const std::int32_t i : drawDistinct(static_cast<int>(positions.size()), kRecallWords))
    chosen.push_back(positions[static_cast<std::size_t>(i)]);
  return readItems(bookId, chosen);
}

std::vector<SelfTestItem> estimateItems(std::vector<LevelResult>& levels) {
  // Levels are reset to defaults; a level whose book "4b<level>" has no positions or no readable
  // items keeps size 0, which the result text reports as not installed.
  levels.assign(kFrequencyLevels, LevelResult{});
  std::vector<SelfTestItem> items;
  for (int level = 0; level < kFrequencyLevels; ++level) {
    const QString id = QStringLiteral("4b%1").arg(level);
    const std::vector<std::int32_t> positions = readBookPositions(id);
    if (positions.empty()) continue;
    std::vector<std::int32_t> chosen;
    for (const std::int32_t i : drawDistinct(static_cast<int>(positions.size()), kLevelSample))
      chosen.push_back(positions[static_cast<std::size_t>(i)]);
    std::vector<SelfTestItem> got = readItems(id, chosen, level);
    if (got.empty()) continue;
    levels[static_cast<std::size_t>(level)].size = static_cast<int>(positions.size());
    items.insert(items.end(), got.begin(), got.end());
  }
  return items;
}

int estimateVocabulary(std::span<const LevelResult> levels) {
  double total = 0;
  for (const LevelResult& l : levels)
    if (l.size > 0 && l.asked > 0) total += double(l.size) * std::clamp(l.known, 0, l.asked) / l.asked;
  return static_cast<int>(std::lround(total));
}

QString recallResultText(int asked, int recalled) {
  return QStringLiteral("回想完毕：共 %1 词，想起了 %2 词，没想起 %3 词。").arg(asked).arg(recalled).arg(asked - recalled);
}

QString estimateResultText(std::span<const LevelResult> levels) {
  QString text = QStringLiteral("估测结果：您的词汇量约为 %1 词。").arg(estimateVocabulary(levels));
  QStringList missing;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].size == 0) missing << QString::number(i + 1);
  if (!missing.isEmpty())
    text += QStringLiteral("\n（第 %1 级词汇没有安装，估测只算了已安装的各级。）").arg(missing.join(QStringLiteral("、")));
  return text;
}

}  // namespace lextest
