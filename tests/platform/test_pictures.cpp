// The embedded picture set: every id loads, at its size, in pure black and white, with its
// letters at the set's glyph size and its formulas laid out as printed mathematics.
#include "pictures/picture_loading.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <vector>

namespace {

constexpr int tolerance = 2; // pixels either way on an ink size

const QRgb black = qRgb(0, 0, 0);

QImage picture(const QString &id)
{
    return loadPicture(id).toImage();
}

// Forces the alpha byte to opaque before comparing, so only the red, green and blue values decide.
bool isInk(const QImage &image, int x, int y)
{
    return (image.pixel(x, y) | 0xff000000) == black;
}

// Smallest rectangle around the ink inside the area. Without ink, or with an empty area, the
// result is a null QRect, which columnGroups and inkedRows use as their test for blank columns and
// rows.
QRect inkBox(const QImage &image, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(image, x, y)) {
                // Uniting with a null QRect gives the other rectangle, so the first ink pixel
                // needs no special case.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QRect inkBox(const QImage &image)
{
    return inkBox(image, image.rect());
}

// The ink boxes of the groups of ink that blank columns keep apart, left to right.
std::vector<QRect> columnGroups(const QImage &image)
{
    std::vector<QRect> groups;
    int start = -1;
    // Runs one column past the image, where inked is false, so that a group touching the right
    // edge is closed too. With width 10 and ink in columns 7 to 9, start is 7 and x = 10 closes a
    // group 3 columns wide.
    for (int x = 0; x <= image.width(); ++x) {
        const bool inked =
            x < image.width() && !inkBox(image, QRect(x, 0, 1, image.height())).isNull();
        if (inked && start < 0) {
            start = x;
        } else if (!inked && start >= 0) {
            // The strip has the full image height; inkBox trims it to the rows that carry ink, so
            // a group's height is that of its glyphs.
            groups.push_back(inkBox(image, QRect(start, 0, x - start, image.height())));
            start = -1;
        }
    }
    return groups;
}

// Runs of rows that carry ink inside a box, as (first row, count).
std::vector<std::pair<int, int>> inkedRows(const QImage &image, const QRect &box)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        if (inkBox(image, QRect(box.left(), y, box.width(), 1)).isNull()) {
            continue;
        }
        // A run covers rows first to first + count - 1, so row y extends it only when it equals
        // first + count: after (5, 2), row 7 makes (5, 3), while row 8 starts (8, 1).
        if (!runs.empty() && runs.back().first + runs.back().second == y) {
            ++runs.back().second;
        } else {
            runs.push_back({y, 1});
        }
    }
    return runs;
}

QByteArray sizeText(QSize size)
{
    return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}

// Width and height are judged separately, each within the tolerance: 21x20 is near 19x22, but
// 22x22 is not.
bool near(QSize actual, QSize expected)
{
    return std::abs(actual.width() - expected.width()) <= tolerance &&
           std::abs(actual.height() - expected.height()) <= tolerance;
}

QByteArray mismatch(const char *what, QSize actual, QSize expected)
{
    return QByteArray(what) + " is " + sizeText(actual) + ", expected " + sizeText(expected);
}

} // namespace

// Qt Test runs the private slots as tests, and calls a slot named with the suffix _data first to
// fill the table for the slot it is named after. The two names must therefore stay in step.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void everyIdLoadsInBlackAndWhite_data();
    void everyIdLoadsInBlackAndWhite();
    void singleLettersAtGlyphSizeNearCentre_data();
    void singleLettersAtGlyphSizeNearCentre();
    void formulasAreSetAsPrinted_data();
    void formulasAreSetAsPrinted();
    void twinPicturesArePixelForPixelAlike();
    void straightAndRoundedVDiffer();
    void descriptionsSayWhatIsShown_data();
    void descriptionsSayWhatIsShown();
    void unknownIdsHaveNoPicture_data();
    void unknownIdsHaveNoPicture();
};

