#pragma once

#include <QPixmap>
#include <QString>

// The pictures of letters and formulas offered as answer options, by their id "101".."119".
// Any other text, " 101" and "0101" included, has no picture: the result is a null pixmap.
QPixmap loadPicture(const QString &pictureId);

// What the picture shows, in Ukrainian, for screen readers; empty for an unknown id.
QString pictureDescription(const QString &pictureId);

// The embedded file of a picture; empty for an unknown id.
QString picturePath(const QString &pictureId);
