#pragma once

#include <QString>

namespace core {

// The Brazilian registration numbers as the tax authority checks them:
// digits only (leading zeros included) and both check digits right.
// A number made of one repeated digit passes the arithmetic but no
// registration has it, so it is refused too.
// Only the digits 0-9, between `minLength` and `maxLength` of them.
bool isDigits(const QString &text, int minLength, int maxLength);

bool isValidCpf(const QString &digits);   // 11 digits
bool isValidCnpj(const QString &digits);  // 14 digits

// The numbers as printed documents show them: 111.444.777-35 and
// 12.345.678/0001-95. A text that is not 11 (14) digits is returned as it is.
QString formattedCpf(const QString &digits);
QString formattedCnpj(const QString &digits);

}  // namespace core
