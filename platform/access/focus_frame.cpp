#include "platform/access/focus_frame.h"

#include <QApplication>
#include <QFocusFrame>

void frameFocusedControl(QWidget *window)
{
    // The toolkit's focus frame rings the control from outside, so it covers none of the
    // control's own colours, and assistive technology does not list it as a control. It is
    // made on the first focus that arrives, not with the window.
    QObject::connect(qApp, &QApplication::focusChanged, window, [window](QWidget *, QWidget *now) {
        if (!now || now->window() != window)
            return;
        auto *frame = window->findChild<QFocusFrame *>(QString(), Qt::FindDirectChildrenOnly);
        if (!frame)
            frame = new QFocusFrame(window);
        frame->setWidget(now);
    });
}
