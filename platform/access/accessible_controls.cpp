#include "platform/access/accessible_controls.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QHash>

namespace {

// A check box as the toolkit's own interface presents it (role, name, checked state, the
// toggle action), with the whole widget as its rectangle.
class WholeCheckBox final : public QAccessibleWidget
{
public:
    explicit WholeCheckBox(QCheckBox *box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = box()->text();
        return text;
    }

    QAccessible::State state() const override
    {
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
        if (actionName != toggleAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // As a click does, so a ticked picture box turns blue and a disabled box stays put.
        if (box()->isEnabled())
            box()->click();
    }

private:
    QCheckBox *box() const { return static_cast<QCheckBox *>(widget()); }
};

enum class Presentation { WholeCheckBox, Chart };

// The classes named so far, by class name, which is what the toolkit asks the factory with.
QHash<QString, Presentation> &presentations()
{
    static QHash<QString, Presentation> named;
    return named;
}

QAccessibleInterface *screenControls(const QString &className, QObject *object)
{
    const auto found = presentations().constFind(className);
    if (found == presentations().cend())
        return nullptr;
    if (*found == Presentation::WholeCheckBox)
        return new WholeCheckBox(static_cast<QCheckBox *>(object));
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
}

void present(const QMetaObject &type, Presentation presentation)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(screenControls);
        return true;
    }();
    presentations().insert(QLatin1String(type.className()), presentation);
}

} // namespace

void presentAsWholeCheckBox(const QMetaObject &checkBoxClass)
{
    present(checkBoxClass, Presentation::WholeCheckBox);
}

void presentAsChart(const QMetaObject &widgetClass)
{
    present(widgetClass, Presentation::Chart);
}
