#include "payroll/PayrollSchema.h"

#include <QDir>
#include <QFileInfo>

namespace payroll {

namespace {

FieldInfo text(const char *name, int size)
{
    return {name, FieldKind::Alpha, size};
}
FieldInfo number(const char *name)
{
    return {name, FieldKind::Number, 0};
}
FieldInfo smallint(const char *name)
{
    return {name, FieldKind::Short, 0};
}
FieldInfo date(const char *name)
{
    return {name, FieldKind::Date, 0};
}

}  // namespace

std::optional<TableSchema> payrollSchema(const QString &table)
{
    QString name = table.trimmed().toUpper();
    if (name.endsWith(QLatin1String(".DB")))
        name.chop(3);
    if (name == "EMPRESAFOLHA")
        return TableSchema{"empresaFolha.DB", {{smallint("Codigo"), text("Nome", 30), text("Diretorio", 30)}, 1}};
    if (name == "CADFUN")
        return TableSchema{"CADFUN.DB",
                           {{text("CODFUN", 6),  text("NOME", 40),      text("ENDERECO", 40),  text("CIDADE", 20),
                             text("BAIRRO", 25), text("UF", 2),         text("CEP", 8),        number("NR_PIS"),
                             number("NR_CPF"),   number("VLR_SALAR"),   smallint("SAL_FAM"),   smallint("INSALUBRE"),
                             date("DT_NASC"),    date("DT_ADMIS"),      date("DT_AFAST"),      number("NR_CART"),
                             number("SERIE"),    text("SIGLA", 2),      number("HR_SEMAN"),    smallint("DEPENDEN"),
                             number("CBO"),      text("SEXO", 1),       text("NOMEMAE", 35),   date("DT_INIFERI"),
                             date("DT_FINFERI"), text("FLAG_FERVC", 1), text("FLAG_FERPR", 1), smallint("TIPO_PAG"),
                             text("RG", 15),     text("Cod_sind", 4),   text("COD_TOMAD", 3),  text("CAUS_RESC", 3),
                             text("Vinculo", 1)},
                            1}};
    if (name == "CADFUN_2")
        return TableSchema{"CADFUN_2.DB", {{text("CODFUN", 6), date("DataAvisoPrevio"), text("OBSERVACAO", 40)}, 1}};
    if (name == "FILIAL")
        return TableSchema{"FILIAL.DB",
                           {{text("CODIGO", 3), text("CGC", 14), text("NOME", 40), text("FIL_CEP", 8),
                             text("FIL_ENDERE", 40), number("FIL_NUMERO"), text("FIL_BAIRRO", 17),
                             text("FIL_CIDADE", 20), text("FIL_ESTADO", 2), number("COD_CNAE")},
                            1}};
    if (name == "SINDICAT")
        return TableSchema{
            "SINDICAT.DB",
            {{text("COD_SIND", 3), text("NOME_SIND", 60), text("CNPJ", 14), text("CodigoSindical", 20)}, 1}};
    if (name == "TOMADOR")
        return TableSchema{"TOMADOR.DB",
                           {{text("COD_TOMAD", 3), text("NOME", 40), text("ENDERECO", 50), text("CGC", 14)}, 1}};
    if (name == "OCORRENC")
        return TableSchema{
            "OCORRENC.DB",
            {{text("OCORRANO", 4), text("OCORRMES", 2), text("TIPOFOLHA", 1), text("HCODIGO", 3), text("CODFUN", 6),
              number("REFER"), number("VALOR"), text("CENTCUSTO", 10), text("FLAG", 1), date("DT_INIFERI"),
              date("DT_FINFERI"), date("DT_IGOZFER"), date("DT_FGOZFER"), date("DT_IABOFER"), date("DT_FABOFER")},
             5}};
    if (name == "FIXAOCOR")
        return TableSchema{"FIXAOCOR.DB", {{text("FCODIGO", 3), text("FDESCRICAO", 40), text("FHISTORICO", 3)}, 3}};
    if (name == "HISTFP")
        return TableSchema{"HISTFP.DB",
                           {{text("HCODIGO", 3), text("HNOME", 30), text("HOMOLOGNET", 3), text("COD_TRCT01", 5),
                             smallint("HFLAGIRRF"), smallint("HPRODESC")},
                            1}};
    if (name == "RESPONSA")
        return TableSchema{
            "RESPONSA.DB",
            {{text("Nome", 40), text("CPF", 11), text("DDDFone", 4), text("Fone", 10), text("E_Mail", 40)}, 1}};
    if (name == "TABRUBRICAS")
        return TableSchema{"TabRubricas.DB",
                           {{text("Codigo", 3), text("Desc", 100), text("Valor", 1), text("Quantidade", 1),
                             text("Percentual", 1), text("VlrBaseCalc", 1), text("Oficial", 1), text("Desconto", 1),
                             text("NaoOfic_IncFGTS", 1), text("NaoOfic_IncINSS", 1), text("NaoOfic_IncIRRF", 1),
                             text("NaoOfic_IntFERIAS", 1), text("NaoOfic_Int13", 1), text("NaoOfic_IntAVISOPREV", 1)},
                            1}};
    if (name == "TABRUBRICATRCT")
        return TableSchema{"TabRubricaTRCT.DB", {{text("TRCT", 20), text("Descricao", 100), text("Desconto", 1)}, 1}};
    return std::nullopt;
}

QStringList companyTables()
{
    return {"CADFUN",   "CADFUN_2", "FILIAL",   "SINDICAT",    "TOMADOR",       "OCORRENC",
            "FIXAOCOR", "HISTFP",   "RESPONSA", "TABRUBRICAS", "TABRUBRICATRCT"};
}

namespace {

enum class TypeClass { Text, Number, Date, Other };

TypeClass classOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Alpha: return TypeClass::Text;
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::Number:
    case FieldKind::Currency:
    case FieldKind::AutoInc:
    case FieldKind::Bcd: return TypeClass::Number;
    case FieldKind::Date:
    case FieldKind::Timestamp: return TypeClass::Date;
    case FieldKind::Logical:
    case FieldKind::Memo:
    case FieldKind::Time:
    case FieldKind::Blob: break;
    }
    return TypeClass::Other;
}

