#pragma once

#include <QFrame>
#include <QImage>

class QColor;
class QPoint;

// A drawing area that keeps what is drawn on it: every operation paints onto an image the
// size of the client area (in device pixels, at the display's pixel ratio), and a repaint
// shows that image again. Positions are in twips from the top left of the client area.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Fills the client area with the background colour.
    void clear();
    void setPenWidth(int pixels);
    // A straight line in the foreground colour, or in the given one.
    void drawLine(QPoint fromTwips, QPoint toTwips);
    void drawLine(QPoint fromTwips, QPoint toTwips, const QColor &color);
    // Where the next text has its top left corner.
    void setTextPosition(QPoint topLeftTwips);
    void setFontSize(qreal points);
    void drawText(const QString &text);

    // What is drawn so far, as a repaint shows it; its devicePixelRatio() is the widget's.
    const QImage &surface();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage &canvas();

    QImage image;
    int penWidth = 1;
    QPoint textPosition;
    qreal fontPoints = 0;
};
