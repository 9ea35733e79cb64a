#include "CliBase.h"
#include "Commands.h"

#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/ValuesTable.h"

#include "shell/EmployeeList.h"

#include <QFileInfo>

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// An amount with a point and two to four decimals, exact: 3115.00, 12.3456.
QString plainAmount(core::Money value)
{
    const std::int64_t units = value.units();
    const std::uint64_t magnitude = units < 0 ? std::uint64_t(-(units + 1)) + 1 : std::uint64_t(units);
    QString fraction = QString::number(magnitude % 10000).rightJustified(4, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return (units < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000) + QLatin1Char('.')
        + fraction;
}

void dump(const core::MemTable &table, Io &io)
{
    QStringList header{QStringLiteral("Filial"), QStringLiteral("Cpf"), QStringLiteral("CodFun"), QStringLiteral("Mes"),
                       QStringLiteral("DescMes")};
    for (int f = 0; f < dirf::kValueFieldCount; ++f)
        header << dirf::valueFieldName(dirf::ValueField(f));
    io.out << header.join(QLatin1Char('\t')) << "\n";
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << table.valueAt(row, header[c]).toString();
        for (int f = 0; f < dirf::kValueFieldCount; ++f)
            cells << plainAmount(table.valueAt(row, header[5 + f]).value<core::Money>());
        io.out << cells.join(QLatin1Char('\t')) << "\n";
    }
}

// "0" or "8" picks the item of CbxNaturezaDeclarante with that code.
QString natureza(const QString &text)
{
    for (const QString &item : dirf::naturezaItems()) {
        if (text.size() == 1 && item.startsWith(text))
            return item;
    }
    return text;
}

int yearOption(Args &reader, const QString &name, int fallback)
{
    const QString text = reader.option(name);
    if (text.isEmpty()) {
        if (fallback > 0)
            return fallback;
        throw UsageError{QStringLiteral("informe %1 ANO").arg(Args::spelled(name))};
    }
    const std::optional<int> year = dirf::parseYear(text);
    if (!year)
        throw UsageError{QStringLiteral("%1: %2").arg(Args::spelled(name), dirf::notAYearMessage(text))};
    return *year;
}

// Leaves only the CPFs listed selected.
void selectOnly(core::MemTable &list, const QString &cpfs, int year)
{
    dirf::setAllSelected(list, false);
    for (const QString &given : cpfs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString cpf = dirf::PreencheZerosEsquerda(given.trimmed(), 11);
        if (!list.locate(QStringLiteral("Cpf"), cpf))
            fail(QStringLiteral("o CPF %1 não está na lista de funcionários da DIRF de %2").arg(cpf).arg(year));
        list.setValue(QStringLiteral("Enviar"), true);
        list.post();
    }
}

}  // namespace

