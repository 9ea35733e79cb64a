// The reference data maintenance without a window: the Homolognet codes and
// the relations of the pay items, and an employee's record, with the same
// checks and locks as the editors.

#include "CliBase.h"
#include "Commands.h"

#include "core/DateText.h"
#include "maintenance/ChangeHistory.h"
#include "maintenance/EmployeeRecord.h"
#include "maintenance/Relations.h"
#include "payroll/Dataset.h"

namespace cli {

namespace {

void printTable(Io &io, payroll::Dataset &data, const QStringList &fields)
{
    printRow(io, fields);
    for (data.first(); !data.isEmpty() && !data.eof(); data.next()) {
        QStringList cells;
        for (const QString &field : fields)
            cells << data.text(field);
        printRow(io, cells);
    }
}

QStringList fieldNames(const payroll::Dataset &data)
{
    QStringList names;
    for (const payroll::FieldInfo &field : data.fields())
        names << field.name;
    return names;
}

// The base of a maintenance command: --company or --folder, as the others.
QString openFolder(Args &reader)
{
    CliBase base;
    openBase(reader, base);
    return base.folder;
}

}  // namespace

int runRubricas(Args &reader, Io &io)
{
    const QString folder = openFolder(reader);
    reader.positional(0);
    payroll::Table rubricas(QStringLiteral("TabRubricas.DB"));
    rubricas.setFolder(folder);
    rubricas.open();
    printTable(io, rubricas, fieldNames(rubricas));
    io.out << "\n";
    payroll::Table histfp(QStringLiteral("HISTFP.DB"));
    histfp.setFolder(folder);
    histfp.open();
    printRow(io,
             {QStringLiteral("HCODIGO"), QStringLiteral("HNOME"), QStringLiteral("HOMOLOGNET"),
              QStringLiteral("DescRubrica"), QStringLiteral("COD_TRCT01"), QStringLiteral("DescRubricaTRCT")});
    for (histfp.first(); !histfp.isEmpty() && !histfp.eof(); histfp.next()) {
        const QString homolognet = histfp.text(QStringLiteral("HOMOLOGNET"));
        const QString trct = histfp.text(QStringLiteral("COD_TRCT01"));
        printRow(io,
                 {histfp.text(QStringLiteral("HCODIGO")), histfp.text(QStringLiteral("HNOME")), homolognet,
                  maintenance::homolognetDescription(folder, homolognet), trct,
                  maintenance::trctDescription(folder, trct)});
    }
    return Ok;
}

int runRelacionar(Args &reader, Io &io)
{
    const QString hcodigo = reader.option(QStringLiteral("hcodigo"));
    // An empty value clears the relation.
    const std::optional<QString> homolognet = reader.clearableOption(QStringLiteral("homolognet"));
    const std::optional<QString> trct = reader.clearableOption(QStringLiteral("trct"));
    const QString folder = openFolder(reader);
    reader.positional(0);
    if (!homolognet && !trct)
        throw UsageError{QStringLiteral("dê --homolognet ou --trct (vazio desfaz a relação)")};
    if (const core::Outcome<core::Done> set = maintenance::setRelations(folder, hcodigo, homolognet, trct);
        set.refused())
        return exitCode(io, set);
    payroll::Table histfp(QStringLiteral("HISTFP.DB"));
    histfp.setFolder(folder);
    histfp.open();
    histfp.locate(QStringLiteral("HCODIGO"), hcodigo);
    printRow(io, {QStringLiteral("HCODIGO"), QStringLiteral("HOMOLOGNET"), QStringLiteral("COD_TRCT01")});
    printRow(io,
             {histfp.text(QStringLiteral("HCODIGO")), histfp.text(QStringLiteral("HOMOLOGNET")),
              histfp.text(QStringLiteral("COD_TRCT01"))});
    return Ok;
}

int runFuncionario(Args &reader, Io &io)
{
    const QString codfun = reader.option(QStringLiteral("funcionario"));
    const QStringList sets = reader.options(QStringLiteral("campo"));
    const QString folder = openFolder(reader);
    reader.positional(0);
    payroll::Table cadfun(QStringLiteral("CADFUN"));
    cadfun.setFolder(folder);
    cadfun.open();
    if (!cadfun.locate(QStringLiteral("CODFUN"), codfun))
        fail(QStringLiteral("O funcionário %1 não existe na tabela CADFUN.").arg(codfun));
    QStringList fields;
    for (const QString &set : sets) {
        const int eq = set.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw UsageError{QStringLiteral("--campo espera CAMPO=VALOR, não \"%1\"").arg(set)};
        fields << set.left(eq).toUpper();
        maintenance::setEmployeeField(cadfun, set.left(eq), set.mid(eq + 1));
    }
    cadfun.post();
    printRow(io, QStringList{QStringLiteral("CODFUN")} + fields);
    QStringList values{cadfun.text(QStringLiteral("CODFUN"))};
    for (const QString &field : fields)
        values << cadfun.text(field);
    printRow(io, values);
    return Ok;
}

int runHistorico(Args &reader, Io &io)
{
    const QString table = reader.option(QStringLiteral("tabela"));
    const QString sinceText = reader.option(QStringLiteral("desde"));
    QDate since;
    if (!sinceText.isEmpty()) {
        const auto date = core::tryParseDate(sinceText);
        if (!date || !date->isValid())
            throw UsageError{QStringLiteral("--desde espera uma data DD/MM/AAAA, não \"%1\"").arg(sinceText)};
        since = *date;
    }
    const QString folder = openFolder(reader);
    reader.positional(0);
    const core::Outcome<QVector<maintenance::HistoryLine>> history = maintenance::historyLines(folder, table, since);
    if (history.refused())
        return exitCode(io, history);
    printRow(io, maintenance::historyColumns());
    for (const maintenance::HistoryLine &line : history.value())
        printRow(io, line.cells);
    return exitCode(io, history);
}

int runDesfazer(Args &reader, Io &io)
{
    const QString idText = reader.option(QStringLiteral("id"));
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    if (!ok || id <= 0)
        throw UsageError{QStringLiteral("--id espera o número de uma alteração do histórico, não \"%1\"").arg(idText)};
    const QString folder = openFolder(reader);
    reader.positional(0);
    const core::Outcome<core::Done> undone = maintenance::undoHistoryLine(folder, id);
    if (!undone.refused())
        io.out << QStringLiteral("Alteração %1 desfeita.\n").arg(id);
    return exitCode(io, undone);
}

}  // namespace cli
