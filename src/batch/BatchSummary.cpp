#include "BatchSummary.h"

namespace batch {

namespace {

QString cell(QString text)
{
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString line(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &c : cells)
        quoted << cell(c);
    return quoted.join(QLatin1Char(';')) + QLatin1String("\r\n");
}

}  // namespace

QByteArray batchSummaryText(const QVector<BatchRow> &rows, bool esocial)
{
    QStringList header{"CODFUN",
                       "NOME",
                       "DATA_AFASTAMENTO",
                       "CAUSA",
                       "PENDENCIAS",
                       "DESCRICAO_PENDENCIAS",
                       "ARQUIVOS",
                       "LIQUIDO_TRCT",
                       "TRCT_LINHAS_DO_OPERADOR",
                       "TRCT_LANCAMENTOS_SEM_LINHA"};
    if (esocial)
        header << QStringLiteral("ESOCIAL_S2299");
    QString text = line(header);
    for (const BatchRow &row : rows) {
        QStringList cells{row.employeeCode,
                          row.name,
                          row.terminationDate,
                          row.causeCode,
                          QString::number(row.findings.size()),
                          row.findings.join(QLatin1String(" | ")),
                          row.files.join(QLatin1String(" | ")),
                          row.netAmount,
                          row.leftToOperator.join(QLatin1String(" | ")),
                          row.unrelated.join(QLatin1String(" | "))};
        if (esocial)
            cells << row.esocial;
        text += line(cells);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace batch
