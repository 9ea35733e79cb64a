#include "TableHealth.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"

#include <QDir>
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

// Lock files of the Paradox engine beside the table (CADFUN.LCK, any case).
QStringList lockFilesOf(const QString &dbPath)
{
    const QFileInfo db(dbPath);
    QStringList locks;
    const QStringList entries = db.dir().entryList(QDir::Files);
    for (const QString &entry : entries)
        if (entry.compare(db.completeBaseName() + QStringLiteral(".LCK"), Qt::CaseInsensitive) == 0)
            locks << entry;
    return locks;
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
        for (const QString &lock : lockFilesOf(path))
            findings.append({Severity::Warning, name, QString(),
                             QStringLiteral("o arquivo de bloqueio %1 está ao lado da tabela: a folha a tem aberta (ou "
                                            "deixou o bloqueio ao cair); o Quiravo não grava nela enquanto ele existir")
                                 .arg(lock)});
        if (!use.written)
            continue;
        const QStringList indexes = payroll::secondaryIndexFiles(path);
        if (!indexes.isEmpty())
            findings.append(
                {Severity::Warning, name, QString(),
                 QStringLiteral("há índices secundários ao lado da tabela (%1): gravações que os alterariam "
                                "são recusadas")
                     .arg(indexes.join(QStringLiteral(", ")))});
    }
    return findings;
}

}  // namespace health
