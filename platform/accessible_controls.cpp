/*
 * Gives Qt accessibility interfaces for the program's own check boxes and its drawing area.
 * Installation registers a factory, which Qt calls with a class name and an object; the factory
 * matches the name and returns a check box interface, a chart or null. The check box interface
 * keeps no copy of the widget's state but reads it at each query.
 */
#include "platform/accessible_controls.h"

#include "platform/picture_box.h"
#include "platform/picture_check_box.h"
#include "platform/wrapping_check_box.h"

#include <QAccessibleWidget>
#include <QCheckBox>

namespace {

// A check box as the toolkit's own interface presents it (role, name, checked state, the
// toggle action), with the whole widget as its rectangle.
class WholeCheckBox final : public QAccessibleWidget
{
public:
    explicit WholeCheckBox(QCheckBox *box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override
    {
        // A name found by the base class wins; the caption only fills in for an empty one.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = box()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        // Start from the base state, so that general flags such as focus and disabled are kept.
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->isChecked();
        state.pressed = box()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // The press action is accepted too, although actionNames() adds only toggle.
        if (actionName != toggleAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // As a click does, so a ticked picture box turns blue and a disabled box stays put.
        if (box()->isEnabled())
            box()->click();
    }

private:
    // The cast is unchecked, so this interface must be made only for QCheckBox objects.
    QCheckBox *box() const { return static_cast<QCheckBox *>(widget()); }
};

bool isClass(const QString &className, const QMetaObject &type)
{
    return className == QLatin1String(type.className());
}

QAccessibleInterface *screenControls(const QString &className, QObject *object)
{
    if (isClass(className, WrappingCheckBox::staticMetaObject) ||
        isClass(className, PictureCheckBox::staticMetaObject))
        return new WholeCheckBox(static_cast<QCheckBox *>(object));
    if (isClass(className, PictureBox::staticMetaObject))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    // Null lets Qt go on to other factories for this class.
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(screenControls);
        return true;
    }();
}
