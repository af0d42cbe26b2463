#include "platform/widgets/wrapping_check_box.h"

#include "platform/access/accessible_controls.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

WrappingCheckBox::WrappingCheckBox(QWidget *parent) : QCheckBox(parent)
{
    presentAsWholeCheckBox(staticMetaObject);
}

QRect WrappingCheckBox::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

void WrappingCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the indicator only; the caption is laid out here because the style would
    // put it on one line. The focus shows as the frame round the whole box, not on the square.
    const QString caption = option.text;
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_CheckBox, option);
    painter.drawItemText(captionRect(), captionFlags, option.palette, isEnabled(), caption,
                         foregroundRole());
}

bool WrappingCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
