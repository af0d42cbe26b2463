// The window icon the program gives its screens: both installed icon files, pixel for pixel.
#include "packaging/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QTest>

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void matchesInstalledIconFiles();
};

void TestProgramIcon::matchesInstalledIconFiles()
{
    const QIcon icon = programIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    for (const int side : {16, 32}) {
        const QImage file(QStringLiteral(":/installed/orvel-test-%1.png").arg(side));
        QVERIFY(!file.isNull());
        QCOMPARE(icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32),
                 file.convertToFormat(QImage::Format_ARGB32));
    }
}

// QIcon and QPixmap need a GUI application object, which this main creates before the tests run.
QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"
