/*
 * Collects the window's direct children that accept Tab focus, sorts them by top edge and then
 * left edge, and links each to the next.
 */
#include "platform/reading_order.h"

#include <QWidget>

#include <algorithm>
#include <tuple>

void tabInReadingOrder(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus)
            controls << child;
    }
    // Rows are exact y values: a control at y 101 follows those at y 100, whatever its x.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget *a, const QWidget *b) {
        return std::tuple(a->y(), a->x()) < std::tuple(b->y(), b->x());
    });
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}
