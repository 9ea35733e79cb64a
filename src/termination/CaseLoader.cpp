/*
 * Loads one employee's termination case: it verifies the record against the database, reads the
 * related rows, fills the case tables and proposes values for the inputs. Refusals that depend on
 * the employee record come first, before inputs, tables or the loaded case are touched. After that
 * point the steps write directly into the caller's objects, so a failure midway leaves them partly
 * updated. Holiday and 13th salary read errors do not stop the load; they are collected and travel
 * with the outcome, whether it succeeds or is refused.
 */
#include "CaseLoader.h"

#include "CaseTables.h"

#include "core/DateText.h"
#include "core/TextHelpers.h"
#include "payroll/Database.h"

#include <QDir>

namespace termination {

namespace {

const QString kCodfun = QStringLiteral("CODFUN");

// The employee's row as it is in CADFUN now: the list may be older than
// the table (another program, or another station, changed it since). Empty
// when it may be loaded; otherwise the rule's text.
QString checkEmployeeRow(const CaseSource &source, Record &fresh)
{
    const QString code = source.employee.text(kCodfun);
    // The one row, through the table's index: reading the whole table for
    // it costs more than the rest of the case in a large company.
    payroll::Query cadfun;
    cadfun.setFolder(source.companyFolder);
    cadfun.setSql({QStringLiteral("SELECT * FROM Cadfun WHERE CODFUN = ?")});
    cadfun.setParams({code});
    cadfun.open();
    if (cadfun.isEmpty())
        return QStringLiteral("O funcionário %1 não está mais no cadastro desta base. "
                              "Atualize a lista de funcionários (Pesquisar) e selecione-o novamente.")
            .arg(code);
    fresh = Record::current(cadfun, QStringLiteral("CADFUN"));
    // Only fields present in both rows are compared, so a list read with fewer columns still
    // matches. One differing value is enough to refuse, for instance a salary changed from 2000.00
    // to 2100.00.
    for (const payroll::FieldInfo &field : source.employee.fields()) {
        if (fresh.has(field.name) && fresh.value(field.name) != source.employee.value(field.name))
            return QStringLiteral("Os dados do funcionário %1 foram alterados desde que a lista foi lida. "
                                  "Atualize a lista de funcionários (Pesquisar) e selecione-o novamente.")
                .arg(code);
    }
    return QString();
}

Record readUnion(const QString &folder, const QString &codSind)
{
    payroll::Query QSindicato;
    QSindicato.setFolder(folder);
    QSindicato.setSql(
        {QStringLiteral("SELECT COD_SIND, NOME_SIND, CNPJ, CodigoSindical"), QStringLiteral("FROM Sindicat")});
    // The code is padded with zeros to three characters before it is compared: "7" looks for
    // "007".
    QSindicato.setFilter(payroll::Filter::equals(QStringLiteral("Cod_Sind"), core::LPad(codSind, 3, QLatin1Char('0'))));
    QSindicato.open();
    return Record::current(QSindicato, QStringLiteral("Sindicat"));
}

Record readTaker(const QString &folder, const QString &codTomad)
{
    payroll::Query QTomador;
    QTomador.setFolder(folder);
    QTomador.setSql({QStringLiteral("SELECT COD_TOMAD, NOME, ENDERECO, CGC"), QStringLiteral("FROM Tomador")});
    if (!codTomad.isEmpty())
        QTomador.setFilter(payroll::Filter::equals(QStringLiteral("COD_TOMAD"), codTomad));
    QTomador.open();
    return Record::current(QTomador, QStringLiteral("Tomador"));
}

// Lets callers read a field that the record may not have; it then comes out as an empty text.
QString textOr(const Record &record, const QString &field)
{
    return record.has(field) ? record.text(field) : QString();
}

}  // namespace

// Splits only an address with exactly one comma; with none or several, the whole text stays as the
// street and the number is empty. "Rua A, 123" gives the street "Rua A" and the number "123".
AddressParts splitAddress(const QString &address)
{
    AddressParts parts{address, QString()};
    const core::CharCount commas = core::numOFchar(QLatin1Char(','), address);
    if (commas.count != 1)
        return parts;
    // The number follows the comma (and one blank); only ten characters are read.
    const QString number = QString::number(core::purifynumero(address.mid(commas.firstPosition - 1, 10)));
    parts.number = number;
    QString street = address;
    // The number may be written with or without a blank after the comma. The address has a single
    // comma, so at most one of the two forms is removed; if neither occurs, the street keeps its
    // full text.
    for (const QString &written : {QStringLiteral(", ") + number, QStringLiteral(",") + number}) {
        const int at = street.indexOf(written);
        if (at >= 0)
            street.remove(at, written.size());
    }
    parts.street = street;
    return parts;
}

QString proposedCause(const QString &causResc)
{
    const QStringList &items = causeItems();
    // The numbers are 0-based positions in causeItems(), so reordering that list changes what is
    // proposed here. Codes must match exactly, case included: "S" gives item 7, and a code not
    // listed gives an empty text.
    static const QVector<QPair<QStringList, int>> causes = {
        {{QStringLiteral("I1"), QStringLiteral("I4")}, 0},
        {{QStringLiteral("K"), QStringLiteral("H")}, 1},
        {{QStringLiteral("J")}, 6},
        {{QStringLiteral("S")}, 7},
        {{QStringLiteral("I3")}, 8},
        {{QStringLiteral("I2")}, 10},
        {{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")},
         11},
    };
    for (const auto &[codes, item] : causes) {
        if (codes.contains(causResc))
            return items[item];
    }
    return {};
}

ContractProposal proposedContract(const QString &vinculo)
{
    bool ok = false;
    const int bond = vinculo.toInt(&ok);
    // Only the single digits 1 to 7, exactly as written.
    if (!ok || vinculo.size() != 1 || bond < 1 || bond > 7)
        return {};
    ContractProposal proposal;
    // Digits 1 to 7 map to category items 0 to 6, and the range check above keeps the index inside
    // the list. Only 1 and 4 also propose a contract type: "4" gives category item 3 and contract
    // type item 1, while "2" leaves the contract type empty.
    proposal.category = categoryItems()[bond - 1];
    if (bond == 1)
        proposal.contractType = contractTypeItems()[0];
    else if (bond == 4)
        proposal.contractType = contractTypeItems()[1];
    return proposal;
}

// Only composes the name; the Arquivos folder is not created here. On Windows, "C:/App" and
// "000123" give "C:\App\Arquivos\000123.xml".
QString defaultXmlFileName(const QString &appFolder, const QString &employeeCode)
{
    return QDir::toNativeSeparators(
        QDir(appFolder).filePath(QStringLiteral("Arquivos/") + employeeCode + QStringLiteral(".xml")));
}

// Returns the blank mask, not an empty text, in three cases: the table is missing, the employee
// has no row in it, or the row holds no valid date.
QString noticeDateText(const QString &folder, const QString &employeeCode)
{
    const QString blank = QString::fromLatin1(kBlankDate);
    // Every company keeps its own complementary table; a base without it
    // simply has no notice dates.
    if (!payroll::Database::at(folder)->hasTable(QStringLiteral("CADFUN_2.DB")))
        return blank;
    payroll::Table cadfun2(QStringLiteral("CADFUN_2.DB"));
    cadfun2.setFolder(folder);
    cadfun2.open();
    if (!cadfun2.locate(kCodfun, employeeCode))
        return blank;
    const QDate notice = cadfun2.date(QStringLiteral("DataAvisoPrevio"));
    return notice.isValid() ? core::formatDate(notice) : blank;
}

// Each DataField of the catalogue gets an entry, even one without a source row or whose row lacks
// the field; those show an empty text.
DisplayTexts displayTexts(const Record &employee, const Record &branch, const Record &sindicato, const Record &tomador)
{
    DisplayTexts shown;
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::DataField)
            continue;
        const Record *row = nullptr;
        switch (c.source) {
        case RowSource::Employee: row = &employee; break;
        case RowSource::Branch: row = &branch; break;
        case RowSource::Union: row = &sindicato; break;
        case RowSource::Taker: row = &tomador; break;
        case RowSource::None: break;
        }
        shown.insert(c.name, row ? textOr(*row, c.sourceField) : QString());
    }
    return shown;
}