void TestPictures::everyIdLoadsInBlackAndWhite_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("size");
    const std::pair<int, QSize> sizes[] = {
        {101, {107, 108}}, {102, {107, 105}}, {103, {101, 100}}, {104, {106, 109}},
        {105, {101, 103}}, {106, {106, 109}}, {107, {120, 97}},  {108, {118, 103}},
        {109, {118, 93}},  {110, {120, 97}},  {111, {118, 103}}, {112, {118, 93}},
        {113, {118, 93}},  {114, {120, 97}},  {115, {120, 97}},  {116, {118, 93}},
        {117, {120, 97}},  {118, {118, 93}},  {119, {120, 97}},
    };
    // Rows are named after the id, so a failure names the picture. The id is an int here only for
    // that format and is stored as text, the form the loading functions take.
    for (const auto &[id, size] : sizes) {
        QTest::addRow("%d", id) << QString::number(id) << size;
    }
}

void TestPictures::everyIdLoadsInBlackAndWhite()
{
    QFETCH(QString, id);
    QFETCH(QSize, size);

    const QImage image = picture(id);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // image.pixel() returns alpha in the top byte; setting it makes the comparison with
            // the opaque black and white values depend on colour alone.
            const QRgb pixel = image.pixel(x, y) | 0xff000000;
            QVERIFY2(pixel == black || pixel == qRgb(255, 255, 255),
                     qPrintable(QStringLiteral("grey pixel at %1,%2").arg(x).arg(y)));
            inked += pixel == black;
        }
    }
    // A wholly white picture would pass the pixel loop, so at least one black pixel is required.
    QVERIFY(inked > 0);
    QVERIFY(!pictureDescription(id).isEmpty());

    // A 24-bit colour file: bit depth 8 and colour type 2 (RGB) in the PNG header.
    QFile file(picturePath(id));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Just enough to reach offset 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then width and height at 4 each make 24, and the two bytes checked follow.
    const QByteArray header = file.read(26);
    QVERIFY(header.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(int(header.at(24)), 8);
    QCOMPARE(int(header.at(25)), 2);
}

void TestPictures::singleLettersAtGlyphSizeNearCentre_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("ink");
    // Qt Test stores a bare string literal as a QString, which matches the type of the id column.
    QTest::newRow("101 v") << "101" << QSize(19, 22);
    QTest::newRow("102 l") << "102" << QSize(13, 34);
    QTest::newRow("103 pi") << "103" << QSize(25, 21);
    QTest::newRow("104 m") << "104" << QSize(32, 22);
    QTest::newRow("105 t") << "105" << QSize(12, 27);
    QTest::newRow("106 m") << "106" << QSize(32, 22);
}

void TestPictures::singleLettersAtGlyphSizeNearCentre()
{
    QFETCH(QString, id);
    QFETCH(QSize, ink);

    const QImage image = picture(id);
    const QRect box = inkBox(image);
    QVERIFY2(near(box.size(), ink), mismatch("the letter", box.size(), ink));
    // QRectF keeps the half pixels that QRect::center() would round away. In a 107x108 picture the
    // centre is (53.5, 54), and a 19x22 letter at (44, 43) has the same centre, so its offset is
    // zero.
    const QPointF offset = QRectF(box).center() - QRectF(image.rect()).center();
    QVERIFY2(std::abs(offset.x()) <= 8 && std::abs(offset.y()) <= 8,
             qPrintable(QStringLiteral("%1,%2 off centre").arg(offset.x()).arg(offset.y())));
}

