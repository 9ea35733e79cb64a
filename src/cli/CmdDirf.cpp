#include "CliBase.h"
#include "Commands.h"

#include "core/DateText.h"
#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/LayoutCheck.h"
#include "dirf/ThirdParties.h"
#include "dirf/ValuesTable.h"

#include "shell/EmployeeList.h"

#include <QFileInfo>

#include <stdexcept>
#include <string>

namespace cli {

namespace {

void dump(const core::MemTable &table, Io &io)
{
    QStringList header{QStringLiteral("Filial"), QStringLiteral("Cpf"), QStringLiteral("CodFun"), QStringLiteral("Mes"),
                       QStringLiteral("DescMes")};
    for (int f = 0; f < dirf::kValueFieldCount; ++f)
        header << dirf::valueFieldName(dirf::ValueField(f));
    io.out << header.join(QLatin1Char('\t')) << "\n";
    QVector<int> columns;
    for (const QString &name : std::as_const(header))
        columns << table.fieldIndex(name);
    // Thirteen lines per person, built in one buffer that keeps its room (a
    // QString's appends cost more than the values' formatting).
    // The lines go out a few dozen at a time.
    std::u16string line;
    const auto put = [&line](QStringView text) {
        line.append(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
    };
    // The branch number, the same on every line, is turned into text once.
    QVariant lastNumber;
    QString lastNumberText;
    core::Money::DecimalText digits;
    const auto flush = [&] {
        io.out << QStringView(line.data(), qsizetype(line.size()));
        line.clear();
    };
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int c = 0; c < 5; ++c) {
            const QVariant &value = table.storedAt(row, columns[c]);
            if (value.typeId() == QMetaType::QString) {
                put(*static_cast<const QString *>(value.constData()));
            } else {
                if (value != lastNumber) {
                    lastNumber = value;
                    lastNumberText = value.toString();
                }
                put(lastNumberText);
            }
            line += u'\t';
        }
        for (int f = 0; f < dirf::kValueFieldCount; ++f) {
            // Most values of most months are zero.
            const core::Money value = table.storedAt(row, columns[5 + f]).value<core::Money>();
            if (value.isZero()) {
                line += u"0.00";
            } else {
                const std::string_view text = value.decimalPoint2to4(digits);
                line.append(text.begin(), text.end());  // digits, a point and a sign: ASCII
            }
            line += f + 1 < dirf::kValueFieldCount ? u'\t' : u'\n';
        }
        if ((row + 1) % 64 == 0)
            flush();
    }
    flush();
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

// --verificar: the layout checker on any DIRF file.
int verifyFile(const QString &path, Io &io)
{
    QString error;
    const QByteArray bytes = dirf::readRegularFile(path, qint64(1) << 30, &error);
    if (!error.isEmpty())
        fail(error);
    const QVector<dirf::LayoutFinding> findings = dirf::checkDirfLayout(bytes);
    for (const dirf::LayoutFinding &f : findings)
        io.out << dirf::describe(f) << "\n";
    if (findings.isEmpty()) {
        io.out << path << ": conforme o leiaute da DIRF\n";
        return Ok;
    }
    io.err << "quiravo-cli: " << path << ": " << findings.size() << " problema(s) no leiaute da DIRF\n";
    return Findings;
}

// The recipients, pension entity and health-plan operator: those kept for
// the company, then those given now.
struct PartyOptions {
    QStringList pensionistas;
    QString previdencia;
    QString pse;
};

dirf::ThirdParties givenParties(const PartyOptions &given, const dirf::ThirdParties &kept)
{
    dirf::ThirdParties parties = kept;
    QString error;
    QStringList workers;
    for (const QString &text : given.pensionistas) {
        const dirf::AlimonyRecipient r = dirf::parseRecipient(text, &error);
        if (!error.isEmpty())
            throw UsageError{error};
        if (workers.contains(r.cpfTrabalhador))
            throw UsageError{QStringLiteral("--pensionista: o trabalhador de CPF %1 aparece duas vezes; a DIRF recebe "
                                            "um alimentando por funcionário")
                                 .arg(r.cpfTrabalhador)};
        workers << r.cpfTrabalhador;
        const QString problem = dirf::recipientProblem(r);
        if (!problem.isEmpty())
            throw UsageError{QStringLiteral("--pensionista: ") + problem};
        parties.setRecipient(r);
    }
    if (!given.previdencia.isEmpty()) {
        parties.previdencia = dirf::parsePensionEntity(given.previdencia, &error);
        const QString problem = error.isEmpty() ? dirf::pensionEntityProblem(parties.previdencia) : error;
        if (!problem.isEmpty())
            throw UsageError{QStringLiteral("--previdencia: ") + problem};
    }
    if (!given.pse.isEmpty()) {
        parties.operadora = dirf::parseOperator(given.pse, &error);
        const QString problem = error.isEmpty() ? dirf::operatorProblem(parties.operadora) : error;
        if (!problem.isEmpty())
            throw UsageError{QStringLiteral("--pse: ") + problem};
    }
    return parties;
}

void requireOption(const QString &value, const char *name, const char *what)
{
    if (value.isEmpty())
        throw UsageError{
            QStringLiteral("informe %1 %2").arg(Args::spelled(QString::fromLatin1(name)), QString::fromUtf8(what))};
}

}  // namespace

// Collects the year's values of the employees, as "Obter dados" does, and
// writes the DIRF file as "Gerar Arquivo" does; --dump prints the values.
int runDirf(Args &reader, Io &io)
{
    const QString verificar = reader.option(QStringLiteral("verificar"));
    if (!verificar.isEmpty())
        return verifyFile(verificar, io);
    dirf::DeclarationInputs in;
    const int year = yearOption(reader, QStringLiteral("ano"), 0);
    const int refYear = yearOption(reader, QStringLiteral("ano-referencia"), year + 1);
    in.eAnoBase = QString::number(year);
    in.eAnoReferencia = QString::number(refYear);
    if (refYear != year + 1)
        throw UsageError{dirf::checkDeclarationValues(in)};  // the reference year follows the base year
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
    PartyOptions parties{reader.options(QStringLiteral("pensionista")), reader.option(QStringLiteral("previdencia")),
                         reader.option(QStringLiteral("pse"))};
    in.chkDeclarantePlanoPrivSaudeAsstSaude = !parties.pse.isEmpty();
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
    const QString month = dirf::testMonthRefusal(in.eftMesFiltroTeste);
    if (!month.isEmpty())
        throw UsageError{QStringLiteral("--mes-teste: ") + month};
    if (!dumpOnly) {
        requireOption(responsavel, "responsavel", "NOME");
        requireOption(in.eCpfDeclarante, "cpf-declarante", "CPF");
        requireOption(in.CbxNaturezaDeclarante, "natureza", "CODIGO");
        if (in.chkResp_SitEspecial && !core::tryParseDate(in.eResp_DataSitEspecial))
            throw UsageError{QStringLiteral("--situacao-especial: a data \"%1\" não é uma data dd/mm/aaaa")
                                 .arg(in.eResp_DataSitEspecial)};
        const QString value = dirf::checkDeclarationValues(in);
        if (!value.isEmpty())
            throw UsageError{value};
    }
    // Checked before the base is read; the kept ones are added to them then.
    givenParties(parties, {});

    CliBase base;
    openBase(reader, base);
    reader.positional(0);

    shell::AbrirQueryFuncionario(base.QFunc(), QString(), QString(), QStringLiteral("NR_CPF"),
                                 dirf::employeeListFields());
    const auto list = dirf::newEmployeeList();
    dirf::fillEmployeeList(base.QFunc(), year, *list);
    if (!only.isEmpty()) {
        const QString unknown = dirf::selectOnly(*list, only, year);
        if (!unknown.isEmpty())
            fail(unknown);
    }

    const dirf::Branch branch = dirf::branchOf(base.QFilial());
    const auto table = dirf::newValuesTable();
    dirf::CollectionProgress quiet;
    const core::Outcome<dirf::CollectionResult> collected = dirf::collect(
        {base.folder,
         dirf::branchNumber(branch),
         year,
         in.eftMesFiltroTeste,
         {in.chkRegimedeCaixa, in.chkDeclarantePlanoPrivSaudeAsstSaude}},
        *list, *table, quiet);
    if (collected.refused())
        return exitCode(io, collected);
    const QString leftOut = dirf::leftOutMessage(collected->leftOut);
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
                                   table.get(), collected->somaTotalPSE,
                                   {}};
    QString keptError;
    source.parties = givenParties(parties, dirf::loadThirdParties(base.folder, &keptError));
    if (!keptError.isEmpty())
        io.err << "quiravo-cli: " << keptError << "\n";
    source.inputs.nCodAMS_PSE = source.parties.operadora.ans;
    if (!responsavel.isEmpty() && !source.responsible)
        fail(QStringLiteral("o responsável \"%1\" não está na tabela Responsa").arg(responsavel));

    QString path;
    if (!out.isEmpty()) {
        path = QFileInfo(out).absoluteFilePath();
    } else {
        QString why;
        path = dirf::outputPath(base.settings(), dirf::changedFileName(branch.CGC, year), &why);
        if (path.isEmpty())
            fail(why);
    }
    source.inputs.eArq = path;
    const core::Outcome<dirf::DirfWriting> written = dirf::generateDirf(source, path);
    for (const QString &finding : written.findings())
        io.err << "quiravo-cli: " << finding << "\n";
    if (!written.refused() && written->written()) {
        io.out << path << "\n";
        // Kept for the next declaration of the company.
        QString error;
        if (!dirf::saveThirdParties(base.folder, source.parties, &error))
            io.err << "quiravo-cli: " << error << "\n";
    }
    return exitCode(io, written);
}

}  // namespace cli