QString expectedText(TypeClass type)
{
    switch (type) {
    case TypeClass::Text: return QStringLiteral("texto");
    case TypeClass::Number: return QStringLiteral("número");
    case TypeClass::Date: return QStringLiteral("data");
    case TypeClass::Other: break;
    }
    return QString();
}

}  // namespace

QString fieldKindText(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Alpha: return QStringLiteral("texto");
    case FieldKind::Short: return QStringLiteral("número inteiro curto");
    case FieldKind::Long: return QStringLiteral("número inteiro longo");
    case FieldKind::Number: return QStringLiteral("número");
    case FieldKind::Currency: return QStringLiteral("moeda");
    case FieldKind::Date: return QStringLiteral("data");
    case FieldKind::Logical: return QStringLiteral("lógico");
    case FieldKind::Memo: return QStringLiteral("memorando");
    case FieldKind::AutoInc: return QStringLiteral("autoincremento");
    case FieldKind::Timestamp: return QStringLiteral("data e hora");
    case FieldKind::Time: return QStringLiteral("hora");
    case FieldKind::Bcd: return QStringLiteral("número BCD");
    case FieldKind::Blob: break;
    }
    return QStringLiteral("binário (bytes)");
}

QString fieldTypeProblem(const QString &dbPath, const FieldList &fields)
{
    const QFileInfo info(dbPath);
    const std::optional<TableSchema> schema = payrollSchema(info.completeBaseName());
    if (!schema)
        return QString();
    for (const FieldInfo &expected : schema->definition.fields) {
        for (const FieldInfo &found : fields) {
            if (found.name.compare(expected.name, Qt::CaseInsensitive) != 0)
                continue;
            if (classOf(found.kind) == classOf(expected.kind))
                break;
            return QStringLiteral("A tabela %1 na pasta %2 não pode ser usada: o campo %3 deveria ser %4, mas é %5. "
                                  "Corrija a estrutura da tabela na folha; nada foi lido dela.")
                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), found.name,
                     expectedText(classOf(expected.kind)), fieldKindText(found.kind));
        }
    }
    return QString();
}

}  // namespace payroll
