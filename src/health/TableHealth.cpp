#include "TableHealth.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "payroll/ParadoxTable.h"
#include "payroll/SecondaryIndex.h"
#include "payroll/TableLock.h"

#include <QFileInfo>

namespace health {

namespace {

struct TableUse {
    const char *name;
    bool required;  // the jobs stop without it
    bool written;   // the editors write it
};

// CADFUN_2 only gives the notice date, which the loading leaves blank without it.
const TableUse kTables[] = {
    {"CADFUN", true, true},
    {"CADFUN_2", false, false},
    {"FILIAL", true, false},
    {"SINDICAT", true, false},
    {"TOMADOR", true, false},
    {"OCORRENC", true, false},
    {"FIXAOCOR", true, false},
    {"HISTFP", true, true},
    {"RESPONSA", false, false},
    {"TabRubricas.DB", true, true},
    {"TabRubricaTRCT.DB", true, true},
};

// Lists each secondary index with the fields it holds; beside a table the
// editors write, says which writes it refuses.
void checkSecondaryIndexes(const QString &name, const QString &path, const payroll::FieldList &fields, bool written,
                           QVector<Finding> &findings)
{
    const QVector<payroll::SecondaryIndex> indexes = payroll::secondaryIndexes(path, fields);
    for (const payroll::SecondaryIndex &index : indexes) {
        if (!index.problem.isEmpty()) {
            findings.append({written ? Severity::Error : Severity::Warning, name, index.fileName(),
                             QStringLiteral("o índice secundário não pôde ser lido (%1)%2")
                                 .arg(index.problem,
                                      written ? QStringLiteral(": toda gravação na tabela é recusada") : QString())});
            continue;
        }
        findings.append(
            {Severity::Info, name, index.fileName(),
             QStringLiteral("índice secundário com os campos %1").arg(index.fields.join(QStringLiteral(", ")))});
    }
    if (written && !indexes.isEmpty())
        findings.append({Severity::Warning, name, QString(),
                         QStringLiteral("há índices secundários ao lado da tabela: alterar os campos que eles contêm, "
                                        "mudar a chave, incluir ou excluir registros é recusado (faça-o na folha)")});
}

}  // namespace

QVector<Finding> checkTables(const QString &companyFolder)
{
    QVector<Finding> findings;
    for (const TableUse &use : kTables) {
        const QString name = QString::fromLatin1(use.name);
        payroll::Table table(name);
        table.setFolder(companyFolder);
        try {
            table.open();
        } catch (const payroll::DatabaseError &e) {
            findings.append({use.required ? Severity::Error : Severity::Warning, name, QString(), e.message()});
            continue;
        }
        const QString path = table.filePath();
        const QString indexProblem = payroll::primaryIndexProblem(path);
        if (!indexProblem.isEmpty())
            findings.append({Severity::Error, name, QString(),
                             QStringLiteral("o índice primário não confere com os dados (%1): reconstrua-o na folha")
                                 .arg(indexProblem)});
        const QString lock = payroll::paradoxLockFile(path);
        if (!lock.isEmpty())
            findings.append({Severity::Warning, name, QString(),
                             QStringLiteral("o arquivo de bloqueio %1 está ao lado da tabela: a folha a tem aberta (ou "
                                            "deixou o bloqueio ao cair); o Quiravo não grava nela enquanto ele existir")
                                 .arg(QFileInfo(lock).fileName())});
        checkSecondaryIndexes(name, path, table.fields(), use.written, findings);
    }
    return findings;
}

}  // namespace health
