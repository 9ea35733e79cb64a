#include "BaseHealth.h"

#include "TableHealth.h"

#include "core/Outcome.h"
#include "payroll/Database.h"
#include "payroll/Dataset.h"
#include "payroll/Field.h"
#include "payroll/TableState.h"
#include "termination/CaseLoader.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace health {

namespace {

// The group whose items the case tables read (holidays and 13th salaries);
// every other group of FIXAOCOR is a DIRF group.
constexpr char kCaseTablesGroup[] = "026";
constexpr int kRecentMonths = 24;

QString rowKey(const char *field, const QString &value)
{
    return QString::fromLatin1(field) + QLatin1Char(' ') + value;
}

// Runs `read` over a table or query; a failure is one finding.
bool readSafely(QVector<Finding> &findings, const QString &table, const std::function<void()> &read)
{
    const core::Outcome<core::Done> outcome = core::guarded(read);
    if (outcome.refused())
        findings.append({Severity::Error, table, QString(), outcome.refusal()});
    return !outcome.refused();
}

void openTable(payroll::Table &table, const QString &folder)
{
    table.setFolder(folder);
    table.open();
}

// Pay items with entries in the last 24 months of the base, by code. The
// months and items come from one pass over the entries: the last month is
// the greatest year and month (as text) of an entry that has both, and an
// entry without an item counts as the empty code.
QSet<QString> recentPayItems(const QString &folder)
{
    const QVector<payroll::Row> combinations = payroll::distinctValues(
        folder, QStringLiteral("Ocorrenc"),
        {QStringLiteral("OCORRANO"), QStringLiteral("OCORRMES"), QStringLiteral("HCODIGO")});
    QByteArray last;
    std::vector<std::pair<QByteArray, QString>> itemMonths;  // (year and month, item)
    itemMonths.reserve(std::size_t(combinations.size()));
    for (const payroll::Row &row : combinations) {
        if (row[0].isNull() || row[1].isNull())
            continue;
        const QByteArray month = (row[0].toString() + row[1].toString()).toUtf8();
        if (last.isNull() || month > last)
            last = month;
        itemMonths.emplace_back(month, row[2].toString());
    }
    QSet<QString> items;
    if (last.size() != 6)
        return items;
    const QDate first = QDate(last.left(4).toInt(), last.mid(4, 2).toInt(), 1).addMonths(1 - kRecentMonths);
    const QByteArray from = first.toString(QStringLiteral("yyyyMM")).toUtf8();
    for (const auto &[month, item] : itemMonths) {
        if (month >= from)
            items.insert(item);
    }
    return items;
}

QSet<QString> codesOf(const QString &folder, const char *table, const char *field)
{
    payroll::Table t(QString::fromLatin1(table));
    openTable(t, folder);
    QSet<QString> codes;
    for (int row = 0; row < t.rowCount(); ++row) {
        t.setRecNo(row);
        codes.insert(t.text(QString::fromLatin1(field)));
    }
    return codes;
}

void checkPayItems(const QString &folder, QVector<Finding> &findings)
{
    QSet<QString> recent, homolognetCodes, trctCodes;
    if (!readSafely(findings, QStringLiteral("OCORRENC"), [&] { recent = recentPayItems(folder); })
        || !readSafely(findings, QStringLiteral("TabRubricas.DB"),
                       [&] { homolognetCodes = codesOf(folder, "TabRubricas.DB", "Codigo"); })
        || !readSafely(findings, QStringLiteral("TabRubricaTRCT.DB"),
                       [&] { trctCodes = codesOf(folder, "TabRubricaTRCT.DB", "TRCT"); }))
        return;
    payroll::Table items(QStringLiteral("HISTFP"));
    if (!readSafely(findings, QStringLiteral("HISTFP"), [&] { openTable(items, folder); }))
        return;
    const QString table = QStringLiteral("HISTFP");
    for (int row = 0; row < items.rowCount(); ++row) {
        items.setRecNo(row);
        const QString code = items.text(QStringLiteral("HCODIGO"));
        const QString key = rowKey("HCODIGO", code);
        const QString homolognet = items.text(QStringLiteral("HOMOLOGNET"));
        const QString trct = items.text(QStringLiteral("COD_TRCT01"));
        if (!homolognet.isEmpty() && !homolognetCodes.contains(homolognet))
            findings.append({Severity::Error, table, key,
                             QStringLiteral("o código do Homolognet %1 não está em TabRubricas.DB").arg(homolognet)});
        if (!trct.isEmpty() && !trctCodes.contains(trct))
            findings.append({Severity::Error, table, key,
                             QStringLiteral("a linha do TRCT %1 não está em TabRubricaTRCT.DB: o termo a deixa de fora")
                                 .arg(trct)});
        if (!recent.contains(code))
            continue;
        if (homolognet.isEmpty())
            findings.append({Severity::Warning, table, key,
                             QStringLiteral("tem lançamentos nos últimos 24 meses e nenhum código do Homolognet: fica "
                                            "fora do arquivo do Homolognet")});
        if (trct.isEmpty())
            findings.append({Severity::Warning, table, key,
                             QStringLiteral("tem lançamentos nos últimos 24 meses e nenhuma linha do TRCT: fica fora "
                                            "do termo de rescisão")});
    }
}

void checkGroups(const QString &folder, QVector<Finding> &findings)
{
    payroll::Table groups(QStringLiteral("FIXAOCOR"));
    if (!readSafely(findings, QStringLiteral("FIXAOCOR"), [&] { openTable(groups, folder); }))
        return;
    QHash<QString, QStringList> groupsOfItem;
    for (int row = 0; row < groups.rowCount(); ++row) {
        groups.setRecNo(row);
        const QString group = groups.text(QStringLiteral("FCODIGO"));
        const QString item = groups.text(QStringLiteral("FHISTORICO"));
        if (group != QLatin1String(kCaseTablesGroup) && !groupsOfItem[item].contains(group))
            groupsOfItem[item].append(group);
    }
    QStringList items = groupsOfItem.keys();
    items.sort();
    for (const QString &item : items) {
        const QStringList &list = groupsOfItem.value(item);
        if (list.size() > 1)
            findings.append({Severity::Warning, QStringLiteral("FIXAOCOR"), rowKey("FHISTORICO", item),
                             QStringLiteral("o evento está nos grupos %1: a DIRF soma o valor só no primeiro")
                                 .arg(list.join(QStringLiteral(", ")))});
    }
}

void checkEmployees(const QString &folder, QVector<Finding> &findings)
{
    // The fields looked at, read in place from each record: the other two
    // dozen of a large company's thousands of employees are never decoded.
    enum Field { Code, Cpf, Name, Dismissal, Union, Cause, Bond };
    struct Employee {
        QString code, cpf, name;
        bool dismissed = false;
        QString unionCode, cause, bond;
    };
    QVector<Employee> employees;
    const QString table = QStringLiteral("CADFUN");
    const bool read = readSafely(findings, table, [&] {
        payroll::Database::at(folder)->scanRecords(
            table, {},
            {QStringLiteral("CODFUN"), QStringLiteral("NR_CPF"), QStringLiteral("NOME"), QStringLiteral("DT_AFAST"),
             QStringLiteral("Cod_sind"), QStringLiteral("CAUS_RESC"), QStringLiteral("Vinculo")},
            [&](const payroll::ScannedRecord &record) {
                const auto text = [&](Field field) { return payroll::displayText(record.value(field)); };
                employees.append({text(Code), text(Cpf), text(Name), !record.value(Dismissal).isNull(), text(Union),
                                  text(Cause), text(Bond)});
            },
            [&] { employees.clear(); });
    });
    if (!read)
        return;
    QHash<QString, QStringList> codesByCpf;
    for (const Employee &employee : std::as_const(employees)) {
        const QString key = rowKey("CODFUN", employee.code);
        const QString &cpf = employee.cpf;
        if (employee.name.trimmed().isEmpty())
            findings.append({Severity::Error, table, key, QStringLiteral("funcionário sem nome")});
        if (cpf.isEmpty() || cpf == QLatin1String("0"))
            findings.append({Severity::Error, table, key, QStringLiteral("funcionário sem CPF")});
        else
            codesByCpf[cpf].append(employee.code);
        if (!employee.dismissed)
            continue;
        if (employee.unionCode.isEmpty())
            findings.append({Severity::Error, table, key,
                             QStringLiteral("desligado sem código do sindicato: a carga da rescisão o recusa")});
        if (termination::proposedCause(employee.cause).isEmpty())
            findings.append({Severity::Warning, table, key,
                             QStringLiteral("a causa da rescisão \"%1\" não corresponde a nenhuma causa do Homolognet: "
                                            "o operador precisa escolhê-la")
                                 .arg(employee.cause)});
        if (termination::proposedContract(employee.bond).contractType.isEmpty())
            findings.append({Severity::Warning, table, key,
                             QStringLiteral("o vínculo \"%1\" não indica o tipo de contrato: o operador precisa "
                                            "escolhê-lo")
                                 .arg(employee.bond)});
    }
    QStringList cpfs = codesByCpf.keys();
    cpfs.sort();
    for (const QString &cpf : cpfs) {
        const QStringList &codes = codesByCpf.value(cpf);
        if (codes.size() > 1)
            findings.append({Severity::Warning, table, rowKey("NR_CPF", cpf),
                             QStringLiteral("o CPF tem %1 registros (%2): a DIRF os declara como uma pessoa só")
                                 .arg(codes.size())
                                 .arg(codes.join(QStringLiteral(", ")))});
    }
}

}  // namespace

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return QStringLiteral("ERRO");
    case Severity::Warning: return QStringLiteral("AVISO");
    case Severity::Info: break;
    }
    return QStringLiteral("INFO");
}

bool isProblem(const Finding &finding)
{
    return finding.severity != Severity::Info;
}

QString describe(const Finding &finding)
{
    QString text = severityName(finding.severity) + QLatin1Char(' ') + finding.table;
    if (!finding.key.isEmpty())
        text += QStringLiteral(" (%1)").arg(finding.key);
    return text + QStringLiteral(": ") + finding.problem;
}

core::Outcome<QVector<Finding>> checkBase(const QString &companyFolder)
{
    return core::guarded([&]() -> core::Outcome<QVector<Finding>> {
        QVector<Finding> findings = checkTables(companyFolder);
        checkPayItems(companyFolder, findings);
        checkGroups(companyFolder, findings);
        checkEmployees(companyFolder, findings);
        QStringList problems;
        for (const Finding &finding : findings) {
            if (isProblem(finding))
                problems << describe(finding);
        }
        return {findings, problems};
    });
}

}  // namespace health