void TestPictures::formulasAreSetAsPrinted_data()
{
    // "left = first / second" as a fraction, or "left = first second" when barWidth is 0.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("left");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::addColumn<int>("barWidth");
    // These sizes lie within the tolerance of the straight v below, so the table cannot tell the
    // two shapes apart; straightAndRoundedVDiffer compares whole pictures for that.
    const QSize v(19, 22);
    const QSize straightV(20, 21);
    const QSize t(12, 26);
    const QSize l(12, 32);
    QTest::newRow("107 l = v/t, straight") << "107" << l << QSize(21, 20) << t << 29;
    QTest::newRow("108 l = t/v, straight") << "108" << l << t << straightV << 26;
    QTest::newRow("109 l = v t, straight") << "109" << l << straightV << t << 0;
    QTest::newRow("110 l = v/t") << "110" << l << v << t << 29;
    QTest::newRow("111 l = t/v") << "111" << l << t << v << 26;
    // There is no row for 112, whose layout is covered through 113:
    // twinPicturesArePixelForPixelAlike requires the two to be identical.
    QTest::newRow("113 l = v t") << "113" << l << v << t << 0;
    QTest::newRow("114 t = l/v") << "114" << t << l << v << 29;
    QTest::newRow("115 t = v/l") << "115" << t << v << l << 29;
    QTest::newRow("116 t = v l") << "116" << t << v << l << 0;
    QTest::newRow("117 v = l/t") << "117" << v << l << t << 29;
    QTest::newRow("118 v = l t") << "118" << v << l << t << 0;
    QTest::newRow("119 v = t/l") << "119" << v << t << l << 29;
}

// Splits the picture at its blank columns into the left side, the equals sign and the right side,
// then measures each part. A product leaves two groups on the right, while a fraction is one
// group, cut at its bar into numerator and denominator.
void TestPictures::formulasAreSetAsPrinted()
{
    QFETCH(QString, id);
    QFETCH(QSize, left);
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    QFETCH(int, barWidth);

    const QImage image = picture(id);
    const QRect all = inkBox(image);
    QVERIFY2(all.left() >= 5 && all.left() <= 11, qPrintable(QString::number(all.left())));
    // QRect::right() is the last column inside the box, hence the - 1: in a picture 120 wide with
    // ink up to column 100, 19 blank columns remain.
    const int rightMargin = image.width() - 1 - all.right();
    QVERIFY2(rightMargin >= 14 && rightMargin <= 25, qPrintable(QString::number(rightMargin)));
    QVERIFY(all.top() >= 4);
    QVERIFY(image.height() - 1 - all.bottom() >= 4);

    const std::vector<QRect> groups = columnGroups(image);
    // QCOMPARE leaves the function on failure, so the indexing of groups below stays in range. A
    // fraction counts as one group because its bar inks the columns between the strokes of its
    // letters.
    QCOMPARE(groups.size(), barWidth > 0 ? 3u : 4u);
    QVERIFY2(near(groups[0].size(), left), mismatch("the left side", groups[0].size(), left));

    const auto bars = inkedRows(image, groups[1]);
    QCOMPARE(bars.size(), 2u);
    QVERIFY2(near(groups[1].size(), QSize(23, 12)),
             mismatch("the equals sign", groups[1].size(), QSize(23, 12)));
    QCOMPARE(bars[0].second, 2);
    QCOMPARE(bars[1].second, 2);
    // Blank rows between the two strokes: with runs (50, 2) and (60, 2) this is 60 - 52 = 8.
    // Together with two strokes of 2 rows that makes the height of 12 expected above.
    QCOMPARE(bars[1].first - (bars[0].first + bars[0].second), 8);

    if (barWidth == 0) {
        QVERIFY2(near(groups[2].size(), first),
                 mismatch("the first factor", groups[2].size(), first));
        QVERIFY2(near(groups[3].size(), second),
                 mismatch("the second factor", groups[3].size(), second));
        return;
    }
    // The fraction bar is the one row that runs across the whole group.
    const QRect fraction = groups[2];
    // The bar is the widest part of the fraction, so the group's width stands for its length. The
    // height is 2 on both sides, leaving only the width to be judged; the real thickness is
    // checked through barRows.
    QVERIFY2(near(QSize(fraction.width(), 2), QSize(barWidth, 2)),
             mismatch("the fraction bar", QSize(fraction.width(), 2), QSize(barWidth, 2)));
    std::vector<int> barRows;
    for (int y = fraction.top(); y <= fraction.bottom(); ++y) {
        bool full = true;
        // Stops at the first blank pixel, since one gap is enough to rule the row out as part of
        // the bar.
        for (int x = fraction.left(); x <= fraction.right() && full; ++x) {
            full = isInk(image, x, y);
        }
        if (full) {
            barRows.push_back(y);
        }
    }
    // Must come before barRows is indexed. Together with the next check it requires one bar two
    // rows thick, not two separate lines.
    QCOMPARE(barRows.size(), 2u);
    QCOMPARE(barRows[1], barRows[0] + 1);
    // Both corner points belong to the rectangle, so the bar's own rows are left out by - 1 here
    // and + 1 below. A bar with nothing above it gives an empty area, a null box and so a failed
    // size check.
    const QRect over = inkBox(image, QRect(QPoint(fraction.left(), fraction.top()),
                                           QPoint(fraction.right(), barRows[0] - 1)));
    const QRect under = inkBox(image, QRect(QPoint(fraction.left(), barRows[1] + 1),
                                            QPoint(fraction.right(), fraction.bottom())));
    QVERIFY2(near(over.size(), first), mismatch("the numerator", over.size(), first));
    QVERIFY2(near(under.size(), second), mismatch("the denominator", under.size(), second));
}

