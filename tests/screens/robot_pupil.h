#pragma once

// A pupil made of code: it reads the visible screen as a person would (the question text,
// the captions of the boxes, what the pictures show, the numbers in a problem, the chart)
// and answers from an answer key of its own, right or wrong on purpose, with mouse clicks
// and key presses. It never looks at the run state or at the screens' correct flags.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QCheckBox;
class QWidget;

class RobotPupil
{
public:
    enum class Intent { Right, Wrong };

    RobotPupil();

    // The one visible top-level window, or nullptr when none or several are up.
    static QWidget *visibleWindow();

    // The script entry the pupil recognises on a screen: 10, 200 or 300 for the block
    // screens, the entry of the question on a question screen; nullopt when it cannot tell.
    std::optional<int> recognise(const QWidget &screen) const;

    // Puts an answer on the question screen, right or wrong as asked, without pressing
    // "Відповісти". Returns what the pupil could not make sense of, or an empty text.
    QString putAnswer(QWidget &screen, Intent intent) const;

    // Clicks a push button by its objectName, as the mouse does.
    // No pupil clicks again faster than a double click: the pause, in the mouse's own clock
    // (Qt Test stamps mouse events itself), before every click.
    static int pupilsPause();
    static void click(QWidget &screen, const char *buttonName);
    // Clicks a check box inside its clickable part.
    static void click(QCheckBox &box);

    // The question text shown in Text1.
    static QString questionText(const QWidget &screen);
    // The colours of Shape1..Shape5, from the left.
    static QList<QColor> circleColours(const QWidget &screen);
    // The speed read off the red line of the chart in Picture1, in m/s.
    static std::optional<int> readChartSpeed(QWidget &screen);
    // The answer to a computed problem, worked out from the numbers in its text.
    static std::optional<double> solveProblem(const QString &question);

private:
    QString putChoice(QWidget &screen, const QString &question, Intent intent) const;
    QString putNumber(QWidget &screen, double answer, Intent intent) const;
    // What a box offers, as the pupil reads it: its caption, or what its picture shows.
    QString readBox(const QCheckBox &box) const;

    // Every picture of the set with what it shows, so the pupil can tell a picture by sight.
    QList<std::pair<QImage, QString>> pictureSet;
};
