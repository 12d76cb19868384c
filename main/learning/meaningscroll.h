#pragma once
// The meaning asked for in the spelling modes (page learning's spelling
// panel, the review's 听写练习), shown whole: wrapped in the picture's font
// or a smaller one down to a smallest size, and when even that is too long
// for the picture's place, in the smallest size with a scroll bar.
#include <QFont>
#include <QScrollArea>
#include <QString>

class QPainter;

namespace lexmain {

class PagePicture;

class MeaningScroll final : public QScrollArea {
 public:
  // Puts the picture into a frameless scroll area at the picture's place;
  // the picture's font is the largest one tried.
  MeaningScroll(PagePicture* picture, int smallest);

  // Lays the meaning out and shows it from its first line.
  void setMeaning(const QString& meaning);
  // For the picture's painting: the meaning, wrapped in the chosen font.
  void drawMeaning(QPainter& painter) const;

  const QString& meaning() const { return m_meaning; }
  const QFont& meaningFont() const { return m_font; }
  // The text's box inside the picture.
  QRect textBox() const;

 private:
  PagePicture* m_picture;
  int m_smallest;
  QFont m_base;
  QFont m_font;
  QString m_meaning;
  QSize m_place;
};

}  // namespace lexmain
