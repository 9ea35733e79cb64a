#include "payroll/read/ParadoxRecord.h"

#include "payroll/DatabaseError.h"

#include "core/DateText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace payroll::px {

namespace {

// Paradox day 1 is 01/01/0001; QDate counts Julian days.
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr qint64 kMsPerDay = 86400000;

void putBigEndian(char *out, quint64 bits, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = char(bits & 0xFF);
        bits >>= 8;
    }
}

quint64 getBigEndian(const char *in, int bytes)
{
    quint64 bits = 0;
    for (int i = 0; i < bytes; ++i)
        bits = (bits << 8) | quint8(in[i]);
    return bits;
}

bool allZero(const char *in, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (in[i] != 0)
            return false;
    return true;
}

// Integers are stored big-endian with the sign bit flipped, so that byte
// order is numeric order; all zero bytes mean an empty field.
void putInteger(char *out, qint64 value, int bytes)
{
    const quint64 signBit = quint64(1) << (bytes * 8 - 1);
    const quint64 mask = bytes == 8 ? ~quint64(0) : (quint64(1) << (bytes * 8)) - 1;
    putBigEndian(out, (quint64(value) & mask) ^ signBit, bytes);
}

qint64 getInteger(const char *in, int bytes)
{
    const quint64 signBit = quint64(1) << (bytes * 8 - 1);
    const quint64 bits = getBigEndian(in, bytes) ^ signBit;
    if (bits & signBit)
        return qint64(bits | ~((signBit << 1) - 1));
    return qint64(bits);
}

// Doubles: positive numbers get the sign bit set, negative ones are inverted.
void putDouble(char *out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    if (bits & (quint64(1) << 63))
        bits = ~bits;
    else
        bits |= quint64(1) << 63;
    putBigEndian(out, bits, 8);
}

double getDouble(const char *in)
{
    quint64 bits = getBigEndian(in, 8);
    if (bits & (quint64(1) << 63))
        bits &= ~(quint64(1) << 63);
    else
        bits = ~bits;
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

[[noreturn]] void badValue(const FieldInfo &field, const QVariant &value, const QString &why)
{
    throw DatabaseError(QString("Valor \"%1\" inválido para o campo %2: %3").arg(value.toString(), field.name, why));
}

qint64 integerOf(const FieldInfo &field, const QVariant &value, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) {
        const double asDouble = value.toDouble(&ok);
        if (!ok || asDouble != std::floor(asDouble))
            badValue(field, value, "não é um número inteiro");
        return integerOf(field, QVariant(qint64(asDouble)), low, high);
    }
    if (number < low || number > high)
        badValue(field, value, "fora dos limites do campo");
    return number;
}

double doubleOf(const FieldInfo &field, const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        badValue(field, value, "não é um número");
    return number;
}

QDate dateOf(const FieldInfo &field, const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const auto parsed = core::tryParseDate(value.toString());
    if (!parsed)
        badValue(field, value, "não é uma data dd/mm/aaaa");
    return *parsed;
}

void encodeValue(const FieldInfo &field, const QVariant &value, char *out, core::CodePage page)
{
    const int size = storageSize(field);
    std::memset(out, 0, size);
    if (value.isNull()
        || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty()
            && field.kind != FieldKind::Alpha))
        return;
    switch (field.kind) {
    case FieldKind::Alpha: {
        bool ok = true;
        const QByteArray bytes = core::encode(value.toString(), page, &ok);
        if (!ok)
            badValue(field, value, "tem caracteres que o código de página da tabela não comporta");
        std::memcpy(out, bytes.constData(), std::min<qsizetype>(bytes.size(), size));
        return;
    }
    case FieldKind::Short: putInteger(out, integerOf(field, value, -32767, 32767), 2); return;
    case FieldKind::Long:
    case FieldKind::AutoInc: putInteger(out, integerOf(field, value, -2147483647, 2147483647), 4); return;
    case FieldKind::Number:
    case FieldKind::Currency: putDouble(out, doubleOf(field, value)); return;
    case FieldKind::Date: {
        const QDate date = dateOf(field, value);
        if (!date.isValid())
            return;
        if (date.year() < 1)
            badValue(field, value, "data anterior ao ano 1");
        putInteger(out, date.toJulianDay() - kJulianDayOfDayZero, 4);
        return;
    }
    case FieldKind::Logical: out[0] = char(value.toBool() ? 0x81 : 0x80); return;
    case FieldKind::Time: {
        const QTime time = value.toTime();
        if (!time.isValid())
            badValue(field, value, "não é uma hora");
        putInteger(out, time.msecsSinceStartOfDay(), 4);
        return;
    }
    case FieldKind::Timestamp: {
        const QDateTime stamp = value.toDateTime();
        if (!stamp.isValid())
            badValue(field, value, "não é uma data e hora");
        const double ms = double(stamp.date().toJulianDay() - kJulianDayOfDayZero) * kMsPerDay
            + stamp.time().msecsSinceStartOfDay();
        putDouble(out, ms);
        return;
    }
    case FieldKind::Memo:
    case FieldKind::Bcd:
    case FieldKind::Blob: badValue(field, value, "este tipo de campo não pode ser gravado");
    }
}

