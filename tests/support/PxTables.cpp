#include "support/PxTables.h"

#include "core/CodePage.h"
#include "tools/PayrollSchema.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace fixture {

namespace {

// pxlib must not print; a failure shows in the return codes checked below.
void quiet(pxdoc_t *, int, const char *, void *) { }

int bytesOf(const Column &c)
{
    switch (c.type) {
    case pxfAlpha: return c.size;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return 4;
    case pxfShort: return 2;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: return 8;
    case pxfLogical: return 1;
    case pxfBCD: return 17;
    case pxfMemoBLOb:
    case pxfBLOb: return c.size;
    default: throw std::runtime_error("tipo de campo sem suporte no teste");
    }
}

core::CodePage pageOf(int codePage)
{
    return codePage == 850 ? core::CodePage::Cp850 : core::CodePage::Windows1252;
}

// BCD: sign and scale in the first byte, then 32 digits (ones' complement when negative).
void putBcd(char *data, double value, int decimals)
{
    const bool negative = value < 0;
    QString digits = QString::number(std::abs(value), 'f', decimals).remove(QLatin1Char('.'));
    digits = digits.rightJustified(32, QLatin1Char('0'));
    unsigned char bytes[17] = {};
    bytes[0] = static_cast<unsigned char>((negative ? 0x00 : 0x80) | decimals);
    for (int i = 0; i < 32; ++i) {
        unsigned char nibble = static_cast<unsigned char>(digits.at(i).digitValue());
        if (negative)
            nibble ^= 0x0F;
        const int n = i + 2;
        bytes[n / 2] |= (n % 2) ? nibble : static_cast<unsigned char>(nibble << 4);
    }
    std::memcpy(data, bytes, 17);
}

void putValue(pxdoc_t *doc, char *data, const Column &c, const QVariant &v, core::CodePage page)
{
    if (v.isNull())
        return;
    const int size = bytesOf(c);
    switch (c.type) {
    case pxfAlpha: {
        QByteArray bytes = core::encode(v.toString(), page);
        PX_put_data_alpha(doc, data, size, bytes.data());
        break;
    }
    case pxfShort: PX_put_data_short(doc, data, 2, short(v.toInt())); break;
    case pxfLong:
    case pxfAutoInc: PX_put_data_long(doc, data, 4, v.toInt()); break;
    case pxfNumber:
    case pxfCurrency: PX_put_data_double(doc, data, 8, v.toDouble()); break;
    case pxfDate: PX_put_data_long(doc, data, 4, int(v.toDate().toJulianDay() - 1721425)); break;
    case pxfLogical: data[0] = char(v.toBool() ? 0x81 : 0x80); break;
    case pxfTime: PX_put_data_long(doc, data, 4, v.toTime().msecsSinceStartOfDay()); break;
    case pxfTimestamp: {
        const QDateTime stamp = v.toDateTime();
        const double msecs = double(stamp.date().toJulianDay() - 1721425) * 86400000.0
            + stamp.time().msecsSinceStartOfDay();
        PX_put_data_double(doc, data, 8, msecs);
        break;
    }
    case pxfBCD: putBcd(data, v.toDouble(), c.size); break;
    case pxfMemoBLOb: {
        // Only memos that fit in the record's leader; the pointer stays zero.
        const QByteArray bytes = core::encode(v.toString(), page);
        std::memcpy(data, bytes.constData(), std::size_t(std::min<qsizetype>(bytes.size(), size - 10)));
        const std::uint32_t length = std::uint32_t(bytes.size());
        std::memcpy(data + size - 6, &length, 4);
        break;
    }
    default: break;
    }
}

}  // namespace

// pxlib would drop the list of blocks it built on opening the data without
// freeing it, so that goes first.
bool attachIndex(pxdoc_t *db, pxdoc_t *index)
{
    if (PX_read_primary_index(index) < 0)
        return false;
    db->free(db, db->px_indexdata);
    db->px_indexdata = nullptr;
    db->px_indexdatalen = 0;
    return PX_add_primary_index(db, index) == 0;
}

