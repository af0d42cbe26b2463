// Draws the program's icon, a plain window with its title bar, a green circle and two lines of
// text, as a scalable SVG and as 16 and 32 pixel PNGs, and the same two sizes as bare RGBA
// pixels, which the program shows as its window icon without decoding a PNG. Every shape sits on
// a 16 by 16 grid, so the small sizes stay sharp and all three show the same picture. Given a
// second folder, it also draws there the sizes that go into the Windows icon.
//   make_icon OUTPUT_DIR [WINDOWS_ICON_SIZES_DIR]
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

constexpr int grid = 16;

struct Box
{
    QRectF area;
    QColor color;
    bool round = false; // drawn as the ellipse inside the area
};

const std::vector<Box> &shapes()
{
    static const std::vector<Box> boxes{
        {{0, 1, 16, 14}, QColor(0x2d, 0x3b, 0x4e)},       // frame
        {{1, 2, 14, 3}, QColor(0x2f, 0x6f, 0xd0)},        // title bar
        {{12, 3, 2, 1}, QColor(0xff, 0xff, 0xff)},        // close box
        {{1, 6, 14, 8}, QColor(0xf0, 0xf0, 0xf0)},        // client area
        {{2.5, 8, 4, 4}, QColor(0x1f, 0xa8, 0x3a), true}, // attempt circle
        {{8, 8, 5, 1}, QColor(0x7a, 0x7a, 0x7a)},         // text
        {{8, 11, 5, 1}, QColor(0x7a, 0x7a, 0x7a)},        // text
    };
    return boxes;
}

QImage png(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(qreal(side) / grid, qreal(side) / grid);
    for (const Box &box : shapes()) {
        painter.setBrush(box.color);
        if (box.round)
            painter.drawEllipse(box.area);
        else
            painter.drawRect(box.area);
    }
    return image;
}

QString svg()
{
    QString text;
    QTextStream out(&text);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << grid << "\" height=\"" << grid
        << "\" viewBox=\"0 0 " << grid << ' ' << grid << "\">\n";
    for (const Box &box : shapes()) {
        const QRectF &a = box.area;
        if (box.round) {
            out << "  <circle cx=\"" << a.center().x() << "\" cy=\"" << a.center().y() << "\" r=\""
                << a.width() / 2 << '"';
        } else {
            out << "  <rect x=\"" << a.x() << "\" y=\"" << a.y() << "\" width=\"" << a.width()
                << "\" height=\"" << a.height() << '"';
        }
        out << " fill=\"" << box.color.name() << "\"/>\n";
    }
    out << "</svg>\n";
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR [WINDOWS_ICON_SIZES_DIR]\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const auto writePngs = [](const QDir &folder, std::initializer_list<int> sides) {
        for (const int side : sides) {
            const QString name = folder.filePath(QStringLiteral("orvel-test-%1.png").arg(side));
            if (!png(side).save(name)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return false;
            }
        }
        return true;
    };
    if (!writePngs(output, {16, 32}))
        return 1;
    for (const int side : {16, 32}) {
        const QImage pixels = png(side).convertToFormat(QImage::Format_RGBA8888);
        QFile raw(output.filePath(QStringLiteral("orvel-test-%1.rgba").arg(side)));
        if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            raw.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()) !=
                pixels.sizeInBytes()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(raw.fileName()));
            return 1;
        }
    }
    // Explorer's small, large and extra large views besides the 16 and 32 of lists and frames.
    if (argc == 3 && !writePngs(QDir(QString::fromLocal8Bit(argv[2])), {16, 32, 48, 256}))
        return 1;
    QFile file(output.filePath(QStringLiteral("orvel-test.svg")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
