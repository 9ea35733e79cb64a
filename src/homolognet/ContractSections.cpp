#include "homolognet/ContractSections.h"

#include "homolognet/LineWriter.h"
#include "homolognet/Progress.h"
#include "homolognet/ValueForms.h"

#include "core/DateText.h"
#include "termination/CaseInputs.h"
#include "termination/CaseTables.h"

namespace homolognet {

namespace {

const QString kYes = QStringLiteral("S");

// "<name> (<table>.<field>, linha n)": where an unreadable date came from.
QString cellName(const core::MemTable &table, const QString &field)
{
    return QStringLiteral("%1.%2, linha %3").arg(table.name(), field).arg(table.currentRow() + 1);
}

QString dateCell(const core::MemTable &table, const QString &field)
{
    return forms::date(core::formatDate(table.date(field)), cellName(table, field));
}

}  // namespace

void ContractSections::writeSections()
{
    writeFerias();
    m_progress.stepMain();
    writeDecimosTerceiros();
    m_progress.stepMain();
    writeMovimentacoes();
    writeFinanceiro();
    writeDesconto();
    writeOutros();
}

void ContractSections::writeFerias()
{
    core::MemTable &t = m_case.tables.JVFerias;
    if (t.isEmpty())
        return;
    m_progress.status(QStringLiteral("Gerando dados de férias"));
    m_progress.resetDetail(t.rowCount());
    m_out.line(12, QStringLiteral("<Ferias>"));
    for (int row = 0; row < t.rowCount(); ++row) {
        t.setCurrentRow(row);
        m_progress.stepDetail();
        m_out.line(16, QStringLiteral("<PeriodoAquisitivo>"));
        m_out.value(16, QStringLiteral("DTInicio"), dateCell(t, QStringLiteral("DataInicioPerAquis")));
        m_out.value(16, QStringLiteral("DTFim"), dateCell(t, QStringLiteral("DataFinalPerAquis")));
        m_out.value(16, QStringLiteral("TPQuitacaoFerias"), forms::flag(t.boolean(QStringLiteral("Quitacao"))));
        m_out.line(16, QStringLiteral("</PeriodoAquisitivo>"));
    }
    m_out.line(12, QStringLiteral("</Ferias>"));
}

void ContractSections::writeDecimosTerceiros()
{
    core::MemTable &t = m_case.tables.Jv13SalariosPagos;
    if (t.isEmpty())
        return;
    m_progress.status(QStringLiteral("Gerando dados de 13º salário"));
    m_progress.resetDetail(t.rowCount());
    m_out.line(12, QStringLiteral("<DecimosTerceiros>"));
    for (int row = 0; row < t.rowCount(); ++row) {
        t.setCurrentRow(row);
        m_progress.stepDetail();
        m_out.line(12, QStringLiteral("<DecimoTerceiro>"));
        m_out.value(16, QStringLiteral("NRAno"), t.text(QStringLiteral("Ano")));
        m_out.value(16, QStringLiteral("STPago"), forms::flag(t.boolean(QStringLiteral("13salarioPago"))));
        m_out.line(12, QStringLiteral("</DecimoTerceiro>"));
    }
    m_out.line(12, QStringLiteral("</DecimosTerceiros>"));
}

void ContractSections::writeMovimentacoes()
{
    core::MemTable &t = m_case.tables.JvMovTrabalhador;
    if (t.isEmpty())
        return;
    m_progress.resetDetail(t.rowCount());
    m_out.line(12, QStringLiteral("<Movimentacoes>"));
    for (int row = 0; row < t.rowCount(); ++row) {
        t.setCurrentRow(row);
        m_progress.stepDetail();
        m_out.line(16, QStringLiteral("<Movimentacao>"));
        m_out.value(20, QStringLiteral("CDMotivo"), t.text(QStringLiteral("Motivo")));
        m_out.value(20, QStringLiteral("DTMovimentacao"),
                    forms::date(t.text(QStringLiteral("DataMov")), cellName(t, QStringLiteral("DataMov"))));
        m_out.line(16, QStringLiteral("</Movimentacao>"));
    }
    m_out.line(12, QStringLiteral("</Movimentacoes>"));
}

void ContractSections::writeFinanceiro()
{
    core::MemTable &months = m_case.tables.JvDadosFinaceiros;
    if (months.isEmpty())
        return;
    const QString current = months.text(QStringLiteral("MesAno"));
    m_progress.status(QStringLiteral("Gerando dados financeiros : Salários do mes de ") + current.left(2)
                      + QLatin1Char('/') + current.mid(2, 4));
    m_progress.resetDetail(months.rowCount());
    m_out.line(12, QStringLiteral("<Financeiro>"));
    m_out.line(16, QStringLiteral("<Salarios>"));
    // The loading lists the months oldest first; the file wants the newest
    // first. The walk ends on the first row, as the month grid expects.
    for (int row = months.rowCount() - 1; row >= 0; --row) {
        months.setCurrentRow(row);
        writeMonth();
    }
    m_out.line(16, QStringLiteral("</Salarios>"));
    m_out.value(16, QStringLiteral("NRQuantidadeDsr"), m_case.inputs.text(QStringLiteral("eQtdDescansoRemMesAfast")));
    m_out.value(16, QStringLiteral("VLSalarioLiquidoMesAnteriorRescisao"),
                forms::decimalOfEdit(m_case.inputs.text(QStringLiteral("eSalarioLiqMesAnteriorResc")),
                                     QStringLiteral("eSalarioLiqMesAnteriorResc")));
    m_out.line(12, QStringLiteral("</Financeiro>"));
    m_progress.stepMain();
}

void ContractSections::writeMonth()
{
    const core::MemTable &month = m_case.tables.JvDadosFinaceiros;
    const QString mesAno = month.text(QStringLiteral("MesAno"));
    const QString formacao = month.text(QStringLiteral("FormacaoSalario"));
    const QString tipoSalario = month.text(QStringLiteral("TipoSalario"));

    m_progress.stepDetail();
    m_out.line(20, QStringLiteral("<Salario>"));
    m_out.value(24, QStringLiteral("DTAnoMes"), mesAno);
    m_out.value(24, QStringLiteral("TPFormacao"), formacao);
    if (formacao != QLatin1String("2"))
        m_out.value(24, QStringLiteral("TPSalario"), tipoSalario);

    const QVector<MonthItem> items = m_case.monthItems(mesAno);
    bool official = false;
    bool external = false;
    for (const MonthItem &item : items) {
        if (item.rubricaDesconto == kYes)
            continue;
        if (item.rubricaOficial == kYes)
            official = true;
        else if (item.rubricaOficial == QLatin1String("N"))
            external = true;
    }
    if (official)
        writeOfficialItems(items, mesAno, tipoSalario);
    if (external)
        writeExternalItems(items, mesAno);
    m_out.line(20, QStringLiteral("</Salario>"));
}

void ContractSections::writeOfficialItems(const QVector<MonthItem> &items, const QString &mesAno,
                                          const QString &tipoSalario)
{
    m_out.line(24, QStringLiteral("<Rubricas>"));
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const MonthItem &item = *it;
        if (item.rubricaOficial != kYes || item.rubricaDesconto == kYes)
            continue;
        // Hourly pay (005) belongs only to hourly months, daily pay (035)
        // only to daily ones.
        if (item.code == QLatin1String("005") && tipoSalario != QLatin1String("1"))
            continue;
        if (item.code == QLatin1String("035") && tipoSalario != QLatin1String("3"))
            continue;
        m_progress.status(QStringLiteral("Gerando dados financeiros : Salários / Rubricas de ") + mesAno
                          + QStringLiteral(" Cod Rubrica : ") + item.code);
        const QString amount = forms::decimal(item.value);
        m_out.line(28, QStringLiteral("<Rubrica>"));
        m_out.value(32, QStringLiteral("CDTipoRubrica"), item.code);
        if (item.rubricaValor == kYes)
            m_out.value(32, QStringLiteral("VLRubrica"), amount);
        if (item.rubricaPercentual == kYes)
            m_out.value(32, QStringLiteral("PCPercentualRubrica"), amount);
        if (item.rubricaQtd == kYes)
            m_out.value(32, QStringLiteral("NRHoras"), amount);
        m_out.line(28, QStringLiteral("</Rubrica>"));
    }
    m_out.line(24, QStringLiteral("</Rubricas>"));
}