// Detaches the index before both documents go, and frees the keys pxlib
// copied out of it and never frees itself.
void detachIndex(pxdoc_t *db, pxdoc_t *index)
{
    db->px_pindex = nullptr;
    db->px_indexdata = nullptr;
    db->px_indexdatalen = 0;
    auto *entries = static_cast<pxpindex_t *>(index->px_data);
    for (int i = 0; entries && i < index->px_datalen; ++i) {
        index->free(index, entries[i].data);
        entries[i].data = nullptr;
    }
}

void encodeRecord(pxdoc_t *doc, char *record, const QVector<Column> &columns, const payroll::Row &row, int codePage)
{
    int offset = 0;
    for (int i = 0; i < columns.size(); ++i) {
        putValue(doc, record + offset, columns[i], i < row.size() ? row[i] : QVariant(), pageOf(codePage));
        offset += bytesOf(columns[i]);
    }
}

void writeTable(const QString &path, const QVector<Column> &columns, const QVector<payroll::Row> &rows, int codePage)
{
    QFile::remove(path);
    pxdoc_t *doc = PX_new2(quiet, nullptr, nullptr, nullptr);
    auto *fields = static_cast<pxfield_t *>(
        doc->malloc(doc, sizeof(pxfield_t) * std::size_t(columns.size()), "fields"));
    int recordSize = 0;
    for (int i = 0; i < columns.size(); ++i) {
        fields[i].px_fname = PX_strdup(doc, columns[i].name.toLatin1().constData());
        fields[i].px_ftype = char(columns[i].type);
        fields[i].px_flen = bytesOf(columns[i]);
        fields[i].px_fdc = columns[i].type == pxfBCD ? columns[i].size : 0;
        recordSize += fields[i].px_flen;
    }
    if (PX_create_file(doc, fields, int(columns.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("PX_create_file");
    std::vector<char> record(static_cast<std::size_t>(recordSize));
    for (const payroll::Row &row : rows) {
        std::fill(record.begin(), record.end(), 0);
        encodeRecord(doc, record.data(), columns, row, codePage);
        if (PX_put_record(doc, record.data()) < 0)
            throw std::runtime_error("PX_put_record");
    }
    PX_close(doc);
    PX_delete(doc);

    // The code page sits in the data header (offset 0x6A).
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(0x6A))
        throw std::runtime_error("code page");
    const char cp[2] = {char(codePage & 0xFF), char((codePage >> 8) & 0xFF)};
    file.write(cp, 2);
}

QVector<Column> columnsOf(const QString &table)
{
    QVector<Column> columns;
    for (const payroll::FieldInfo &field : demo::schemaOf(table).definition.fields) {
        switch (field.kind) {
        case payroll::FieldKind::Alpha: columns.append({field.name, pxfAlpha, field.size}); break;
        case payroll::FieldKind::Short: columns.append({field.name, pxfShort}); break;
        case payroll::FieldKind::Number: columns.append({field.name, pxfNumber}); break;
        case payroll::FieldKind::Date: columns.append({field.name, pxfDate}); break;
        default: throw std::runtime_error("tipo de campo sem suporte no teste");
        }
    }
    return columns;
}

void writePayrollBase(const QString &folder)
{
    const auto entry = [](const char *year, const char *month, const char *kind, const char *item, const char *employee,
                          double value, QDate start = {}, QDate end = {}) {
        return payroll::Row{year,
                            month,
                            kind,
                            item,
                            employee,
                            30.0,
                            value,
                            QVariant(),
                            QVariant(),
                            start.isValid() ? QVariant(start) : QVariant(),
                            end.isValid() ? QVariant(end) : QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant()};
    };
    // Employee 000010: holidays paid in 2021 and 2022 (item 101, group 026), 13th in 2021 and
    // 2022 (item 102), monthly entries of items 001 (official) and 301 (discount).
    // Employee 000020 has entries of the same items that must never show for 000010.
    writeTable(folder + "/OCORRENC.DB", columnsOf("OCORRENC"),
               {
                   entry("2022", "07", "I", "101", "000010", 1500.0, QDate(2021, 3, 1), QDate(2022, 2, 28)),
                   entry("2021", "06", "I", "101", "000010", 1400.0, QDate(2020, 3, 1), QDate(2021, 2, 28)),
                   entry("2021", "06", "I", "101", "000020", 900.0, QDate(2020, 1, 1), QDate(2020, 12, 31)),
                   entry("2021", "06", "F", "101", "000010", 77.0), entry("2021", "12", "D", "102", "000010", 1000.0),
                   entry("2022", "12", "D", "102", "000010", 1100.0), entry("2023", "01", "F", "001", "000010", 2000.0),
                   entry("2023", "01", "F", "301", "000010", 50.0), entry("2023", "02", "F", "001", "000010", 2100.5),
                   entry("2023", "02", "F", "001", "000020", 999.0), entry("2023", "02", "F", "301", "000010", 25.25),
                   entry("2023", "02", "F", "999", "000010", 1.0),  // item without a Homolognet code
               });
    writeTable(folder + "/fixaocor.db", columnsOf("FIXAOCOR"),
               {{"026", "Férias", "101"}, {"026", "Férias", "102"}, {"030", "Outros", "101"}});
    writeTable(folder + "/Histfp.DB", columnsOf("HISTFP"),
               {{"001", "Salário", "001", "50", 1, 0},
                {"101", "Férias", "010", "65", 1, 0},
                {"102", "13º salário", "011", "63", 1, 0},
                {"301", "Vale transporte", "301", "115.1", 0, 1},
                {"999", "Sem código", QVariant(), QVariant(), 0, 0}});
    writeTable(folder + "/TabRubricas.DB", columnsOf("TABRUBRICAS"),
               {{"001", "Salário base", "S", "N", "N", "N", "S", "N", "0", "0", "0", "0", "0", "0"},
                {"010", "Férias", "S", "S", "N", "N", "S", "N", "0", "0", "0", "0", "0", "0"},
                {"011", "13º", "S", "S", "N", "N", "S", "N", "0", "0", "0", "0", "0", "0"},
                {"301", "Vale-transporte", "S", "N", "N", "N", "N", "S", "1", "0", "1", "0", "0", "0"}});
}

QVector<QStringList> readWithPxlib(const QString &path, QStringList *names)
{
    pxdoc_t *doc = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    if (!doc || PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        if (doc)
            PX_delete(doc);
        throw std::runtime_error("pxlib não abriu " + path.toStdString());
    }
    const int count = PX_get_num_fields(doc);
    pxfield_t *fields = PX_get_fields(doc);
    if (names) {
        names->clear();
        for (int f = 0; f < count; ++f)
            names->append(QString::fromLatin1(fields[f].px_fname));
    }
    QVector<QStringList> rows;
    std::vector<char> record(std::size_t(PX_get_recordsize(doc)));
    for (int r = 0; r < PX_get_num_records(doc); ++r) {
        if (!PX_get_record(doc, r, record.data())) {
            PX_delete(doc);
            throw std::runtime_error("pxlib não leu um registro de " + path.toStdString());
        }
        QStringList row;
        char *at = record.data();
        for (int f = 0; f < count; ++f) {
            const pxfield_t &field = fields[f];
            QString text;
            switch (field.px_ftype) {
            case pxfAlpha: {
                char *value = nullptr;
                if (PX_get_data_alpha(doc, at, field.px_flen, &value) > 0 && value) {
                    text = core::decode(QByteArray(value), core::CodePage::Windows1252);
                    doc->free(doc, value);
                }
                break;
            }
            case pxfShort: {
                short value = 0;
                if (PX_get_data_short(doc, at, field.px_flen, &value) > 0)
                    text = QString::number(value);
                break;
            }
            case pxfNumber: {
                double value = 0;
                if (PX_get_data_double(doc, at, field.px_flen, &value) > 0)
                    text = QString::number(value, 'g', 15);
                break;
            }
            case pxfDate: {
                long days = 0;
                if (PX_get_data_long(doc, at, field.px_flen, &days) > 0) {
                    int year = 0, month = 0, day = 0;
                    PX_SdnToGregorian(days + 1721425, &year, &month, &day);
                    text = QDate(year, month, day).toString("dd/MM/yyyy");
                }
                break;
            }
            default: text = "?"; break;
            }
            row.append(text);
            at += field.px_flen;
        }
        rows.append(row);
    }
    PX_delete(doc);
    return rows;
}

}  // namespace fixture
