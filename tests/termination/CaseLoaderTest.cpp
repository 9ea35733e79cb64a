#include "support/CaseBase.h"

#include "termination/CaseLoader.h"
#include "termination/CaseQueries.h"
#include "termination/CaseTables.h"

#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace termination;

namespace {

// Every value of a table, one line per row, for whole comparisons.
QStringList dump(const core::MemTable &table)
{
    QStringList lines;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList values;
        for (int f = 0; f < table.fields().size(); ++f) {
            const QVariant v = table.valueAt(row, f);
            if (v.typeId() == QMetaType::QDate)
                values << v.toDate().toString("dd/MM/yyyy");
            else if (v.canConvert<core::Money>() && v.typeId() == qMetaTypeId<core::Money>())
                values << v.value<core::Money>().format00();
            else if (v.typeId() == QMetaType::Bool)
                values << (v.toBool() ? "SIM" : "NÃO");
            else
                values << v.toString();
        }
        lines << values.join('|');
    }
    return lines;
}

QStringList dump(const CaseInputs &inputs)
{
    QStringList lines;
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::DataField)
            lines << c.name + '=' + inputs.value(c.name).toString();
    }
    return lines;
}

QByteArray folderDigest(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(file.filePath());
        f.open(QIODevice::ReadOnly);
        hash.addData(file.fileName().toUtf8());
        hash.addData(f.readAll());
    }
    return hash.result();
}

class CaseLoading : public casefixture::BaseTest {
protected:
    Record employeeRow(const QString &codfun)
    {
        payroll::Table cadfun("CADFUN");
        cadfun.setFolder(folder);
        cadfun.open();
        EXPECT_TRUE(cadfun.locate("CODFUN", codfun)) << codfun.toStdString();
        return Record::current(cadfun, "CADFUN");
    }

    Record branchRow()
    {
        payroll::Table filial("Filial");
        filial.setFolder(folder);
        filial.open();
        return Record::current(filial, "Filial");
    }

    // The outcome, with everything it tells the operator kept in `messages`.
    core::Outcome<core::Done> load(const Record &employee)
    {
        core::Outcome<core::Done> outcome = loadCase({employee, branchRow(), folder, dir.path() + "/app"}, inputs,
                                                     tables, loaded);
        messages << outcome.told();
        return outcome;
    }

    CaseInputs inputs;
    CaseTables tables;
    LoadedCase loaded;
    QStringList messages;
};

TEST_F(CaseLoading, EmployeeWithFullHistory)
{
    inputs.setText("i_VLAdiantamentoSalarial", "150,00");  // typed for an earlier case
    inputs.setItemIndex("i_TPInscricao", 1);
    inputs.setItemIndex("i_TPCalculoMediasVariaveisFerias", 1);
    inputs.setText("CbxTomador", "SIM");
    const QByteArray before = folderDigest(folder);

    ASSERT_FALSE(load(employeeRow("010036")).refused());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    CaseInputs expected;
    expected.setText("i_VLAdiantamentoSalarial", "150,00");
    expected.setItemIndex("i_TPInscricao", 1);
    expected.setText("eArqXml", QDir::toNativeSeparators(dir.path() + "/app/Arquivos/010036.xml"));
    expected.setText("edEnderecoFuncionario", "RUA DAS FLORES");
    expected.setText("edNumeroFuncionario", "123");
    expected.setText("i_NRCodigoSindicalEspCees", "000000000123456");
    expected.setText("eNumeroCnpjSindicatoFilial", "11222333000181");
    expected.setText("i_TPCausaAfastamento", "SJ2 - Despedida sem justa causa, pelo empregador");
    expected.setText("i_TPContratoTrabalho", contractTypeItems()[1]);
    expected.setText("i_TPCategoriaTrabalhador", categoryItems()[3]);
    expected.setText("i_DTAvisoPrevio", "14/06/2023");
    expected.setText("eSalarioLiqMesAnteriorResc", "3000");
    EXPECT_EQ(dump(inputs), dump(expected));

    EXPECT_EQ(dump(tables.JVFerias),
              QStringList({"10/05/2022|14/07/2023|", "10/05/2021|09/05/2022|", "10/05/2020|09/05/2021|",
                           "10/05/2019|09/05/2020|"}));
    // The termination year first, then the five years before it, oldest first.
    EXPECT_EQ(dump(tables.Jv13SalariosPagos),
              QStringList({"2023|NÃO|1500,00", "2018|NÃO|1502,00", "2019|NÃO|1503,00", "2020|NÃO|1504,00",
                           "2021|NÃO|1505,00", "2022|NÃO|1506,00"}));
    EXPECT_EQ(tables.JvMovTrabalhador.rowCount(), 0);
    QStringList months;
    for (int m = 6; m < 30; ++m)
        months << QString("%1%2|1|Fixo|1|Hora").arg(m % 12 + 1, 2, 10, QChar('0')).arg(2021 + m / 12);
    EXPECT_EQ(dump(tables.JvDadosFinaceiros), months);
    EXPECT_EQ(dump(tables.JvOutrosDescontos), QStringList({"302|10,00|Farmácia|000", "301|75,50|Empréstimo|101"}));

    EXPECT_EQ(loaded.sindicato.text("NOME_SIND"), "SIND COMERCIO");
    EXPECT_EQ(loaded.tomador.text("NOME"), "TOMADOR B");
    EXPECT_EQ(loaded.shown["i_NRCnpjCeiTomadorObra"], "22222222000122");
    EXPECT_EQ(loaded.shown["DbeNumeroPis"], "12345678901");
    EXPECT_EQ(loaded.shown["DbeDataAfastaFuncionario"], "14/07/2023");
    EXPECT_EQ(loaded.shown["DbeCnaeEmpregador"], "4711302");
    EXPECT_EQ(folderDigest(folder), before);  // nothing written to the payroll
}