void ContractSections::writeExternalItems(const QVector<MonthItem> &items, const QString &mesAno)
{
    m_out.line(24, QStringLiteral("<RubricasExternas>"));
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const MonthItem &item = *it;
        if (item.rubricaOficial == kYes || item.rubricaDesconto == kYes)
            continue;
        m_progress.status(QStringLiteral("Gerando dados financeiros : Salários / Rubricas EXTRA OFICIAIS de ") + mesAno
                          + QStringLiteral(" Cod Rubrica : ") + item.code);
        addCode(QStringLiteral("2"), item.code, item.rubricaDesc);
        m_out.line(28, QStringLiteral("<RubricaExterna>"));
        m_out.value(32, QStringLiteral("CDRubricaExterna"), item.code);
        m_out.value(32, QStringLiteral("VLVerbaRescisoria"), forms::decimal(item.value));
        m_out.value(32, QStringLiteral("CDIncidenteTributacao"), item.incFgts + item.incInss + item.incIrrf);
        m_out.value(32, QStringLiteral("CDIndicadorIntegracaoBaseCalculo"),
                    item.intFerias + item.int13 + item.intAvisoPrevio);
        m_out.line(28, QStringLiteral("</RubricaExterna>"));
    }
    m_out.line(24, QStringLiteral("</RubricasExternas>"));
}

