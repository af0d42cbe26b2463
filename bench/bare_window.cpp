// The yardstick for start-up and memory: the least a Qt Widgets program does to show one empty
// window of the program's size. With --label the window also shows one wrapped paragraph in
// Arial, which tells the cost of the text stack (font configuration, shaping, glyphs) apart
// from the program's own. It quits a second after its first paint, which leaves a probe
// outside the process time to see the frame.
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class Window final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (painted)
            return;
        painted = true;
        QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    }

private:
    bool painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("ORVEL TEST"));
    window.setFixedSize(861, 508);
    if (QApplication::arguments().contains(QStringLiteral("--label"))) {
        auto *label = new QLabel(&window);
        label->setGeometry(72, 48, 705, 177);
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSizeF(15.75);
        label->setFont(arial);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(QStringLiteral(
            "Швидкість рівномірного руху дорівнює відношенню шляху до часу, за який цей шлях "
            "пройдено. Одиниця швидкості в СІ: метр за секунду. Щоб виразити швидкість у "
            "кілометрах за годину в метрах за секунду, її ділять на 3,6."));
    }
    window.show();
    return QApplication::exec();
}
