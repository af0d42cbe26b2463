// Draws the picture set: italic letters and small formulas, black on white with no grey pixels,
// every glyph scaled to the ink box it has in the set. Usage: make_pictures OUTPUT_DIR
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);

struct Glyph
{
    char16_t letter;
    QSize ink;
    qreal extraSlant = 0; // widens a narrow letter by leaning it, not by thickening its stroke
};

// The ink boxes of the set's one glyph size. The single letters are a little larger than the
// same letters inside formulas, and the straight v of 107 is a pixel wider and lower.
constexpr Glyph roundV{u'\u03C5', {19, 22}}; // upsilon: a v rounded at the bottom
constexpr Glyph straightV{u'v', {20, 21}};
constexpr Glyph straightV107{u'v', {21, 20}};
constexpr Glyph m{u'm', {32, 22}};
constexpr Glyph pi{u'\u03C0', {25, 21}};
constexpr Glyph t{u't', {12, 26}};
constexpr Glyph singleT{u't', {12, 27}};
constexpr Glyph l{u'l', {12, 32}, 0.08};
constexpr Glyph singleL{u'l', {13, 34}, 0.08};

constexpr QSize equalsBar{23, 2};
constexpr int equalsGap = 8;        // white rows between the two bars
constexpr int barHeight = 2;        // fraction bar
constexpr int fractionGap = 4;      // white rows between the bar and what stands over and under it
constexpr int gapAroundEquals = 11; // white columns on either side of the equals sign
constexpr int productGap = 5;       // between the two letters of a product

void threshold(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? black : white);
        }
    }
}

QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == black) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(white);
    return image;
}

// The glyph's outline is stretched onto its ink box and filled without antialiasing; the
// drawn size is corrected until the filled pixels span the box exactly.
QImage drawGlyph(const QFont &face, const Glyph &glyph)
{
    QPainterPath outline;
    outline.addText(0, 0, face, QString(QChar(glyph.letter)));
    outline = QTransform(1, 0, -glyph.extraSlant, 1, 0, 0).map(outline);
    const QRectF bounds = outline.boundingRect();
    QSizeF drawn = glyph.ink;
    QImage closest;
    int closestMiss = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        QImage canvas = blankImage(glyph.ink + QSize(8, 8));
        {
            QPainter painter(&canvas);
            const QTransform fit =
                QTransform::fromTranslate(2, 2)
                    .scale(drawn.width() / bounds.width(), drawn.height() / bounds.height())
                    .translate(-bounds.left(), -bounds.top());
            painter.fillPath(fit.map(outline), Qt::black);
        }
        threshold(canvas);
        const QRect ink = inkBox(canvas);
        const QSize miss = glyph.ink - ink.size();
        const int missBy = std::abs(miss.width()) + std::abs(miss.height());
        if (closest.isNull() || missBy < closestMiss) {
            closest = canvas.copy(ink);
            closestMiss = missBy;
        }
        if (missBy == 0) {
            break;
        }
        drawn += QSizeF(miss) * 0.5;
    }
    return closest;
}

// Pieces of ink placed relative to the baseline; rendered into a picture once laid out.
class Layout
{
public:
    void addInk(const QImage &ink, QPoint topLeft)
    {
        pieces.push_back({QRect(topLeft, ink.size()), ink});
    }
    void addBar(const QRect &bar) { pieces.push_back({bar, {}}); }

    QRect bounds() const
    {
        QRect box;
        for (const Piece &piece : pieces) {
            box |= piece.box;
        }
        return box;
    }

    QImage render(QSize size, QPoint shift) const
    {
        QImage picture = blankImage(size);
        {
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Darken);
            for (const Piece &piece : pieces) {
                if (piece.ink.isNull()) {
                    painter.fillRect(piece.box.translated(shift), Qt::black);
                } else {
                    painter.drawImage(piece.box.topLeft() + shift, piece.ink);
                }
            }
        }
        threshold(picture);
        return picture;
    }

private:
    struct Piece
    {
        QRect box;
        QImage ink;
    };
    std::vector<Piece> pieces;
};

class Typesetter
{
public:
    explicit Typesetter(const QFont &face) : face(face)
    {
        // The equals sign and the fraction bar stand where the face puts its own equals sign.
        QPainterPath equals;
        equals.addText(0, 0, face, QStringLiteral("="));
        QPainterPath x;
        x.addText(0, 0, face, QString(QChar(straightV.letter)));
        const qreal pixelsPerUnit = straightV.ink.height() / x.boundingRect().height();
        axis = qRound(-equals.boundingRect().center().y() * pixelsPerUnit);
    }

    Layout letter(const Glyph &glyph) const
    {
        Layout layout;
        layout.addInk(drawGlyph(face, glyph), {0, 0});
        return layout;
    }