TEST_F(CaseLoading, EmployeeWithoutHistoryUnionOrTaker)
{
    ASSERT_FALSE(load(employeeRow("000020")).refused());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(inputs.text("edEnderecoFuncionario"), "AV. B, 10, APTO 3");
    EXPECT_EQ(inputs.text("edNumeroFuncionario"), "");
    EXPECT_EQ(inputs.text("i_NRCodigoSindicalEspCees"), "");  // "0007" is used whole and finds nothing
    EXPECT_EQ(inputs.text("eNumeroCnpjSindicatoFilial"), "");
    EXPECT_EQ(inputs.text("i_TPCausaAfastamento"), "");
    EXPECT_EQ(inputs.text("i_TPContratoTrabalho"), "");
    EXPECT_EQ(inputs.text("i_TPCategoriaTrabalhador"), categoryItems()[4]);
    EXPECT_EQ(inputs.text("i_DTAvisoPrevio"), "  /  /    ");
    EXPECT_EQ(inputs.text("CbxTomador"), "");
    EXPECT_TRUE(loaded.sindicato.isEmpty());
    EXPECT_EQ(loaded.tomador.text("COD_TOMAD"), "001");  // no taker: the first of the table is shown
    EXPECT_EQ(dump(tables.JVFerias), QStringList({"05/03/2023|20/09/2023|"}));
    EXPECT_EQ(dump(tables.Jv13SalariosPagos), QStringList({"2023|NÃO|500,00"}));
    EXPECT_EQ(tables.JvDadosFinaceiros.rowCount(), 0);
    EXPECT_EQ(tables.JvOutrosDescontos.rowCount(), 0);
}

TEST_F(CaseLoading, TipoPagMonthlyGivesMonthlySalary)
{
    casefixture::changeEmployee(folder, "010036", {{"TIPO_PAG", 1}});
    ASSERT_FALSE(load(employeeRow("010036")).refused());
    EXPECT_EQ(tables.JvDadosFinaceiros.valueAt(0, "TipoSalario").toString(), "2");
    EXPECT_EQ(tables.JvDadosFinaceiros.valueAt(0, "CalcTipoSalario").toString(), "Mensal");
}

TEST_F(CaseLoading, BaseWithoutComplementaryTableHasNoNoticeDates)
{
    payroll::dropTable(folder + "/CADFUN_2.DB");
    ASSERT_FALSE(load(employeeRow("010036")).refused());
    EXPECT_EQ(inputs.text("i_DTAvisoPrevio"), "  /  /    ");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CaseLoading, PreconditionsChangeNothing)
{
    ASSERT_FALSE(load(employeeRow("010036")).refused());
    const QStringList inputsBefore = dump(inputs);
    const QStringList monthsBefore = dump(tables.JvDadosFinaceiros);

    EXPECT_TRUE(load(employeeRow("000030")).refused());
    EXPECT_TRUE(load(employeeRow("000040")).refused());
    EXPECT_TRUE(load(Record()).refused());  // nobody in the list
    EXPECT_EQ(messages,
              QStringList({"Primeiro, informe a data de afastamento...",
                           "Primeiro, informe o código do sindicato no funcionário...",
                           "Primeiro, informe a data de afastamento..."}));
    EXPECT_EQ(dump(inputs), inputsBefore);
    EXPECT_EQ(dump(tables.JvDadosFinaceiros), monthsBefore);
}

TEST_F(CaseLoading, EmployeeChangedOrGoneSinceTheListWasRead)
{
    const Record listed = employeeRow("010036");
    casefixture::changeEmployee(folder, "010036", {{"Cod_sind", ""}});
    EXPECT_TRUE(load(listed).refused());
    casefixture::removeEmployee(folder, "010036");
    EXPECT_TRUE(load(listed).refused());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("foram alterados")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains("não está mais")) << messages[1].toStdString();
    EXPECT_EQ(tables.JvDadosFinaceiros.rowCount(), 0);
    EXPECT_EQ(inputs.text("eArqXml"), "");
}

