#pragma once

// Internal to the payroll layer: how Paradox stores a field's value in a
// record. Integers and dates are big-endian with the sign bit flipped, a
// Float is a big-endian double with the sign bit flipped (all bits inverted
// when negative), a Logical is 0x80/0x81; every byte zero is an empty field.

#include "payroll/Field.h"

#include "core/CodePage.h"

#include <QDate>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace payroll::codec {

// The kind of a pxlib field type code; nullopt for a type we do not know.
std::optional<FieldKind> kindOfType(int pxType);

// The code page of a header's code page number; unknown or zero: CP1252.
// Reading and writing both go through it, so a text is written back in the
// code page it was read in.
core::CodePage codePageOf(int number);

bool isEmpty(const char *bytes, int size);

std::int64_t readInteger(const char *bytes, int size);  // 1, 2 or 4 bytes
double readDouble(const char *bytes);
QDate readDate(const char *bytes);
double readBcd(const char *bytes, int decimals);

// Alpha: the bytes up to the first zero byte.
int alphaLength(const char *bytes, int size);

// A field of at most eight bytes as one number: its bytes up to its end
// (a text's first zero byte). Zero is an empty field, and two fields hold
// the same key exactly when their numbers are equal. `readable` bytes from
// `bytes` on may be read (the rest of the record, or of the file): with
// eight, they are read at once.
std::uint64_t packedKey(const char *bytes, int width, bool text, std::size_t readable);

// Values of fields stored in the record itself (not Memo/BLOB contents).
QVariant decode(FieldKind kind, const char *bytes, int size, int decimals, core::CodePage page);

// The raw bytes a field holds for a value, as the column index keys them;
// nullopt when no stored value can equal it.
std::optional<std::string> integerKey(std::int64_t value, int size);
std::optional<std::string> doubleKey(double value);
std::optional<std::string> dateKey(const QDate &date);
std::optional<std::string> textKey(const QString &text, int size, core::CodePage page);

// Paradox day numbers count from 01/01/0001 as day 1.
inline constexpr std::int64_t kJulianDayOfDayZero = 1721425;

}  // namespace payroll::codec