QVariant decodeValue(const FieldInfo &field, const char *in, core::CodePage page)
{
    const int size = storageSize(field);
    if (allZero(in, size))
        return {};
    switch (field.kind) {
    case FieldKind::Alpha: {
        const int length = int(strnlen(in, size));
        return core::decode(QByteArray(in, length), page);
    }
    case FieldKind::Short: return int(getInteger(in, 2));
    case FieldKind::Long:
    case FieldKind::AutoInc: return int(getInteger(in, 4));
    case FieldKind::Number:
    case FieldKind::Currency: return getDouble(in);
    case FieldKind::Date: {
        const qint64 days = getInteger(in, 4);
        return QDate::fromJulianDay(days + kJulianDayOfDayZero);
    }
    case FieldKind::Logical: return (quint8(in[0]) & 0x7F) != 0;
    case FieldKind::Time: return QTime::fromMSecsSinceStartOfDay(int(getInteger(in, 4)));
    case FieldKind::Timestamp: {
        const double ms = getDouble(in);
        const qint64 whole = qint64(ms);
        const QDate date = QDate::fromJulianDay(whole / kMsPerDay + kJulianDayOfDayZero);
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(whole % kMsPerDay)));
    }
    case FieldKind::Memo:
    case FieldKind::Bcd:
    case FieldKind::Blob: return {};  // not read by the payroll jobs
    }
    return {};
}

}  // namespace

int codePageNumber(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty() || upper == "CP1252" || upper == "WINDOWS-1252" || upper == "1252")
        return 1252;
    if (upper == "CP850" || upper == "IBM850" || upper == "850")
        return 850;
    if (upper == "ISO-8859-1" || upper == "LATIN1" || upper == "ISO8859-1")
        return 28591;
    return -1;
}

int storageSize(const FieldInfo &field)
{
    switch (field.kind) {
    case FieldKind::Alpha: return field.size;
    case FieldKind::Short: return 2;
    case FieldKind::Long:
    case FieldKind::AutoInc:
    case FieldKind::Date:
    case FieldKind::Time: return 4;
    case FieldKind::Number:
    case FieldKind::Currency:
    case FieldKind::Timestamp: return 8;
    case FieldKind::Logical: return 1;
    case FieldKind::Memo:
    case FieldKind::Bcd:
    case FieldKind::Blob: return field.size;
    }
    return field.size;
}

int recordSize(const FieldList &fields)
{
    int total = 0;
    for (const FieldInfo &field : fields)
        total += storageSize(field);
    return total;
}

int keySize(const FieldList &fields, int keyFieldCount)
{
    return recordSize(fields.mid(0, keyFieldCount));
}

QByteArray encodeRecord(const FieldList &fields, const Row &row, core::CodePage page)
{
    QByteArray record(recordSize(fields), '\0');
    int offset = 0;
    for (int i = 0; i < fields.size(); ++i) {
        encodeValue(fields[i], i < row.size() ? row[i] : QVariant(), record.data() + offset, page);
        offset += storageSize(fields[i]);
    }
    return record;
}

Row decodeRecord(const FieldList &fields, const char *record, core::CodePage page)
{
    Row row;
    row.reserve(fields.size());
    int offset = 0;
    for (const FieldInfo &field : fields) {
        row.append(decodeValue(field, record + offset, page));
        offset += storageSize(field);
    }
    return row;
}

}  // namespace payroll::px
