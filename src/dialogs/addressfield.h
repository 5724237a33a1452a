#pragma once

class QLineEdit;

namespace AddressField {
// Widens a field to show its placeholder whole: a web address is read in one
// piece, in every language's example.
void fitPlaceholder(QLineEdit *field);
} // namespace AddressField
