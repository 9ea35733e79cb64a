#include "CaseTables.h"

namespace termination {

using core::FieldDef;
using core::FieldType;

QVector<FieldDef> feriasFields()
{
    return {
        {QStringLiteral("DataInicioPerAquis"), FieldType::Date},
        {QStringLiteral("DataFinalPerAquis"), FieldType::Date},
        {QStringLiteral("Quitacao"), FieldType::Boolean},
    };
}

QVector<FieldDef> decimosTerceirosFields()
{
    return {
        {QStringLiteral("Ano"), FieldType::Text, 4},
        {QStringLiteral("13salarioPago"), FieldType::Boolean},
        {QStringLiteral("ValorPago"), FieldType::Currency},
    };
}

QVector<FieldDef> movTrabalhadorFields()
{
    return {
        {QStringLiteral("Motivo"), FieldType::Text, 3},
        {QStringLiteral("DescMotivo"), FieldType::Text, 200},
        {QStringLiteral("DataMov"), FieldType::Text, 10},
    };
}

QVector<FieldDef> tipoMovFields()
{
    return {
        {QStringLiteral("CodMotivos"), FieldType::Text, 3},
        {QStringLiteral("DescMotivo"), FieldType::Text, 250},
    };
}

QString formacaoSalarioText(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("Fixo");
    if (code == QLatin1String("2"))
        return QStringLiteral("Variavel");
    if (code == QLatin1String("3"))
        return QStringLiteral("Fixo + Variavel");
    return {};
}

QString tipoSalarioText(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("Hora");
    if (code == QLatin1String("2"))
        return QStringLiteral("Mensal");
    if (code == QLatin1String("3"))
        return QStringLiteral("Diario");
    return {};
}

QVector<FieldDef> dadosFinanceirosFields()
{
    auto describe = [](const char *codeField, QString (*text)(const QString &)) {
        return [codeField, text](const core::MemTable &table, int row) -> QVariant {
            const QString described = text(table.valueAt(row, QString::fromLatin1(codeField)).toString());
            return described.isEmpty() ? QVariant() : QVariant(described);
        };
    };
    return {
        {QStringLiteral("MesAno"), FieldType::Text, 6},
        {QStringLiteral("FormacaoSalario"), FieldType::Text, 1},
        {QStringLiteral("CalcFormacaoSalario"), FieldType::Text, 15, describe("FormacaoSalario", formacaoSalarioText)},
        {QStringLiteral("TipoSalario"), FieldType::Text, 1},
        {QStringLiteral("CalcTipoSalario"), FieldType::Text, 15, describe("TipoSalario", tipoSalarioText)},
    };
}

QVector<FieldDef> outrosDescontosFields()
{
    return {
        {QStringLiteral("CodDescontoOutros"), FieldType::Text, 3},
        {QStringLiteral("ValorDescontoOutros"), FieldType::Currency},
        {QStringLiteral("Rubrica"), FieldType::Text, 100},
        {QStringLiteral("IndicadorIncideTrib"), FieldType::Text, 3},
    };
}

QVector<FieldDef> codigosRubricasExtFields()
{
    return {
        {QStringLiteral("TipoCodigoExt"), FieldType::Text, 1},
        {QStringLiteral("CodigoExt"), FieldType::Text, 3},
        {QStringLiteral("DescricaoExt"), FieldType::Text, 150},
    };
}

const QStringList &movementKindLines()
{
    static const QStringList lines = {
        QStringLiteral("M   Mudança de regime jurídico."),
        QStringLiteral("N1  Transferência de empregado para outro estabelecimento da mesma empresa."),
        QStringLiteral("N2  Transferência  de  empregado  para  outra  empresa  que  tenha  assumido  os encargos "
                       "trabalhistas, sem que tenha havido rescisão de contrato de trabalho."),
        QStringLiteral(
            "O1  Afastamento  temporário  por  motivo  de  acidente  do  trabalho,  por  período superior a 15 dias."),
        QStringLiteral("O2  Novo afastamento temporário em decorrência do mesmo acidente do trabalho."),
        QStringLiteral(
            "O3  Afastamento temporário por motivo de acidente do trabalho, por período igual ou inferior a 15 dias."),
        QStringLiteral("P1  Afastamento temporário por motivo de doença, por período superior a 15 dias."),
        QStringLiteral("P2  Novo  afastamento  temporário  em  decorrência  da mesma  doença,  dentro  de 60 dias "
                       "contados da cessação do afastamento anterior."),
        QStringLiteral("P3  Afastamento temporário por motivo de doença, por período  igual ou inferior a 15 dias."),
        QStringLiteral("Q1  Afastamento temporário por motivo de licença-maternidade (120 dias)."),
        QStringLiteral("Q2  Prorrogação do afastamento temporário por motivo de licença-maternidade."),
        QStringLiteral("Q3  Afastamento temporário por motivo de aborto não criminoso."),
        QStringLiteral("Q4  Afastamento  temporário  por  motivo  de  licença-maternidade  decorrente  de adoção ou "
                       "guarda judicial de criança até 1 (um) ano de idade (120 dias)."),
        QStringLiteral("Q5  Afastamento  temporário  por  motivo  de  licença-maternidade  decorrente  de adoção ou "
                       "guarda judicial de criança a partir de 1 (um) ano até 4 (quatro) anos de idade (60 dias)."),
        QStringLiteral(
            "Q6  Afastamento  temporário  por  motivo  de  licença-maternidade  decorrente  de adoção ou guarda  "
            "judicial de criança a partir de 4  (quatro) anos até 8  (oito) anos de idade (30 dias)."),
        QStringLiteral("R   Afastamento temporário para prestar serviço militar obrigatório."),
        QStringLiteral("S2  Falecimento."),
        QStringLiteral("S3  Falecimento motivado por acidente de trabalho."),
        QStringLiteral(
            "U1  Aposentadoria  por  tempo  de  contribuição  ou  idade  sem  continuidade  de vínculo empregatício."),
        QStringLiteral("U3  Aposentadoria por invalidez."),
        QStringLiteral("W   Afastamento temporário para exercício de mandato sindical."),
        QStringLiteral("X1  Licença com percepção de salário."),
        QStringLiteral("X2  Licença sem percepção de salário."),
        QStringLiteral("X3  Afastamento por suspensão do contrato de trabalho prevista no art. 476-A da CLT."),
        QStringLiteral("Z1  Retorno  de  afastamento  temporário  por  motivo  de  licença-maternidade, informado pela "
                       "movimentação Q1."),
        QStringLiteral("Z2  Retorno  de  afastamento  temporário  por motivo  de  acidente  do  trabalho,  por período "
                       "superior a 15 dias, informado pela movimentação O1."),
        QStringLiteral("Z3  Retorno de novo afastamento temporário em decorrência do mesmo acidente do trabalho, "
                       "informado pela movimentação O2."),
        QStringLiteral("Z4  Retorno  do  afastamento  temporário  para  prestar  serviço  militar  obrigatório, "
                       "informado pela movimentação R."),
        QStringLiteral("Z6  Retorno  de  afastamento  temporário  por motivo  de  acidente  do  trabalho,  por período "
                       "igual ou inferior a 15 dias, informado pela movimentação O3."),
        QStringLiteral("Z7  Retorno  de  afastamento  temporário  por  motivo  de  doença,  por  período superior a 15 "
                       "dias, informado pela movimentação P1."),
        QStringLiteral("Z8  Retorno de novo afastamento temporário em decorrência da mesma doença, dentro de 60 dias "
                       "contados da cessação do afastamento anterior, informado pela movimentação P2."),
        QStringLiteral("Z9  Retorno de  licença com percepção de salário,  informado pela movimentação X1."),
        QStringLiteral("Z10 Retorno de  licença sem percepção de salário,  informado pela movimentação X2."),
        QStringLiteral("Z11 Retorno de aposentadoria por invalidez, informado pela movimentação U3."),
        QStringLiteral("Z12 Retorno  do  afastamento  temporário  para  exercício  de  mandato  sindical informado "
                       "pela movimentação W."),
        QStringLiteral("Z13 Retorno  do  afastamento  temporário  por  motivo  de  aborto  não  criminoso informado "
                       "pela movimentação Q3."),
        QStringLiteral("Z14 Retorno  da  prorrogação  do  afastamento  temporário  por motivo  de  licença "
                       "maternidade, informado pela movimentação Q2."),
        QStringLiteral("Z15 Retorno  de  afastamento  temporário  por  motivo  de  licença-maternidade informado pela "
                       "movimentação Q4."),
        QStringLiteral("Z16 Retorno  de  afastamento  temporário  por  motivo  de  licença-maternidade informado pela "
                       "movimentação Q5."),
        QStringLiteral("Z17 Retorno  de  afastamento  temporário  por  motivo  de  licença-maternidade informado pela "
                       "movimentação Q6."),
        QStringLiteral("Z18 Retorno de afastamento  temporário por motivo de doença, por período  igua ou inferior a "
                       "15 dias, informado pela movimentação P3."),
        QStringLiteral("Z19 Retorno  do  afastamento  por  suspensão  do  contrato  de  trabalho  prevista  no art. "
                       "476-A da CLT, informado pela movimentação X3."),
    };
    return lines;
}

void fillTipoMov(core::MemTable &tipoMov)
{
    tipoMov.close();
    tipoMov.open();
    for (const QString &line : movementKindLines()) {
        tipoMov.insert();
        tipoMov.setValue(QStringLiteral("CodMotivos"), line.left(3));
        tipoMov.setValue(QStringLiteral("DescMotivo"), line.mid(4, 200));
        tipoMov.post();
    }
}

namespace {

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

}  // namespace

QString movementKindCode(const core::MemTable &tipoMov, const QString &typed)
{
    const QString wanted = withoutTrailingBlanks(typed);
    if (wanted.isEmpty())
        return typed;
    for (int row = 0; row < tipoMov.rowCount(); ++row) {
        const QString code = tipoMov.valueAt(row, QStringLiteral("CodMotivos")).toString();
        if (withoutTrailingBlanks(code) == wanted)
            return code;
    }
    return typed;
}

CaseTables::CaseTables()
    : JVFerias(QStringLiteral("JVFerias"), feriasFields()),
      Jv13SalariosPagos(QStringLiteral("Jv13SalariosPagos"), decimosTerceirosFields()),
      JvMovTrabalhador(QStringLiteral("JvMovTrabalhador"), movTrabalhadorFields()),
      JvTipoMov(QStringLiteral("JvTipoMov"), tipoMovFields()),
      JvDadosFinaceiros(QStringLiteral("JvDadosFinaceiros"), dadosFinanceirosFields()),
      JvOutrosDescontos(QStringLiteral("JvOutrosDescontos"), outrosDescontosFields()),
      JvCodigosRubricasExt(QStringLiteral("JvCodigosRubricasExt"), codigosRubricasExtFields())
{
    for (core::MemTable *table : {&JVFerias, &Jv13SalariosPagos, &JvMovTrabalhador, &JvDadosFinaceiros,
                                  &JvOutrosDescontos, &JvCodigosRubricasExt})
        table->open();
    fillTipoMov(JvTipoMov);

    JvMovTrabalhador.setBeforePost([this](core::MemTable &mov) {
        // What the kind list shows for the stored code: exact match, as the
        // list compares its key.
        const QString code = mov.text(QStringLiteral("Motivo"));
        QString shown;
        for (int row = 0; row < JvTipoMov.rowCount(); ++row) {
            if (!code.isEmpty() && JvTipoMov.valueAt(row, QStringLiteral("CodMotivos")).toString() == code) {
                shown = JvTipoMov.valueAt(row, QStringLiteral("DescMotivo")).toString();
                break;
            }
        }
        mov.setValue(QStringLiteral("DescMotivo"), shown);
    });
}

void CaseTables::closeOnBack()
{
    JVFerias.close();
    Jv13SalariosPagos.close();
    JvMovTrabalhador.close();
    JvDadosFinaceiros.close();
}

}  // namespace termination