void TestPictures::twinPicturesArePixelForPixelAlike()
{
    // Two null images would compare equal as well; that these ids load at all is checked by
    // everyIdLoadsInBlackAndWhite.
    QCOMPARE(picture("106"), picture("104"));
    QCOMPARE(picture("112"), picture("113"));
    QCOMPARE(pictureDescription("106"), pictureDescription("104"));
    QCOMPARE(pictureDescription("112"), pictureDescription("113"));
}

void TestPictures::straightAndRoundedVDiffer()
{
    // Each pair shows the same formula, v/t in the first and v t in the second, so the shape of
    // the v is what sets them apart.
    QVERIFY(picture("107") != picture("110"));
    QVERIFY(picture("109") != picture("113"));
}

void TestPictures::descriptionsSayWhatIsShown_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("description");
    QTest::newRow("101") << "101" << QByteArray("літера v");
    // The QByteArray has to be spelled out: a bare literal would be stored as a QString and not
    // match the column's type.
    QTest::newRow("102") << "102" << QByteArray("літера l");
    QTest::newRow("103") << "103" << QByteArray("грецька літера пі");
    QTest::newRow("105") << "105" << QByteArray("літера t");
    QTest::newRow("111") << "111" << QByteArray("l = t / v");
    QTest::newRow("113") << "113" << QByteArray("l = v t");
    QTest::newRow("114") << "114" << QByteArray("t = l / v");
    QTest::newRow("119") << "119" << QByteArray("v = t / l");
}

void TestPictures::descriptionsSayWhatIsShown()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, description);
    QCOMPARE(pictureDescription(id).toUtf8(), description);
}

void TestPictures::unknownIdsHaveNoPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    // 100 and 120 lie just outside the range of ids, 101 to 119.
    QTest::newRow("100") << "100";
    QTest::newRow("120") << "120";
    QTest::newRow("letter O") << "1O1";
    QTest::newRow("leading blank") << " 101";
    QTest::newRow("trailing blank") << "101 ";
    // The value is 101, yet the id must not be found: ids are matched as exact text, not as
    // numbers. The rows with blanks, a plus sign and other digits hold the same rule.
    QTest::newRow("leading zero") << "0101";
    QTest::newRow("plus sign") << "+101";
    QTest::newRow("letters") << "abc";
    QTest::newRow("other digits") << QString::fromUtf8("١٠١");
    QTest::newRow("10000 characters") << QString(10000, u'1');
}

// The three lookups must agree: an id without a picture has no description and no path either.
void TestPictures::unknownIdsHaveNoPicture()
{
    QFETCH(QString, id);
    QVERIFY(loadPicture(id).isNull());
    QVERIFY(pictureDescription(id).isEmpty());
    QVERIFY(picturePath(id).isEmpty());
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
