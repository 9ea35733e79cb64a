#pragma once

// Internal to the payroll layer: how Paradox stores a field's value in a
// record. Integers and dates are big-endian with the sign bit flipped, a
// Float is a big-endian double with the sign bit flipped (all bits inverted
// when negative), a Logical is 0x80/0x81; every byte zero is an empty field.

#include "payroll/Field.h"

#include "core/CodePage.h"

#include <QDate>
#include <QVariant>
#include <QtEndian>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace payroll::codec {

// The kind of a pxlib field type code; nullopt for a type we do not know.
std::optional<FieldKind> kindOfType(int pxType);

// The code page of a header's code page number; unknown or zero: CP1252.
// Reading and writing both go through it, so a text is written back in the
// code page it was read in.
core::CodePage codePageOf(int number);

// Inline, with readDouble: a pass reads an amount in every record.
inline bool isEmpty(const char *bytes, int size)
{
    if (size == 8) {  // a Number: one comparison
        std::uint64_t raw = 0;
        std::memcpy(&raw, bytes, sizeof raw);
        return raw == 0;
    }
    for (int i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

std::int64_t readInteger(const char *bytes, int size);  // 1, 2 or 4 bytes
inline double readDouble(const char *bytes)
{
    std::uint64_t raw = qFromBigEndian<quint64>(bytes);
    if (raw & (std::uint64_t(1) << 63))
        raw &= ~(std::uint64_t(1) << 63);
    else
        raw = ~raw;
    return std::bit_cast<double>(raw);
}
QDate readDate(const char *bytes);
double readBcd(const char *bytes, int decimals);

// Alpha: the bytes up to the first zero byte.
int alphaLength(const char *bytes, int size);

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