TEST_F(CaseLoading, MissingEntryTableReportsHolidayAnd13thThenRefuses)
{
    const Record employee = employeeRow("010036");
    payroll::dropTable(folder + "/OCORRENC.DB");
    const core::Outcome<core::Done> outcome = load(employee);
    ASSERT_TRUE(outcome.refused()) << "loading must stop on the months";
    EXPECT_TRUE(outcome.refusal().contains("OCORRENC", Qt::CaseInsensitive)) << outcome.refusal().toStdString();
    const QStringList &found = outcome.findings();
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].startsWith("Erro ao obter dados de férias do funcionário selecionado!\n"));
    EXPECT_TRUE(found[1].startsWith("Erro ao obter dados de 13º do funcionário selecionado!\n"));
    EXPECT_TRUE(found[0].contains("OCORRENC", Qt::CaseInsensitive)) << found[0].toStdString();
    // The fills before the failure stay done, and what was read is kept.
    EXPECT_EQ(dump(tables.JVFerias), QStringList({"10/05/2022|14/07/2023|", "10/05/2021|09/05/2022|"}));
    EXPECT_EQ(dump(tables.Jv13SalariosPagos), QStringList({"2023|NÃO|1500,00"}));
    EXPECT_EQ(inputs.text("edNumeroFuncionario"), "123");
    EXPECT_FALSE(loaded.shown.isEmpty());
}

// The holiday and 13th readings join the pay entries with FIXAOCOR: when it
// cannot be read the periods from the entries are missing, the loading goes
// on, and the messages carry the engine's reason so the operator can act.
TEST_F(CaseLoading, UnreadableFixaocorIsReportedWithItsReasonAndLoadingGoesOn)
{
    const QString fixaocor = folder + "/FIXAOCOR.DB";
    QFile original(fixaocor);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray intact = original.readAll();
    original.close();

    struct Case {
        const char *name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"missing", [&] { payroll::dropTable(fixaocor); }},
        {"damaged header",
         [&] {
             QFile f(fixaocor);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(64, '\xff'));
         }},
    };
    for (const Case &c : cases) {
        c.damage();
        messages.clear();
        const core::Outcome<core::Done> outcome = load(employeeRow("010036"));
        ASSERT_FALSE(outcome.refused()) << c.name;
        ASSERT_EQ(messages.size(), 2) << c.name;
        const QStringList firstLines = {"Erro ao obter dados de férias do funcionário selecionado!",
                                        "Erro ao obter dados de 13º do funcionário selecionado!"};
        for (int i = 0; i < 2; ++i) {
            const QStringList lines = messages[i].split('\n');
            ASSERT_EQ(lines.size(), 2) << c.name << ": " << messages[i].toStdString();
            EXPECT_EQ(lines[0], firstLines[i]) << c.name;
            EXPECT_FALSE(lines[1].trimmed().isEmpty()) << c.name << ": the engine's reason";
        }
        // Both readings meet the table itself and name it.
        for (const QString &message : messages)
            EXPECT_TRUE(message.contains("Fixaocor", Qt::CaseInsensitive)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(outcome.findings(), messages) << c.name;
        // Only what CADFUN itself gives: the due period and the proportional one.
        EXPECT_EQ(dump(tables.JVFerias), QStringList({"10/05/2022|14/07/2023|", "10/05/2021|09/05/2022|"})) << c.name;
        EXPECT_EQ(dump(tables.Jv13SalariosPagos), QStringList({"2023|NÃO|1500,00"})) << c.name;

        QFile restore(fixaocor);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        restore.write(intact);
    }
    messages.clear();
    const core::Outcome<core::Done> clean = load(employeeRow("010036"));
    ASSERT_FALSE(clean.refused());
    EXPECT_FALSE(clean.hasFindings()) << "a new loading starts clean";
}

TEST_F(CaseLoading, MonthEntriesOfOneMonth)
{
    payroll::Query QDadosSalarios;
    openMonthEntries(QDadosSalarios, folder, "010036", "072023");
    // The external item and no discount.
    ASSERT_EQ(QDadosSalarios.rowCount(), 1);
    EXPECT_EQ(QDadosSalarios.text("HOMOLOGNET"), "150");
    EXPECT_EQ(QDadosSalarios.text("Rubrica_Oficial"), "N");
    EXPECT_EQ(QDadosSalarios.text("Rubrica_Desc"), "Gratificação");
    openMonthEntries(QDadosSalarios, folder, "010036", "062023");
    ASSERT_EQ(QDadosSalarios.rowCount(), 1);
    EXPECT_EQ(QDadosSalarios.text("HOMOLOGNET"), "001");
    EXPECT_EQ(QDadosSalarios.money("VALOR"), core::Money::fromInteger(3000));
    openMonthEntries(QDadosSalarios, folder, "010036", "011999");
    EXPECT_EQ(QDadosSalarios.rowCount(), 0);
}

}  // namespace
