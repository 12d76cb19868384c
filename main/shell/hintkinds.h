#pragma once
// The seven sets of usage tips and the tip ring of the hint window.
#include <QString>
#include <QStringList>

namespace lexmain {

enum class HelpButton { Shown, Disabled, Hidden, ShownInactive };

struct HintKindInfo {
  int kind;
  QString title;         // empty: the designed title stays
  QString checkCaption;  // empty: the check box is hidden
  QString settingKey;    // empty: nothing is written
  QString tipFile;       // relative to the user folder
  HelpButton help;
  QString helpPage;      // in the program's doc folder; empty: none
  bool stepButtons;      // btPrev and btNext shown
};

inline constexpr char kHintDesignedTitle[] = "使用要点";

// The kind's row; nullptr for a value outside 1 to 7.
const HintKindInfo* hintKindInfo(int kind);

// The text shown when the tip file is missing.
QString missingTipFileText(const QString& fileName);

// Tips numbered from 1; current 0 before the first is shown. Both steps go
// round the list.
class TipRing {
 public:
  void setTips(QStringList tips) {
    m_tips = std::move(tips);
    m_current = 0;
  }
  int count() const { return static_cast<int>(m_tips.size()); }
  int current() const { return m_current; }
  void next();
  void previous();
  // The tip shown; empty when there is none.
  QString tip() const;

 private:
  QStringList m_tips;
  int m_current = 0;
};

// Every line of a tip file is a tip, an empty one too (a final line end ends
// the last line, it does not start another).
QStringList splitTipLines(const QString& text);

}  // namespace lexmain
