#pragma once

class QLineEdit;
class QWidget;

namespace AddressField {
// Widens the window, where need be, so that the field shows its placeholder
// whole: a web address is read in one piece, in every language's example.
// The window's minimum size stays as it was, for small screens.
void fitPlaceholder(QLineEdit *field, QWidget *window);
} // namespace AddressField