    // "lhs = a b" on one line.
    Layout product(const Glyph &lhs, const Glyph &a, const Glyph &b) const
    {
        Layout layout;
        int x = leftSide(layout, lhs);
        x = onBaseline(layout, a, x) + productGap;
        onBaseline(layout, b, x);
        return layout;
    }

    // "lhs = numerator / denominator" as a built-up fraction.
    Layout fraction(const Glyph &lhs, const Glyph &numerator, const Glyph &denominator,
                    int barWidth) const
    {
        Layout layout;
        const int x = leftSide(layout, lhs);
        const int barTop = -axis - barHeight / 2;
        layout.addBar({x, barTop, barWidth, barHeight});
        const QImage over = drawGlyph(face, numerator);
        const QImage under = drawGlyph(face, denominator);
        layout.addInk(over,
                      {x + (barWidth - over.width()) / 2, barTop - fractionGap - over.height()});
        layout.addInk(under,
                      {x + (barWidth - under.width()) / 2, barTop + barHeight + fractionGap});
        return layout;
    }

private:
    int onBaseline(Layout &layout, const Glyph &glyph, int x) const
    {
        const QImage ink = drawGlyph(face, glyph);
        layout.addInk(ink, {x, -ink.height()});
        return x + ink.width();
    }

    // The left side and the equals sign; returns where the right side begins.
    int leftSide(Layout &layout, const Glyph &lhs) const
    {
        int x = onBaseline(layout, lhs, 0) + gapAroundEquals;
        const int upperTop = -axis - (2 * equalsBar.height() + equalsGap) / 2;
        layout.addBar({QPoint(x, upperTop), equalsBar});
        layout.addBar({QPoint(x, upperTop + equalsBar.height() + equalsGap), equalsBar});
        return x + equalsBar.width() + gapAroundEquals;
    }

    QFont face;
    int axis = 0; // pixels from the baseline up to the middle of the equals sign
};

QImage centred(QSize size, const Layout &layout)
{
    const QRect box = layout.bounds();
    return layout.render(
        size, QPoint((size.width() - box.width()) / 2, (size.height() - box.height()) / 2) -
                  box.topLeft());
}

// Formulas stand a little left of centre: the italic letters lean to the right.
QImage formula(QSize size, const Layout &layout)
{
    const QRect box = layout.bounds();
    const int left = std::clamp((size.width() - box.width() - 12) / 2, 5, 11);
    return layout.render(size, QPoint(left, (size.height() - box.height()) / 2) - box.topLeft());
}

bool isBlackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xff000000;
            if (pixel != black && pixel != white) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR\n");
        return 2;
    }

    QFont face(QStringLiteral("Liberation Serif"));
    face.setItalic(true);
    face.setPixelSize(48);
    face.setStyleStrategy(QFont::NoFontMerging);
    const QFontInfo found(face);
    if (found.family() != QStringLiteral("Liberation Serif") || !found.italic()) {
        std::fprintf(stderr, "Liberation Serif Italic is missing (Debian: fonts-liberation)\n");
        return 1;
    }

    const Typesetter set(face);
    const QSize fractionSize(120, 97);
    const QSize tallFractionSize(118, 103);
    const QSize productSize(118, 93);
    const QImage m104 = centred({106, 109}, set.letter(m));
    const QImage lvt113 = formula(productSize, set.product(l, roundV, t));
    const std::vector<std::pair<int, QImage>> pictures{
        {101, centred({107, 108}, set.letter(roundV))},
        {102, centred({107, 105}, set.letter(singleL))},
        {103, centred({101, 100}, set.letter(pi))},
        {104, m104},
        {105, centred({101, 103}, set.letter(singleT))},
        {106, m104},
        {107, formula(fractionSize, set.fraction(l, straightV107, t, 29))},
        {108, formula(tallFractionSize, set.fraction(l, t, straightV, 26))},
        {109, formula(productSize, set.product(l, straightV, t))},
        {110, formula(fractionSize, set.fraction(l, roundV, t, 29))},
        {111, formula(tallFractionSize, set.fraction(l, t, roundV, 26))},
        {112, lvt113},
        {113, lvt113},
        {114, formula(fractionSize, set.fraction(t, l, roundV, 29))},
        {115, formula(fractionSize, set.fraction(t, roundV, l, 29))},
        {116, formula(productSize, set.product(t, roundV, l))},
        {117, formula(fractionSize, set.fraction(roundV, l, t, 29))},
        {118, formula(productSize, set.product(roundV, l, t))},
        {119, formula(fractionSize, set.fraction(roundV, t, l, 29))},
    };

    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const auto &[id, picture] : pictures) {
        const QString path = out.filePath(QString::number(id) + QStringLiteral(".png"));
        if (!picture.save(path, "PNG") || QImage(path).size() != picture.size() ||
            !isBlackAndWhite(QImage(path))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    }
    return 0;
}