// Collects the year's values of the employees, as "Obter dados" does, and
// writes the DIRF file as "Gerar Arquivo" does; --dump prints the values.
int runDirf(Args &reader, Io &io)
{
    dirf::DeclarationInputs in;
    const int year = yearOption(reader, QStringLiteral("ano"), 0);
    const int refYear = yearOption(reader, QStringLiteral("ano-referencia"), year + 1);
    in.eAnoBase = QString::number(year);
    in.eAnoReferencia = QString::number(refYear);
    in.eIdentificadorEstrutura = reader.option(QStringLiteral("estrutura"));
    const QString responsavel = reader.option(QStringLiteral("responsavel"));
    in.DblResponsavel = responsavel;
    in.eCpfDeclarante = reader.option(QStringLiteral("cpf-declarante"));
    in.CbxNaturezaDeclarante = natureza(reader.option(QStringLiteral("natureza")));
    in.chkRegimedeCaixa = reader.flag(QStringLiteral("caixa"));
    const QString teto = reader.option(QStringLiteral("teto"));
    const bool semTeto = reader.flag(QStringLiteral("sem-teto"));
    in.eTetoMinimo = semTeto ? QString() : teto.isEmpty() ? QString::fromUtf8(dirf::kTetoPadrao) : teto;
    in.eftMesFiltroTeste = reader.option(QStringLiteral("mes-teste"));
    const QString recibo = reader.option(QStringLiteral("retificadora"));
    in.chkRetificadora = !recibo.isEmpty();
    if (in.chkRetificadora)
        in.eNumReciboRetifica = recibo;
    const QString situacao = reader.option(QStringLiteral("situacao-especial"));
    in.chkResp_SitEspecial = !situacao.isEmpty();
    if (in.chkResp_SitEspecial)
        in.eResp_DataSitEspecial = situacao;
    in.nCodAMS_PSE = reader.option(QStringLiteral("pse"));
    in.chkDeclarantePlanoPrivSaudeAsstSaude = !in.nCodAMS_PSE.isEmpty();
    const QString only = reader.option(QStringLiteral("somente"));
    const QString out = reader.option(QStringLiteral("saida"));
    const bool dumpOnly = reader.flag(QStringLiteral("mostrar"));

    QString refused;
    dirf::parseThreshold(in.eTetoMinimo, &refused);
    if (!refused.isEmpty())
        throw UsageError{QStringLiteral("--teto: ") + refused};
    if (in.eIdentificadorEstrutura.isEmpty())
        in.eIdentificadorEstrutura = dirf::structureIdentifierFor(refYear);
    if (in.eIdentificadorEstrutura.isEmpty() && !dumpOnly)
        throw UsageError{
            QStringLiteral("não há identificador de estrutura conhecido para o ano %1: informe --estrutura")
                .arg(refYear)};

    CliBase base;
    openBase(reader, base);
    reader.positional(0);

    shell::AbrirQueryFuncionario(base.QFunc, QString(), QString(), QStringLiteral("NR_CPF"));
    const auto list = dirf::newEmployeeList();
    dirf::fillEmployeeList(base.QFunc, year, *list);
    if (!only.isEmpty())
        selectOnly(*list, only, year);

    const dirf::Branch branch = dirf::branchOf(base.QFilial);
    const auto table = dirf::newValuesTable();
    dirf::CollectionProgress quiet;
    const dirf::CollectionResult collected = dirf::collect(
        {base.folder,
         dirf::branchNumber(branch),
         year,
         in.eftMesFiltroTeste,
         {in.chkRegimedeCaixa, in.chkDeclarantePlanoPrivSaudeAsstSaude}},
        *list, *table, quiet);
    const QString leftOut = dirf::leftOutMessage(collected.leftOut);
    if (!leftOut.isEmpty())
        io.err << "quiravo-cli: " << leftOut << "\n";
    if (dumpOnly) {
        dump(*table, io);
        return Ok;
    }

    payroll::Query QResponsavel;
    dirf::openResponsibles(QResponsavel, base.folder);
    dirf::DeclarationSource source{in,          dirf::chooseResponsible(QResponsavel, responsavel),
                                   branch,      list.get(),
                                   table.get(), collected.somaTotalPSE};
    if (!responsavel.isEmpty() && !source.responsible)
        fail(QStringLiteral("o responsável \"%1\" não está na tabela Responsa").arg(responsavel));

    QString path;
    if (!out.isEmpty()) {
        path = QFileInfo(out).absoluteFilePath();
    } else {
        QString why;
        path = dirf::outputPath(base.settings, dirf::changedFileName(branch.CGC, year), &why);
        if (path.isEmpty())
            fail(why);
    }
    source.inputs.eArq = path;
    const dirf::FileResult result = dirf::generateDirf(source, path);
    switch (result.status) {
    case dirf::FileStatus::Written: io.out << path << "\n"; return Ok;
    case dirf::FileStatus::CheckFailed:
    case dirf::FileStatus::NoBeneficiary: io.err << "quiravo-cli: " << result.message << "\n"; return Findings;
    case dirf::FileStatus::Failed: break;
    }
    io.err << "quiravo-cli: " << result.message << "\n";
    return Failure;
}

}  // namespace cli
