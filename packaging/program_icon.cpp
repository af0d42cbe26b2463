#include "packaging/program_icon.h"

#include <QImageReader>
#include <QPixmap>

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32}) {
        // Read as the PNG it is: a reader left to find the format loads every image plugin to
        // ask each, which costs the start more than the icon itself.
        QImageReader reader(QStringLiteral(":/icons/orvel-test-%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
