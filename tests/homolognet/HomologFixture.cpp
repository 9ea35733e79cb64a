#include "HomologFixture.h"

#include "homolognet/DocumentWriter.h"
#include "tools/FixtureBase.h"

#include <QBuffer>
#include <QDate>

namespace fixture {

namespace {

// A row of the payroll table `table` with the values given by field name
// (the others empty), as the query `source` reads it.
termination::Record recordOf(const QString &table, const QString &source, const QVariantMap &values)
{
    const payroll::TableDefinition definition = demo::schemaOf(table).definition;
    return termination::Record(source, definition.fields, demo::rowOf(definition, values));
}

}  // namespace

Case::Case()
{
    branch = {
        {"CODIGO", "001"},
        {"CGC", "12345678000195"},
        {"NOME", "LUMERA COMERCIO LTDA"},
        {"FIL_CEP", "01310-100"},
        {"FIL_ENDERE", "AVENIDA PAULISTA"},
        {"FIL_NUMERO", 1578.0},
        {"FIL_BAIRRO", "BELA VISTA"},
        {"FIL_CIDADE", "SAO PAULO"},
        {"FIL_ESTADO", "SP"},
        {"COD_CNAE", 4711302.0},
    };
    employee = {
        {"CODFUN", "010036"},
        {"NOME", "MARIA DA SILVA"},
        {"ENDERECO", "RUA DAS FLORES, 123"},
        {"CIDADE", "CAMPINAS"},
        {"BAIRRO", "CENTRO"},
        {"UF", "SP"},
        {"CEP", "13010-050"},
        {"NR_PIS", 12345678919.0},
        {"NR_CPF", 52998224725.0},
        {"VLR_SALAR", 2500.0},
        {"DT_NASC", QDate(1980, 3, 5)},
        {"DT_ADMIS", QDate(2019, 2, 11)},
        {"DT_AFAST", QDate(2023, 9, 20)},
        {"NR_CART", 1234567.0},
        {"SERIE", 12.0},
        {"SIGLA", "SP"},
        {"HR_SEMAN", 44.0},
        {"DEPENDEN", 2},
        {"CBO", 521110.0},
        {"NOMEMAE", "ANA DA SILVA"},
        {"RG", "123456789"},
        {"Cod_sind", "7"},
        {"COD_TOMAD", ""},
        {"CAUS_RESC", "I1"},
        {"Vinculo", "1"},
    };
    taker = {{"COD_TOMAD", "001"}, {"NOME", "CONSTRUTORA ALFA"}, {"ENDERECO", "RUA B, 10"}, {"CGC", "11222333000181"}};
    union_ = {{"COD_SIND", "007"},
              {"NOME_SIND", "SINDICATO DOS COMERCIARIOS"},
              {"CNPJ", "60746948000112"},
              {"CodigoSindical", "00123456789012"}};
}

termination::Record Case::branchRecord() const
{
    return recordOf(QStringLiteral("FILIAL"), QStringLiteral("QFilial"), branch);
}

termination::DisplayTexts Case::shown() const
{
    return termination::displayTexts(recordOf(QStringLiteral("CADFUN"), QStringLiteral("QFunc"), employee),
                                     branchRecord(),
                                     recordOf(QStringLiteral("SINDICAT"), QStringLiteral("QSindicato"), union_),
                                     recordOf(QStringLiteral("TOMADOR"), QStringLiteral("QTomador"), taker));
}

homolognet::HomolognetCase Case::bind(const termination::Record &rows, const termination::DisplayTexts &texts)
{
    return homolognet::HomolognetCase{inputs, *tables, rows, texts, [this](const QString &mesAno) {
                                          monthsAsked.append(mesAno);
                                          return monthItems.value(mesAno);
                                      }};
}

QByteArray Case::write(homolognet::Progress *progress)
{
    const termination::Record rows = branchRecord();
    const termination::DisplayTexts texts = shown();
    homolognet::HomolognetCase c = bind(rows, texts);
    tables->JvCodigosRubricasExt.close();
    tables->JvCodigosRubricasExt.open();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    homolognet::Progress silent;
    homolognet::writeDocument(buffer, c, progress ? *progress : silent);
    return buffer.data();
}

QStringList Case::lines()
{
    QStringList result = QString::fromLatin1(write()).split(QStringLiteral("\r\n"));
    result.removeLast();  // after the last CR LF
    return result;
}

void Case::addFerias(const QDate &begin, const QDate &end, QVariant settled)
{
    core::MemTable &t = tables->JVFerias;
    t.append();
    t.setValue("DataInicioPerAquis", begin);
    t.setValue("DataFinalPerAquis", end);
    t.setValue("Quitacao", settled);
    t.post();
}

void Case::add13(const QString &year, bool paid)
{
    core::MemTable &t = tables->Jv13SalariosPagos;
    t.append();
    t.setValue("Ano", year);
    t.setValue("13salarioPago", paid);
    t.post();
}

void Case::addMovement(const QString &motivo, const QString &date)
{
    core::MemTable &t = tables->JvMovTrabalhador;
    t.append();
    t.setValue("Motivo", motivo);
    t.setValue("DataMov", date);
    t.post();
}

void Case::addMonth(const QString &mesAno, const QString &formacao, const QString &tipo)
{
    core::MemTable &t = tables->JvDadosFinaceiros;
    t.append();
    t.setValue("MesAno", mesAno);
    t.setValue("FormacaoSalario", formacao);
    t.setValue("TipoSalario", tipo);
    t.post();
}

void Case::addOtherDiscount(const QString &code, const QString &value, const QString &description,
                            const QString &incidence)
{
    core::MemTable &t = tables->JvOutrosDescontos;
    t.append();
    t.setValue("CodDescontoOutros", code);
    t.setValue("ValorDescontoOutros", QVariant::fromValue(*core::Money::parse(value)));
    t.setValue("Rubrica", description);
    t.setValue("IndicadorIncideTrib", incidence);
    t.post();
}

Case complete()
{
    Case c;
    termination::CaseInputs &in = c.inputs;
    in.setText("eArqXml", "/tmp/010036.xml");
    in.setItemIndex("i_TPInscricao", 0);
    in.setText("eNumeroCnpjSindicatoFilial", "60746948000112");
    in.setText("i_NRCodigoSindicalEspCees", "00123456789012");
    in.setText("CbxTomador", QStringLiteral("NÃO"));
    in.setText("edEnderecoFuncionario", "RUA DAS FLORES");
    in.setText("edNumeroFuncionario", "123");
    in.setText("i_TPCausaAfastamento", "SJ2 - Despedida sem justa causa, pelo empregador");
    in.setText("i_TPContratoTrabalho", "1 - Contrato de trabalho por prazo indeterminado");
    in.setText("i_TPCategoriaTrabalhador", "01 - Empregado");
    in.setText("i_DTBaseCategoriaProfissional", "0501");
    in.setText("i_DTAvisoPrevio", "21/08/2023");
    in.setText("i_PCPensaoAlimenticiaTRCT", "0");
    in.setText("i_PCPensaoAlimenticiaFGTS", "0");
    in.setText("eSalarioLiqMesAnteriorResc", "2500");
    in.setText("eQtdDescansoRemMesAfast", "4");
    return c;
}

homolognet::MonthItem official(const QString &code, const QString &value, const QString &flags)
{
    homolognet::MonthItem item;
    item.code = code;
    item.value = *core::Money::parse(value);
    item.rubricaValor = flags.mid(0, 1);
    item.rubricaPercentual = flags.mid(1, 1);
    item.rubricaQtd = flags.mid(2, 1);
    item.rubricaOficial = "S";
    item.rubricaDesconto = "N";
    item.rubricaDesc = "OFICIAL " + code;
    item.incFgts = item.incInss = item.incIrrf = "0";
    item.intFerias = item.int13 = item.intAvisoPrevio = "0";
    return item;
}

homolognet::MonthItem external(const QString &code, const QString &value, const QString &description,
                               const QString &incidence, const QString &integration)
{
    homolognet::MonthItem item;
    item.code = code;
    item.value = *core::Money::parse(value);
    item.rubricaValor = "S";
    item.rubricaPercentual = "N";
    item.rubricaQtd = "N";
    item.rubricaOficial = "N";
    item.rubricaDesconto = "N";
    item.rubricaDesc = description;
    item.incFgts = incidence.mid(0, 1);
    item.incInss = incidence.mid(1, 1);
    item.incIrrf = incidence.mid(2, 1);
    item.intFerias = integration.mid(0, 1);
    item.int13 = integration.mid(1, 1);
    item.intAvisoPrevio = integration.mid(2, 1);
    return item;
}

}  // namespace fixture