void ContractSections::writeDesconto()
{
    static const char *const amounts[] = {
        "VLValeTransporte",
        "VLValeAlimentacao",
        "VLReembolsoVT",
        "VLReembolsoVA",
        "VLCreditoConsignado",
        "VLIndenizacao",
        "VLContribuicaoPrevidenciaPrivada",
        "VLContribuicaoFapi",
        "VLContribuicaoSindicalLaboral",
        "VLOutrasDeducoesBaseCalculoIRRF",
    };
    const termination::CaseInputs &in = m_case.inputs;
    auto amount = [&](const QString &element) {
        const QString control = QStringLiteral("i_") + element;
        m_out.value(16, element, forms::decimalOfEdit(in.text(control), control));
    };

    m_out.line(12, QStringLiteral("<Desconto>"));
    amount(QStringLiteral("VLAdiantamentoSalarial"));
    amount(QStringLiteral("VLAdiantamento13Salario"));
    // The absences keep the regional form of the number edit: no point here.
    m_out.value(16, QStringLiteral("NRFaltas"),
                forms::generalNumberOfEdit(in.text(QStringLiteral("i_NRFaltas")), QStringLiteral("i_NRFaltas")));
    for (const char *element : amounts)
        amount(QLatin1String(element));
    m_out.line(12, QStringLiteral("</Desconto>"));
}

void ContractSections::writeOutros()
{
    core::MemTable &t = m_case.tables.JvOutrosDescontos;
    if (t.isEmpty())
        return;
    m_out.line(12, QStringLiteral("<Outros>"));
    for (int row = 0; row < t.rowCount(); ++row) {
        t.setCurrentRow(row);
        const QString code = t.text(QStringLiteral("CodDescontoOutros"));
        m_out.line(16, QStringLiteral("<Outro>"));
        m_out.value(20, QStringLiteral("CDOutro"), code);
        m_out.value(20, QStringLiteral("VLDesconto"), forms::decimal(t.money(QStringLiteral("ValorDescontoOutros"))));
        m_out.value(20, QStringLiteral("CDIncidenteTributacao"), t.text(QStringLiteral("IndicadorIncideTrib")));
        m_out.line(16, QStringLiteral("</Outro>"));
        addCode(QStringLiteral("3"), code, t.text(QStringLiteral("Rubrica")));
    }
    m_out.line(12, QStringLiteral("</Outros>"));
}

void ContractSections::addCode(const QString &type, const QString &code, const QString &description)
{
    core::MemTable &codes = m_case.tables.JvCodigosRubricasExt;
    if (codes.locate(QStringLiteral("CodigoExt"), code))
        return;
    codes.append();
    codes.setValue(QStringLiteral("TipoCodigoExt"), type);
    codes.setValue(QStringLiteral("CodigoExt"), code);
    codes.setValue(QStringLiteral("DescricaoExt"), description);
    codes.post();
}

void ContractSections::writeCodes()
{
    core::MemTable &codes = m_case.tables.JvCodigosRubricasExt;
    if (codes.isEmpty())
        return;
    m_out.line(4, QStringLiteral("<Codigos>"));
    for (int row = 0; row < codes.rowCount(); ++row) {
        codes.setCurrentRow(row);
        m_out.line(8, QStringLiteral("<Codigo>"));
        m_out.value(12, QStringLiteral("TPCodigo"), codes.text(QStringLiteral("TipoCodigoExt")));
        m_out.value(12, QStringLiteral("CDCodigo"), codes.text(QStringLiteral("CodigoExt")));
        m_out.value(12, QStringLiteral("DSCodigo"), codes.text(QStringLiteral("DescricaoExt")));
        m_out.line(8, QStringLiteral("</Codigo>"));
    }
    m_out.line(4, QStringLiteral("</Codigos>"));
}

}  // namespace homolognet