namespace {

core::Outcome<core::Done> load(const CaseSource &source, CaseInputs &inputs, CaseTables &tables, LoadedCase &loaded,
                               QStringList &loadErrors)
{
    Record employee = source.employee;
    if (!employee.isEmpty()) {
        // The fresh row replaces the local copy, while source.employee stays as the list had it
        // for the comparison. Everything below therefore works on the database's current values.
        const QString refusal = checkEmployeeRow(source, employee);
        if (!refusal.isEmpty())
            return core::refusedBy(refusal);
    }
    // An empty record skips the check above and is refused here. The test for emptiness comes
    // first so that no date is read from such a record.
    if (employee.isEmpty() || core::isZeroDate(employee.date(QStringLiteral("DT_AFAST"))))
        return core::refusedBy(QString::fromUtf8(kNoTerminationDate));
    const QString codSind = employee.text(QStringLiteral("Cod_sind"));
    if (codSind.isEmpty())
        return core::refusedBy(QString::fromUtf8(kNoUnionCode));

    const QString folder = source.companyFolder;
    const QString code = employee.text(kCodfun);
    // First write to the caller's objects. It also clears the union, taker and display texts of
    // the previous case, so none of them survive if a later read fails.
    loaded = LoadedCase{employee, source.branch, Record(), Record(), DisplayTexts()};

    inputs.setText(QStringLiteral("eArqXml"), defaultXmlFileName(source.appFolder, code));
    const AddressParts address = splitAddress(employee.text(QStringLiteral("ENDERECO")));
    inputs.setText(QStringLiteral("edEnderecoFuncionario"), address.street);
    inputs.setText(QStringLiteral("edNumeroFuncionario"), address.number);

    loaded.sindicato = readUnion(folder, codSind);
    inputs.setText(QStringLiteral("i_NRCodigoSindicalEspCees"),
                   textOr(loaded.sindicato, QStringLiteral("CodigoSindical")));
    inputs.setText(QStringLiteral("eNumeroCnpjSindicatoFilial"), textOr(loaded.sindicato, QStringLiteral("CNPJ")));
    loaded.tomador = readTaker(folder, employee.text(QStringLiteral("COD_TOMAD")));
    // Needs both rows read above, since it copies their fields into texts.
    loaded.shown = displayTexts(employee, source.branch, loaded.sindicato, loaded.tomador);

    // Collects the messages instead of showing them, so the fills can report an error and carry
    // on. The list belongs to loadCase() and outlives this function.
    const ErrorReporter keep = [&loadErrors](const QString &message) { loadErrors << message; };
    fillFerias(tables.JVFerias, employee, folder, keep);
    fillDecimosTerceiros(tables.Jv13SalariosPagos, employee, folder, keep);
    // This table is only emptied; no rows are added to it during loading.
    tables.JvMovTrabalhador.close();
    tables.JvMovTrabalhador.open();
    // This fill and the next have no reporter: a database error leaves load() here, before the
    // inputs below are reset or proposed.
    fillMonths(tables.JvDadosFinaceiros, employee, folder);
    fillOutrosDescontos(tables.JvOutrosDescontos, employee, folder);

    // Must come before the proposals below, or it could overwrite them. The inputs set earlier in
    // this function, such as eArqXml and the address, keep their texts only if the catalogue does
    // not mark them Loading::Fixed.
    inputs.resetForLoading();
    inputs.setText(QStringLiteral("i_TPCausaAfastamento"), proposedCause(employee.text(QStringLiteral("CAUS_RESC"))));
    const ContractProposal contract = proposedContract(employee.text(QStringLiteral("Vinculo")));
    inputs.setText(QStringLiteral("i_TPContratoTrabalho"), contract.contractType);
    inputs.setText(QStringLiteral("i_TPCategoriaTrabalhador"), contract.category);
    inputs.setText(QStringLiteral("i_DTAvisoPrevio"), noticeDateText(folder, code));
    inputs.setText(QStringLiteral("eSalarioLiqMesAnteriorResc"), employee.text(QStringLiteral("VLR_SALAR")));
    return {core::Done{}, loadErrors};
}

}  // namespace

core::Outcome<core::Done> loadCase(const CaseSource &source, CaseInputs &inputs, CaseTables &tables, LoadedCase &loaded)
{
    // Declared outside the lambda so the messages survive an exception thrown in load(). If the
    // holiday read fails and fillMonths() then throws, the refusal carries the second reason
    // together with the first message.
    QStringList loadErrors;
    core::Outcome<core::Done> outcome = core::guarded([&] { return load(source, inputs, tables, loaded, loadErrors); });
    // A failure after the holiday or 13th errors keeps them before its reason.
    if (outcome.refused() && !outcome.refusal().isEmpty())
        return core::Refusal{outcome.refusal(), loadErrors};
    return outcome;
}

}  // namespace termination
