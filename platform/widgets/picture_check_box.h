#pragma once

#include "platform/widgets/palette.h"

#include <QCheckBox>
#include <QColor>
#include <QPixmap>

// A check box in the graphical style: a toggle button that shows a picture above its caption
// and looks pressed while checked. A picture larger than the box is fitted into it with its
// proportions kept; a caption wider than the box wraps.
class PictureCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit PictureCheckBox(QWidget *parent = nullptr);

    QPixmap picture() const { return original; }
    // description says what the picture shows and becomes the accessible name; a null picture
    // leaves the caption as the name.
    void setPicture(const QPixmap &picture, const QString &description);

    QColor backgroundColor() const { return background; }
    void setBackgroundColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    const QPixmap &fittedPicture(const QSize &area);

    QPixmap original;
    QPixmap fitted; // original as drawn into an area of fittedFor
    QSize fittedFor;
    QColor background = ScreenColour::optionBox;
};
