#include "CaseQueries.h"

#include "payroll/Dataset.h"

namespace termination {

namespace {

// The entry queries of the holiday and 13th-salary fills.
const QStringList &groupEntryLines()
{
    static const QStringList lines = {
        QStringLiteral(" SELECT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES, Ocorrenc.TIPOFOLHA, Ocorrenc.HCODIGO, "
                       "Ocorrenc.CODFUN,Ocorrenc.REFER, Ocorrenc.VALOR, Ocorrenc.CENTCUSTO, Ocorrenc.FLAG, "),
        QStringLiteral(" Ocorrenc.DT_INIFERI, Ocorrenc.DT_FINFERI, Ocorrenc.DT_IGOZFER, Ocorrenc.DT_FGOZFER, "
                       "Ocorrenc.DT_IABOFER, Ocorrenc.DT_FABOFER, Fixaocor.FCODIGO, Fixaocor.FDESCRICAO, "
                       "Fixaocor.FHISTORICO "),
        QStringLiteral(" FROM Ocorrenc "),
        QStringLiteral("    INNER JOIN Fixaocor "),
        QStringLiteral("    ON  (Fixaocor.FHISTORICO = Ocorrenc.HCODIGO) "),
    };
    return lines;
}

// The entries joined to the pay items and their Homolognet codes.
const QStringList &payItemJoinLines()
{
    static const QStringList lines = {
        QStringLiteral(" FROM Ocorrenc"),
        QStringLiteral("   INNER JOIN Histfp"),
        QStringLiteral("    ON  (Histfp.HCODIGO = Ocorrenc.HCODIGO)"),
        QStringLiteral("    INNER JOIN Tabrubricas"),
        QStringLiteral("    ON  (Tabrubricas.Codigo = Histfp.HOMOLOGNET)"),
    };
    return lines;
}

// The entry queries joined to the pay items, with every column the case reads.
const QStringList &payItemEntryLines()
{
    static const QStringList lines = QStringList{
        QStringLiteral(" SELECT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES, Ocorrenc.TIPOFOLHA, Ocorrenc.HCODIGO, "
                       "Ocorrenc.CODFUN, Ocorrenc.REFER, Ocorrenc.VALOR, Histfp.HNOME,"),
        QStringLiteral(" Histfp.HOMOLOGNET, Tabrubricas.Valor Rubrica_Valor, Tabrubricas.\"Desc\" Rubrica_Desc, "
                       "Tabrubricas.Quantidade Rubrica_Qtd, Tabrubricas.VlrBaseCalc "),
        QStringLiteral(" Rubrica_VlrBaseCalc, Tabrubricas.Oficial Rubrica_Oficial, Tabrubricas.Desconto "
                       "Rubrica_Desconto, Tabrubricas.Percentual Rubrica_Percentual, "),
        QStringLiteral(" Tabrubricas.NaoOfic_IncIRRF, Tabrubricas.NaoOfic_IncINSS, Tabrubricas.NaoOfic_IncFGTS, "
                       "Tabrubricas.NaoOfic_IntAVISOPREV, Tabrubricas.NaoOfic_Int13, Tabrubricas.NaoOfic_IntFERIAS "),
    } + payItemJoinLines();
    return lines;
}

// The months those entries fall in, each once: the months' list reads
// nothing else, and an employee has some thousand entries.
const QStringList &payItemMonthLines()
{
    static const QStringList lines
        = QStringList{QStringLiteral(" SELECT DISTINCT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES ")} + payItemJoinLines();
    return lines;
}

const QString kGroupOrder = QStringLiteral(" ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES ");
const QString kPayItemOrder = QStringLiteral(" ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES");

const QString kWhere = QStringLiteral(" WHERE   (");
const QString kAnd = QStringLiteral("    AND  (");

// One condition line: prefix, the bound value, suffix.
struct Condition {
    QString column;  // "Ocorrenc.CODFUN = "
    QString value;
    QString suffix;  // ")" or ") "
};

SqlText build(const QStringList &common, const QVector<Condition> &conditions, const QString &order)
{
    SqlText sql{common, {}};
    bool firstCondition = true;
    for (const Condition &c : conditions) {
        sql.lines << (firstCondition ? kWhere : kAnd) + c.column + QLatin1Char('?') + c.suffix;
        sql.params << c.value;
        firstCondition = false;
    }
    sql.lines << order;
    return sql;
}

}  // namespace

QString yearOf(const QString &dateText)
{
    return dateText.mid(6, 4);
}

QString monthOf(const QString &dateText)
{
    return dateText.mid(3, 2);
}

int dayOf(const QString &dateText)
{
    return dateText.left(2).toInt();
}

SqlText feriasSql(const QString &employeeCode)
{
    return build(groupEntryLines(),
                 {{QStringLiteral("Ocorrenc.TIPOFOLHA = "), QStringLiteral("I"), QStringLiteral(") ")},
                  {QStringLiteral("Ocorrenc.CODFUN = "), employeeCode, QStringLiteral(") ")},
                  {QStringLiteral("Fixaocor.FCODIGO = "), QStringLiteral("026"), QStringLiteral(") ")}},
                 kGroupOrder);
}

SqlText decimosTerceirosSql(const QString &employeeCode, const QString &year)
{
    SqlText sql = build(groupEntryLines(),
                        {{QStringLiteral("Ocorrenc.TIPOFOLHA = "), QStringLiteral("D"), QStringLiteral(") ")},
                         {QStringLiteral("Ocorrenc.CODFUN = "), employeeCode, QStringLiteral(") ")},
                         {QStringLiteral("Fixaocor.FCODIGO = "), QStringLiteral("026"), QStringLiteral(") ")}},
                        kGroupOrder);
    // The only condition that is not an equality.
    sql.lines.insert(sql.lines.size() - 1, kAnd + QStringLiteral("Ocorrenc.OCORRANO <> ?) "));
    sql.params << year;
    return sql;
}

SqlText monthsSql(const QString &employeeCode)
{
    return build(payItemMonthLines(),
                 {{QStringLiteral("Ocorrenc.CODFUN = "), employeeCode, QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.TIPOFOLHA = "), QStringLiteral("F"), QStringLiteral(") ")},
                  {QStringLiteral("Tabrubricas.Desconto = "), QStringLiteral("N"), QStringLiteral(")")},
                  {QStringLiteral("Tabrubricas.Oficial = "), QStringLiteral("S"), QStringLiteral(")")}},
                 kPayItemOrder);
}

SqlText officialPayItemsSql()
{
    return {{QStringLiteral(" SELECT Histfp.HCODIGO FROM Histfp"), QStringLiteral("    INNER JOIN Tabrubricas"),
             QStringLiteral("    ON  (Tabrubricas.Codigo = Histfp.HOMOLOGNET)"),
             QStringLiteral(" WHERE   (Tabrubricas.Desconto = ?)"),
             QStringLiteral("    AND  (Tabrubricas.Oficial = ?)")},
            {QStringLiteral("N"), QStringLiteral("S")}};
}

SqlText outrosDescontosSql(const QString &employeeCode, const QString &year, const QString &month)
{
    return build(payItemEntryLines(),
                 {{QStringLiteral("Ocorrenc.OCORRANO = "), year, QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.OCORRMES = "), month, QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.CODFUN = "), employeeCode, QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.TIPOFOLHA = "), QStringLiteral("F"), QStringLiteral(") ")},
                  {QStringLiteral("Tabrubricas.Desconto = "), QStringLiteral("S"), QStringLiteral(")")},
                  {QStringLiteral("Tabrubricas.Oficial = "), QStringLiteral("N"), QStringLiteral(")")}},
                 kPayItemOrder);
}

SqlText monthEntriesSql(const QString &employeeCode, const QString &mesAno)
{
    return build(payItemEntryLines(),
                 {{QStringLiteral("Ocorrenc.OCORRANO = "), mesAno.mid(2, 4), QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.OCORRMES = "), mesAno.left(2), QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.CODFUN = "), employeeCode, QStringLiteral(")")},
                  {QStringLiteral("Ocorrenc.TIPOFOLHA = "), QStringLiteral("F"), QStringLiteral(") ")},
                  {QStringLiteral("Tabrubricas.Desconto = "), QStringLiteral("N"), QStringLiteral(")")}},
                 kPayItemOrder);
}

void openMonthEntries(payroll::Query &QDadosSalarios, const QString &companyFolder, const QString &employeeCode,
                      const QString &mesAno)
{
    const SqlText sql = monthEntriesSql(employeeCode, mesAno);
    QDadosSalarios.close();
    QDadosSalarios.setFolder(companyFolder);
    QDadosSalarios.setSql(sql.lines);
    QDadosSalarios.setParams(sql.params);
    QDadosSalarios.open();
}

}  // namespace termination
