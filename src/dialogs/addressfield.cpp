#include "addressfield.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace AddressField {
void fitPlaceholder(QLineEdit *field, QWidget *window)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    const QSize text(field->fontMetrics().horizontalAdvance(field->placeholderText()) + 12,
                     field->fontMetrics().height());
    const int needed
        = field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width();
    // As much wider than the window would open as the field lacks; its
    // layout, and so the window's minimum size, stay untouched.
    const int wanted
        = window->sizeHint().width() + std::max(0, needed - field->sizeHint().width());
    window->resize(std::max(window->width(), wanted), window->height());
}
} // namespace AddressField
