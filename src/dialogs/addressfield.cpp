#include "addressfield.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace AddressField {
void fitPlaceholder(QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    const QSize text(field->fontMetrics().horizontalAdvance(field->placeholderText()) + 12,
                     field->fontMetrics().height());
    field->setMinimumWidth(
        field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width());
}
} // namespace AddressField
