#include "platform/widgets/controls.h"

#include "platform/widgets/fonts.h"

#include <QLabel>
#include <QPushButton>

QLabel *centredLabel(QWidget *parent, const QString &name, const QRect &geometry, qreal points)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(arialFont(points));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption,
                        const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(arialFont(12));
    // A dialog makes every push button auto-default, so Enter would press a focused button
    // or promote the first one to default. Enter presses only the button a screen marks as
    // its default.
    button->setAutoDefault(false);
    return button;
}
