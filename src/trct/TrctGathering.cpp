#include "TrctGathering.h"

#include "TrctDataSet.h"
#include "TrctLines.h"

#include "core/Messages.h"
#include "payroll/Dataset.h"
#include "termination/NumberInput.h"

#include <QHash>

namespace trct {

namespace {

using termination::CaseInputs;

constexpr char kSalaryControl[] = "eSalarioLiqMesAnteriorResc";

// The money fields by line code; 67 and 117 are filled by the operator only.
const QHash<QString, QString> &fieldsByCode()
{
    static const QHash<QString, QString> fields = [] {
        QHash<QString, QString> map;
        for (const QVector<TrctLine> *lines : {&earningsLines(), &deductionLines()})
            for (const TrctLine &line : *lines) {
                const QString field = QString::fromLatin1(line.field);
                map.insert(lineCodeOf(field), field);
            }
        map.remove(QStringLiteral("67"));
        map.remove(QStringLiteral("117"));
        return map;
    }();
    return fields;
}

}  // namespace

QString missingChoiceMessage(const CaseInputs &inputs)
{
    if (inputs.text(QStringLiteral("i_TPContratoTrabalho")).isEmpty())
        return QStringLiteral("Tipo de contrato de trabalho não foi selecionado!!!");
    if (inputs.text(QStringLiteral("i_TPCausaAfastamento")).isEmpty())
        return QStringLiteral("Causa do afastamento não foi selecionada!!!");
    if (inputs.text(QStringLiteral("i_TPCategoriaTrabalhador")).isEmpty())
        return QStringLiteral("Categoria do trabalhador não foi selecionada!!!");
    return QString();
}

QString previousSalaryText(const CaseInputs &inputs)
{
    QString text = inputs.text(QString::fromLatin1(kSalaryControl));
    return text.remove(QLatin1Char('.'));
}

QStringList parseKinds(const QString &answer)
{
    QStringList kinds;
    for (QString item : answer.split(QLatin1Char(','))) {
        item = item.trimmed();
        if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
            item = item.mid(1, item.size() - 2);
        if (!item.isEmpty())
            kinds << item;
    }
    return kinds;
}

namespace {

// The entries of the employee in the termination month, of the chosen
// payroll kinds: `select` (the columns and joins), this condition with its
// values bound, then `order`.
termination::SqlText terminationMonthSql(const QStringList &select, const QString &order, const QString &employeeCode,
                                         const QStringList &kinds, const QString &terminationDate)
{
    QStringList marks;
    for (int i = 0; i < kinds.size(); ++i)
        marks << QStringLiteral("?");
    termination::SqlText sql;
    sql.lines = select;
    sql.lines << QStringLiteral(" WHERE (Ocorrenc.CODFUN = ?) ")
              << QStringLiteral("   AND (Ocorrenc.TIPOFOLHA IN (%1)) ").arg(marks.join(QLatin1Char(',')))
              << QStringLiteral("   AND (Ocorrenc.OCORRANO = ?) AND (Ocorrenc.OCORRMES = ?) ") << order;
    sql.params << employeeCode;
    for (const QString &kind : kinds)
        sql.params << kind;
    sql.params << termination::yearOf(terminationDate) << termination::monthOf(terminationDate);
    return sql;
}

}  // namespace

termination::SqlText trctEntriesSql(const QString &employeeCode, const QStringList &kinds,
                                    const QString &terminationDate)
{
    return terminationMonthSql(
        {
            QStringLiteral(" SELECT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES, Ocorrenc.VALOR, Histfp.COD_TRCT01, "),
            QStringLiteral("        Ocorrenc.HCODIGO, Histfp.HNOME, Ocorrenc.REFER "),
            QStringLiteral(" FROM Ocorrenc "),
            QStringLiteral("   INNER JOIN Histfp ON (Histfp.HCODIGO = Ocorrenc.HCODIGO) "),
            QStringLiteral("   INNER JOIN \"TabRubricaTRCT.DB\" Trct ON (Trct.TRCT = Histfp.COD_TRCT01) "),
        },
        QStringLiteral(" ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES "), employeeCode, kinds, terminationDate);
}

QVector<TrctEntry> readTrctEntries(const QString &companyFolder, const QString &employeeCode, const QStringList &kinds,
                                   const QString &terminationDate)
{
    const termination::SqlText sql = trctEntriesSql(employeeCode, kinds, terminationDate);
    payroll::Query query;
    query.setFolder(companyFolder);
    query.setSql(sql.lines);
    query.setParams(sql.params);
    query.open();
    QVector<TrctEntry> entries;
    entries.reserve(query.rowCount());
    for (int row = 0; row < query.rowCount(); ++row) {
        query.setRecNo(row);
        entries.append({query.text(QStringLiteral("OCORRANO")), query.text(QStringLiteral("OCORRMES")),
                        query.text(QStringLiteral("COD_TRCT01")),
                        core::Money::fromDouble(query.number(QStringLiteral("VALOR")), core::Rounding::HalfEven),
                        query.text(QStringLiteral("HCODIGO")), query.text(QStringLiteral("HNOME")).trimmed(),
                        core::Money::fromDouble(query.number(QStringLiteral("REFER")), core::Rounding::HalfEven)});
    }
    return entries;
}

void fillHeader(TrctDataSet &data, const TrctSource &source)
{
    const auto in = [&source](const char *name) { return source.inputs.text(QString::fromLatin1(name)); };
    const auto shown = [&source](const char *name) { return source.shown.value(QString::fromLatin1(name)); };
    const auto set = [&data](const char *field, const QString &text) {
        data.setFieldText(QString::fromLatin1(field), text);
    };
    const QString cause = in("i_TPCausaAfastamento");
    const QString category = in("i_TPCategoriaTrabalhador");

    set("01_Empregador_CnpjCei", shown("DbeCnpjEmpregador"));
    set("02_EmpregadorNome", shown("Dbe_NomeEmpregador"));
    set("03_EmpregadorEndereco", shown("DbeEnderecoEmpregador") + "," + shown("DbeNumEnderecoEmpregador"));
    set("04_EmpregadorBairro", shown("DbeBairroEmpregador"));
    set("05_EmpregadorMunicipio", shown("DbeMunicipioEmpregador"));
    set("06_EmpregadorUF", shown("DbeUFEmpregador"));
    set("07_EmpregadorCep", shown("DbeCepEnderecoEmpregador"));
    set("08_EmpregadorCNAE", shown("DbeCnaeEmpregador"));
    set("09_EmpregadorCnpjObra", shown("i_NRCnpjCeiTomadorObra"));
    set("10_EmpregadoPisPasep", shown("DbeNumeroPis"));
    set("11_EmpregadoNome", shown("DbeNomeFuncionario"));
    set("12_EmpregadoEndereco", in("edEnderecoFuncionario") + "," + in("edNumeroFuncionario"));
    set("13_EmpregadoBairro", shown("DbeBairroFuncionario"));
    set("14_EmpregadoMunicipio", shown("DbeCidadeFuncionario"));
    set("15_EmpregadoUF", shown("DbeUfFuncionario"));
    set("16_EmpregadoCep", shown("DbeCepFuncionario"));
    set("17_EmpregadoNumCarteiraTrab",
        shown("DbeNumeroCarteiraProf") + ", " + shown("DbeSerieCartProf") + " , " + shown("DbeSiglaUfCarteira"));
    set("18_EmpregadoCpf", shown("DbeNumeroCpf"));
    set("19_EmpregadoDataNasc", shown("DbeDataNascFuncionario"));
    set("20_EmpregadoNomeMae", shown("DbeNomeMaeFuncionario"));
    set("21_EmpregadoTipoContrato", in("i_TPContratoTrabalho"));
    set("22_EmpregadoCausaAfastamento", cause);
    set("23_EmpregadoSalarioMesAntAfast", previousSalaryText(source.inputs));
    set("24_EmpregadoDataAdmissao", shown("DbeDataAdmissFunc"));
    set("25_EmpregadoDataAvisoPrev", in("i_DTAvisoPrevio"));
    set("26_EmpregadoDataAfast", shown("DbeDataAfastaFuncionario"));
    set("27_EmpregadoCodAfast", cause.left(3));
    set("DescCodAfastamento", cause.mid(3, 60));
    set("28_EmpregadoPerPensAlimentTRCT", in("i_PCPensaoAlimenticiaTRCT"));
    set("29_EmpregadoPerPensAlimentFGTS", in("i_PCPensaoAlimenticiaFGTS"));
    set("30_EmpregadoCatTrab", category);
    set("DescCategoriaTrab", category.mid(2, 60));
    set("31_EmpregadoCodSindical", in("i_NRCodigoSindicalEspCees"));
    set("32_EmpregadoCNPJeNomeEntSind", in("eNumeroCnpjSindicatoFilial") + " - " + shown("DbeNomeSindicato"));
}

void addEntries(TrctDataSet &data, const QVector<TrctEntry> &entries)
{
    for (const TrctEntry &entry : entries) {
        const QString field = fieldsByCode().value(entry.code);
        if (!field.isEmpty())
            data.setMoney(field, data.money(field) + entry.value);
    }
}

QVector<OperatorProposal> operatorProposals(const QVector<TrctEntry> &entries)
{
    QVector<OperatorProposal> proposals;
    for (const char *code : {"67", "117"}) {
        OperatorProposal proposal{QString(), QString::fromLatin1(code), core::Money()};
        bool named = false;
        for (const TrctEntry &entry : entries)
            if (entry.code == proposal.code) {
                proposal.amount += entry.value;
                named = true;
            }
        if (!named)
            continue;
        for (const QVector<TrctLine> *lines : {&earningsLines(), &deductionLines()})
            for (const TrctLine &line : *lines)
                if (lineCodeOf(QString::fromLatin1(line.field)) == proposal.code)
                    proposal.field = QString::fromLatin1(line.field);
        proposals.append(proposal);
    }
    return proposals;
}

termination::SqlText monthEntriesSql(const QString &employeeCode, const QStringList &kinds,
                                     const QString &terminationDate)
{
    return terminationMonthSql(
        {
            QStringLiteral(" SELECT Ocorrenc.HCODIGO, Histfp.HNOME, Ocorrenc.TIPOFOLHA, Ocorrenc.VALOR, "),
            QStringLiteral("        Histfp.COD_TRCT01, Trct.TRCT "),
            QStringLiteral(" FROM Ocorrenc "),
            QStringLiteral("   LEFT JOIN Histfp ON (Histfp.HCODIGO = Ocorrenc.HCODIGO) "),
            QStringLiteral("   LEFT JOIN \"TabRubricaTRCT.DB\" Trct ON (Trct.TRCT = Histfp.COD_TRCT01) "),
        },
        QStringLiteral(" ORDER BY Ocorrenc.HCODIGO, Ocorrenc.TIPOFOLHA "), employeeCode, kinds, terminationDate);
}

QVector<UnrelatedEntry> readUnrelatedEntries(const QString &companyFolder, const QString &employeeCode,
                                             const QStringList &kinds, const QString &terminationDate)
{
    const termination::SqlText sql = monthEntriesSql(employeeCode, kinds, terminationDate);
    payroll::Query query;
    query.setFolder(companyFolder);
    query.setSql(sql.lines);
    query.setParams(sql.params);
    query.open();
    QVector<UnrelatedEntry> entries;
    for (int row = 0; row < query.rowCount(); ++row) {
        query.setRecNo(row);
        const QString code = query.text(QStringLiteral("COD_TRCT01"));
        const bool known = !query.text(QStringLiteral("TRCT")).isEmpty();
        // Lines 67 and 117 have a field: they are proposed, not listed here.
        const bool line = code == QLatin1String("67") || code == QLatin1String("117") || fieldsByCode().contains(code);
        if (known && line)
            continue;
        entries.append({query.text(QStringLiteral("HCODIGO")), query.text(QStringLiteral("HNOME")).trimmed(),
                        query.text(QStringLiteral("TIPOFOLHA")), code,
                        core::Money::fromDouble(query.number(QStringLiteral("VALOR")), core::Rounding::HalfEven)});
    }
    return entries;
}

QString describeEntry(const UnrelatedEntry &entry)
{
    QString text = entry.payItem;
    if (!entry.description.isEmpty())
        text += QLatin1Char(' ') + entry.description;
    text += QStringLiteral(" (folha %1): %2").arg(entry.kind, entry.value.formatGrouped2());
    if (!entry.trctCode.isEmpty())
        text += QStringLiteral(" [código do TRCT %1 não é linha do termo]").arg(entry.trctCode);
    return text;
}

QString describeProposal(const OperatorProposal &proposal)
{
    return QStringLiteral("linha %1: %2").arg(proposal.code, proposal.amount.formatGrouped2());
}

namespace {

core::Outcome<GatherResult> gather(const TrctSource &source, TrctDataSet &data, core::Messages &messages)
{
    const QString missing = missingChoiceMessage(source.inputs);
    if (!missing.isEmpty())
        return core::Refusal{missing, {}};
    const QString salaryProblem = termination::numberTextProblem(QString::fromLatin1(kSalaryControl),
                                                                 previousSalaryText(source.inputs), true);
    if (!salaryProblem.isEmpty())
        return core::Refusal{salaryProblem, {}};

    const QString answer = messages.input(QString::fromUtf8(kKindsTitle), QString::fromUtf8(kKindsPrompt),
                                          QString::fromLatin1(kDefaultKinds));
    const QStringList kinds = parseKinds(answer);
    if (kinds.isEmpty())
        return core::Refusal{QStringLiteral("Nenhum tipo de folha foi informado (por exemplo: 'F','D','I'); "
                                            "o termo de rescisão não foi preparado."),
                             {}};

    // Both read before the data set changes: a query that fails leaves it as it was.
    const QString terminationDate = source.shown.value(QStringLiteral("DbeDataAfastaFuncionario"));
    const QString employee = source.employee.text(QStringLiteral("CODFUN"));
    const QVector<TrctEntry> entries = readTrctEntries(source.companyFolder, employee, kinds, terminationDate);
    const QVector<UnrelatedEntry> unrelated = readUnrelatedEntries(source.companyFolder, employee, kinds,
                                                                   terminationDate);

    data.startRecord();
    fillHeader(data, source);
    addEntries(data, entries);
    data.JvTermoRescisao().post();

    GatherResult result;
    result.proposals = operatorProposals(entries);
    result.unrelated = unrelated;
    if (data.money(QStringLiteral("66_Rub_FeriasVencidas")) > core::Money())
        result.vacation = {source.employee.text(QStringLiteral("DT_INIFERI")),
                           source.employee.text(QStringLiteral("DT_FINFERI"))};
    return result;
}

}  // namespace

core::Outcome<GatherResult> gatherTrct(const TrctSource &source, TrctDataSet &data, core::Messages &messages)
{
    return core::guarded([&] { return gather(source, data, messages); });
}

QStringList operatorWarnings(const TrctDataSet &data, const QVector<OperatorProposal> &proposals,
                             const QVector<UnrelatedEntry> &unrelated)
{
    QStringList warnings;
    for (const OperatorProposal &proposal : proposals)
        if (data.JvTermoRescisao().value(proposal.field).isNull())
            warnings << QStringLiteral("aviso: a folha lançou %1 na linha %2, que o termo deixa ao operador: não "
                                       "somado (--campo %3=%4 para incluir)")
                            .arg(proposal.amount.formatGrouped2(), proposal.code, proposal.field,
                                 proposal.amount.formatGeneral());
    for (const UnrelatedEntry &entry : unrelated)
        warnings << QStringLiteral("aviso: lançamento do mês sem linha do TRCT, fora do termo: %1")
                        .arg(describeEntry(entry));
    return warnings;
}

}  // namespace trct
