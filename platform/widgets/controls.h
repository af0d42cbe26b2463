#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The plain controls of the screens, named for tests and placed in logical pixels.

// A label whose text is centred across its box from the top and wraps at word boundaries.
QLabel *centredLabel(QWidget *parent, const QString &name, const QRect &geometry, qreal points);

// A push button with its caption in Arial 12 pt; Enter presses it only once it is made the
// default button.
QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption,
                        const QRect &geometry);
