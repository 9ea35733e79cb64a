#include "support/CaseBase.h"

#include "support/PayrollTables.h"

#include "payroll/ParadoxFile.h"

#include <QDate>

#include <functional>

namespace casefixture {

using fixture::tablePath;
using fixture::writePayrollRows;
using payroll::Row;

namespace {

demo::NamedRow complete(const demo::NamedRow &own)
{
    demo::NamedRow values = {
        {"NOME", "FUNCIONARIO"}, {"CIDADE", "SAO PAULO"},   {"BAIRRO", "CENTRO"},     {"UF", "SP"},
        {"CEP", "01001000"},     {"NR_PIS", 12345678901.0}, {"NR_CPF", 1234567890.0}, {"DT_NASC", QDate(1990, 1, 2)},
        {"NR_CART", 12345.0},    {"SERIE", 12.0},           {"SIGLA", "SP"},          {"HR_SEMAN", 44.0},
        {"DEPENDEN", 1},         {"CBO", 411005.0},         {"NOMEMAE", "MAE"},       {"RG", "12.345.678-9"},
    };
    for (auto it = own.begin(); it != own.end(); ++it)
        values[it.key()] = it.value();
    return values;
}

QVector<demo::NamedRow> employees()
{
    return {
        complete({{"CODFUN", "010036"},
                  {"NOME", "ANA DAS FLORES"},
                  {"ENDERECO", "RUA DAS FLORES, 123"},
                  {"VLR_SALAR", 3000.0},
                  {"DT_ADMIS", QDate(2019, 5, 10)},
                  {"DT_AFAST", QDate(2023, 7, 14)},
                  {"DT_INIFERI", QDate(2021, 5, 10)},
                  {"DT_FINFERI", QDate(2022, 5, 9)},
                  {"FLAG_FERVC", "S"},
                  {"FLAG_FERPR", "S"},
                  {"TIPO_PAG", 5},
                  {"Cod_sind", "7"},
                  {"COD_TOMAD", "002"},
                  {"CAUS_RESC", "I1"},
                  {"Vinculo", "4"}}),
        complete({{"CODFUN", "000020"},
                  {"NOME", "BRUNO"},
                  {"ENDERECO", "AV. B, 10, APTO 3"},
                  {"VLR_SALAR", 1000.0},
                  {"DT_ADMIS", QDate(2023, 3, 5)},
                  {"DT_AFAST", QDate(2023, 9, 20)},
                  {"FLAG_FERVC", "N"},
                  {"FLAG_FERPR", "S"},
                  {"TIPO_PAG", 1},
                  {"Cod_sind", "0007"},
                  {"CAUS_RESC", "i1"},
                  {"Vinculo", "5"}}),
        complete({{"CODFUN", "000030"}, {"DT_ADMIS", QDate(2020, 1, 1)}, {"Cod_sind", "7"}}),
        complete({{"CODFUN", "000040"}, {"DT_ADMIS", QDate(2020, 1, 1)}, {"DT_AFAST", QDate(2023, 1, 31)}}),
    };
}

Row entry(const char *year, const char *month, const char *kind, const char *item, double value,
          const QDate &start = {}, const QDate &end = {})
{
    return {QString::fromLatin1(year),
            QString::fromLatin1(month),
            QString::fromLatin1(kind),
            QString::fromLatin1(item),
            QStringLiteral("010036"),
            30.0,
            value,
            QVariant(),
            QVariant(),
            start.isValid() ? QVariant(start) : QVariant(),
            end.isValid() ? QVariant(end) : QVariant()};
}

QVector<Row> entries()
{
    QVector<Row> rows;
    // Holidays paid for two acquisition periods (group 026 item 060).
    rows << entry("2020", "06", "I", "060", 3000, QDate(2019, 5, 10), QDate(2020, 5, 9))
         << entry("2021", "06", "I", "060", 3000, QDate(2020, 5, 10), QDate(2021, 5, 9));
    // 13th salaries 2016 to 2023, two entries a year (item 070 of group 026).
    for (int year = 2016; year <= 2023; ++year) {
        const QByteArray y = QByteArray::number(year);
        rows << entry(y.constData(), "11", "D", "070", 1000 + year - 2016)
             << entry(y.constData(), "12", "D", "070", 500);
    }
    // Salary entries for 30 months, 01/2021 to 06/2023, and one external
    // item alone in 07/2023 (not an official month).
    for (int m = 0; m < 30; ++m) {
        const QByteArray year = QByteArray::number(2021 + m / 12);
        const QByteArray month = QByteArray::number(m % 12 + 1).rightJustified(2, '0');
        rows << entry(year.constData(), month.constData(), "F", "001", 3000);
    }
    rows << entry("2023", "07", "F", "101", 200)
         // Discounts of the termination month: one code twice, another once.
         << entry("2023", "07", "F", "301", 50) << entry("2023", "07", "F", "301", 25.5)
         << entry("2023", "07", "F", "302", 10)
         // A discount of another month is not read.
         << entry("2023", "06", "F", "301", 99);
    return rows;
}

void rewriteEmployees(const QString &folder, const std::function<bool(Row &)> &keep)
{
    const QString path = tablePath(folder, "CADFUN");
    QVector<Row> rows;
    for (Row row : payroll::readRows(path)) {
        if (keep(row))
            rows << row;
    }
    payroll::dropTable(path);
    writePayrollRows(path, "CADFUN", rows);
}

}  // namespace

void writeBase(const QString &folder)
{
    fixture::writePayrollTable(tablePath(folder, "CADFUN"), "CADFUN", employees());
    writePayrollRows(tablePath(folder, "CADFUN_2"), "CADFUN_2",
                     {{"010036", QDate(2023, 6, 14), "X"}, {"000040", QVariant(), QVariant()}});
    writePayrollRows(
        tablePath(folder, "FILIAL"), "FILIAL",
        {{"001", "12345678000199", "EMPRESA", "01001000", "RUA X", 100.0, "CENTRO", "SAO PAULO", "SP", 4711302.0}});
    writePayrollRows(tablePath(folder, "SINDICAT"), "SINDICAT",
                     {{"001", "OUTRO", "99888777000166", "000000000000001"},
                      {"007", "SIND COMERCIO", "11222333000181", "000000000123456"}});
    writePayrollRows(
        tablePath(folder, "TOMADOR"), "TOMADOR",
        {{"001", "TOMADOR A", "RUA A", "11111111000111"}, {"002", "TOMADOR B", "RUA B", "22222222000122"}});
    writePayrollRows(tablePath(folder, "OCORRENC"), "OCORRENC", entries());
    writePayrollRows(tablePath(folder, "FIXAOCOR"), "FIXAOCOR",
                     {{"026", "FERIAS E 13", "060"}, {"026", "FERIAS E 13", "070"}});
    writePayrollRows(tablePath(folder, "HISTFP"), "HISTFP",
                     {{"001", "SALARIO", "001", "50"},
                      {"101", "GRATIFICACAO", "150", QVariant()},
                      {"301", "EMPRESTIMO", "301", QVariant()},
                      {"302", "FARMACIA", "302", QVariant()}});
    // Codigo, Desc, then the flags Valor to NaoOfic_IntAVISOPREV.
    writePayrollRows(tablePath(folder, "TABRUBRICAS"), "TABRUBRICAS",
                     {{"001", "Salário", "S", "N", "N", "N", "S", "N", "0", "0", "0", "0", "0", "0"},
                      {"150", "Gratificação", "S", "N", "N", "N", "N", "N", "1", "1", "1", "1", "1", "1"},
                      {"301", "Empréstimo", "S", "N", "N", "N", "N", "S", "1", "0", "1", "0", "0", "0"},
                      {"302", "Farmácia", "S", "N", "N", "N", "N", "S", "0", "0", "0", "0", "0", "0"}});
}

void changeEmployee(const QString &folder, const QString &codfun, const QVariantMap &changes)
{
    rewriteEmployees(folder, [&](Row &row) {
        if (row[fixture::fieldIndex("CADFUN", "CODFUN")].toString() == codfun) {
            for (auto it = changes.begin(); it != changes.end(); ++it)
                row[fixture::fieldIndex("CADFUN", it.key())] = it.value();
        }
        return true;
    });
}

void removeEmployee(const QString &folder, const QString &codfun)
{
    rewriteEmployees(folder,
                     [&](Row &row) { return row[fixture::fieldIndex("CADFUN", "CODFUN")].toString() != codfun; });
}

}  // namespace casefixture
