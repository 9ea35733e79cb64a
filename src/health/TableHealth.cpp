#include "TableHealth.h"

#include "core/Outcome.h"
#include "payroll/Database.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "payroll/TableState.h"

#include <QDateTime>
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

QString ageText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    if (seconds < 120)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 2 * 3600)
        return QStringLiteral("%1 min").arg(seconds / 60);
    if (seconds < 2 * 86400)
        return QStringLiteral("%1 h").arg(seconds / 3600);
    return QStringLiteral("%1 dias").arg(seconds / 86400);
}

qint64 ageOf(const QString &path)
{
    return std::max<qint64>(0, QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime()));
}

QString fileOf(const QString &folder, const QString &name)
{
    const core::Outcome<QString> file = core::guarded([&] { return payroll::Database::at(folder)->tableFile(name); });
    return file.refused() ? QString() : file.value();
}

// What crashed or running writers leave beside a table: lock files (the
// payroll's and Quiravo's own, with their age) and the copies of a write
// that did not finish, which the next write of the table removes.
void checkLeftovers(const QString &name, const QString &path, QVector<Finding> &findings)
{
    const QString lock = payroll::paradoxLockFile(path);
    if (!lock.isEmpty())
        findings.append({Severity::Warning, name, QString(),
                         QStringLiteral("o arquivo de bloqueio %1 (de %2) está ao lado da tabela: a folha a tem aberta "
                                        "(ou deixou o bloqueio ao cair); o Quiravo não grava nela enquanto ele existir")
                             .arg(QFileInfo(lock).fileName(), ageText(ageOf(lock)))});
    const payroll::OwnLockFile own = payroll::ownLockFile(path);
    if (!own.path.isEmpty()) {
        const QString file = QFileInfo(own.path).fileName();
        QString state;
        if (!own.readable)
            state = own.stale ? QStringLiteral("vazio ou ilegível, de um processo que caiu: a próxima gravação o "
                                               "desconsidera")
                              : QStringLiteral("vazio ou ilegível, ainda sendo criado");
        else if (own.stale)
            state = QStringLiteral("do processo %1 em %2, que já terminou ou não o renovou: a próxima gravação o "
                                   "desconsidera")
                        .arg(own.processId)
                        .arg(own.host);
        else
            state = QStringLiteral("do processo %1 em %2, que está gravando a tabela").arg(own.processId).arg(own.host);
        findings.append({own.stale ? Severity::Warning : Severity::Info, name, file,
                         QStringLiteral("arquivo de bloqueio do Quiravo de %1, %2").arg(ageText(own.ageMs), state)});
    }
    for (const QString &leftover : payroll::switchLeftovers(path))
        findings.append({Severity::Warning, name, QFileInfo(leftover).fileName(),
                         QStringLiteral("arquivo deixado por uma gravação interrompida (de %1); a próxima gravação da "
                                        "tabela pelo Quiravo o apaga")
                             .arg(ageText(ageOf(leftover)))});
}

}  // namespace

QVector<Finding> checkTables(const QString &companyFolder)
{
    QVector<Finding> findings;
    for (const TableUse &use : kTables) {
        const QString name = QString::fromLatin1(use.name);
        // Read from its header and chain of blocks, as the jobs read it;
        // its rows are not decoded.
        const core::Outcome<payroll::TableInspection> inspected = core::guarded(
            [&] { return payroll::inspectTable(companyFolder, name); });
        if (inspected.refused()) {
            findings.append({use.required ? Severity::Error : Severity::Warning, name, QString(), inspected.refusal()});
            if (const QString path = fileOf(companyFolder, name); !path.isEmpty())
                checkLeftovers(name, path, findings);
            continue;
        }
        const payroll::TableInspection &table = inspected.value();
        const QString &path = table.path;
        checkLeftovers(name, path, findings);
        if (!table.indexProblem.isEmpty())
            findings.append({Severity::Error, name, QString(),
                             QStringLiteral("o índice primário não confere com os dados (%1): reconstrua-o na folha")
                                 .arg(table.indexProblem)});
        checkSecondaryIndexes(name, path, table.fields, use.written, findings);
    }
    return findings;
}

}  // namespace health
