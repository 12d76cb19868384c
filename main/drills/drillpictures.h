#pragma once
// The drills' own small pictures, drawn once: the waiting, right and wrong
// faces, the planes, the missile and the satellite of the missile quiz.
#include <QPixmap>

namespace lexmain {

enum class Face { What, Good, Bad };
QPixmap facePicture(Face face);           // 40 x 40
QPixmap planePicture(bool armed);         // 32 x 32, nose to the lower left
QPixmap missilePicture();                 // 32 x 32, flying to the lower left
QPixmap satellitePicture(bool destroyed); // 165 x 84
QPixmap bannerPicture(const QString& text, int width, int height);

}  // namespace lexmain
