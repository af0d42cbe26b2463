#include "packaging/program_icon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32}) {
        // Bare pixels: a PNG would load libpng and every image plugin's description before the
        // first window shows, for two tiny pictures.
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/orvel-test-%1.rgba").arg(side)).uncompressedData();
        if (pixels.size() != side * side * 4)
            continue;
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), side, side,
                           side * 4, QImage::Format_RGBA8888);
        // fromImage copies the pixels, which the array above holds only for this pass.
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
