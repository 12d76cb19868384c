#pragma once
// Pictures the games draw for themselves: the night sky, the launcher and
// the missile, the card back, and the lose window's picture.
#include <QPixmap>

namespace lexgame {

QPixmap skyPicture(int width, int height);
QPixmap launcherPicture();  // 7 x 23
QPixmap missilePicture();   // 7 x 27
QPixmap cardBackPicture(int width, int height);
QPixmap losePicture();

}  // namespace lexgame
