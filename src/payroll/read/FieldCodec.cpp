#include "payroll/read/FieldCodec.h"

#include <QDateTime>
#include <QTime>

extern "C" {
#include <paradox.h>
}

#include <bit>
#include <cmath>
#include <cstring>

namespace payroll::codec {

std::optional<FieldKind> kindOfType(int pxType)
{
    switch (pxType) {
    case pxfAlpha: return FieldKind::Alpha;
    case pxfDate: return FieldKind::Date;
    case pxfShort: return FieldKind::Short;
    case pxfLong: return FieldKind::Long;
    case pxfCurrency: return FieldKind::Currency;
    case pxfNumber: return FieldKind::Number;
    case pxfLogical: return FieldKind::Logical;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return FieldKind::Memo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
    case pxfBytes: return FieldKind::Blob;
    case pxfTime: return FieldKind::Time;
    case pxfTimestamp: return FieldKind::Timestamp;
    case pxfAutoInc: return FieldKind::AutoInc;
    case pxfBCD: return FieldKind::Bcd;
    default: return std::nullopt;
    }
}

core::CodePage codePageOf(int number)
{
    switch (number) {
    case 850:
    case 437:  // the accented letters the payroll uses sit where CP850 has them
        return core::CodePage::Cp850;
    case 819:
    case 28591: return core::CodePage::Latin1;
    default: return core::CodePage::Windows1252;
    }
}

std::int64_t readInteger(const char *bytes, int size)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < size; ++i)
        raw = (raw << 8) | static_cast<unsigned char>(bytes[i]);
    const int bits = size * 8;
    const std::uint32_t signBit = std::uint32_t(1) << (bits - 1);
    raw ^= signBit;
    // Sign-extend the stored width.
    if (raw & signBit)
        return std::int64_t(raw) - (std::int64_t(1) << bits);
    return std::int64_t(raw);
}

QDate readDate(const char *bytes)
{
    const std::int64_t days = readInteger(bytes, 4);
    if (days <= 0)
        return {};
    return QDate::fromJulianDay(days + kJulianDayOfDayZero);
}

double readBcd(const char *bytes, int decimals)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    const bool negative = !(b[0] & 0x80);
    const unsigned char flip = negative ? 0x0F : 0x00;
    double value = 0;
    // 34 nibbles; the first two hold sign and scale, the last `decimals` are the fraction.
    for (int i = 2; i < 34; ++i) {
        const unsigned char nibble = ((i % 2) ? (b[i / 2] & 0x0F) : (b[i / 2] >> 4)) ^ flip;
        value = value * 10 + (nibble > 9 ? 9 : nibble);
    }
    value /= std::pow(10.0, decimals);
    return negative ? -value : value;
}

int alphaLength(const char *bytes, int size)
{
    const void *zero = std::memchr(bytes, 0, std::size_t(size));
    return zero ? int(static_cast<const char *>(zero) - bytes) : size;
}

QVariant decode(FieldKind kind, const char *bytes, int size, int decimals, core::CodePage page)
{
    if (kind != FieldKind::Alpha && isEmpty(bytes, size))
        return {};
    switch (kind) {
    case FieldKind::Alpha: {
        const int length = alphaLength(bytes, size);
        if (length == 0)
            return {};
        return core::decode(QByteArray(bytes, length), page);
    }
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc: return int(readInteger(bytes, size));
    case FieldKind::Number:
    case FieldKind::Currency: return readDouble(bytes);
    case FieldKind::Date: {
        const QDate date = readDate(bytes);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::Logical: return static_cast<unsigned char>(bytes[0]) != 0x80;
    case FieldKind::Time: return QTime::fromMSecsSinceStartOfDay(int(readInteger(bytes, 4)));
    case FieldKind::Timestamp: {
        const double msecs = readDouble(bytes);
        const auto days = std::int64_t(std::floor(msecs / 86400000.0));
        const QDate date = QDate::fromJulianDay(days + kJulianDayOfDayZero);
        const int rest = int(std::llround(msecs - double(days) * 86400000.0));
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(std::min(rest, 86399999)));
    }
    case FieldKind::Bcd: return readBcd(bytes, decimals);
    case FieldKind::Blob: return QByteArray(bytes, size);
    case FieldKind::Memo: return {};  // contents live in the .MB file
    }
    return {};
}

std::optional<std::string> integerKey(std::int64_t value, int size)
{
    const int bits = size * 8;
    const std::int64_t low = -(std::int64_t(1) << (bits - 1));
    const std::int64_t high = (std::int64_t(1) << (bits - 1)) - 1;
    if (value < low || value > high)
        return std::nullopt;
    std::uint32_t raw = std::uint32_t(value) ^ (std::uint32_t(1) << (bits - 1));
    std::string key(std::size_t(size), '\0');
    for (int i = size - 1; i >= 0; --i) {
        key[std::size_t(i)] = char(raw & 0xFF);
        raw >>= 8;
    }
    return key;
}

std::optional<std::string> doubleKey(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    if (value == 0)
        value = 0;  // -0 is stored as +0
    auto raw = std::bit_cast<std::uint64_t>(value);
    if (raw & (std::uint64_t(1) << 63))
        raw = ~raw;
    else
        raw |= std::uint64_t(1) << 63;
    std::string key(8, '\0');
    for (int i = 7; i >= 0; --i) {
        key[std::size_t(i)] = char(raw & 0xFF);
        raw >>= 8;
    }
    return key;
}

std::optional<std::string> dateKey(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    const std::int64_t days = date.toJulianDay() - kJulianDayOfDayZero;
    if (days <= 0)
        return std::nullopt;
    return integerKey(days, 4);
}

std::optional<std::string> textKey(const QString &text, int size, core::CodePage page)
{
    bool ok = true;
    const QByteArray bytes = core::encode(text, page, &ok);
    if (!ok || bytes.isEmpty() || bytes.size() > size || bytes.contains('\0'))
        return std::nullopt;
    return bytes.toStdString();
}

}  // namespace payroll::codec
