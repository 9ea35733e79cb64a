#include "DemoBase.h"

#include "FixtureBase.h"

#include "core/DateText.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace demo {

namespace {

[[noreturn]] void invalid(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

QVector<NamedRow> seedRows(const QString &folder, const QString &file)
{
    const QString path = QDir(folder).filePath(file);
    return QFile::exists(path) ? readSeedFile(path) : QVector<NamedRow>{};
}

// The shipped official codes carry no flags for non-official items.
QVector<NamedRow> officialCodes(const QString &referenceFolder)
{
    QVector<NamedRow> rows = readSeedFile(QDir(referenceFolder).filePath("TabRubricas.tsv"));
    for (NamedRow &row : rows)
        for (const char *flag : {"NaoOfic_IncFGTS", "NaoOfic_IncINSS", "NaoOfic_IncIRRF", "NaoOfic_IntFERIAS",
                                 "NaoOfic_Int13", "NaoOfic_IntAVISOPREV"})
            if (!row.contains(flag))
                row.insert(flag, "0");
    return rows;
}

int monthIndex(const QString &text, const QString &where)
{
    const QStringList parts = text.split('/');
    bool monthOk = false, yearOk = false;
    const int month = parts.value(0).toInt(&monthOk);
    const int year = parts.value(1).toInt(&yearOk);
    if (parts.size() != 2 || !monthOk || !yearOk || month < 1 || month > 12)
        invalid(QString("%1: mês/ano inválido \"%2\"").arg(where, text));
    return year * 12 + month - 1;
}

// One entry per month from DE to ATE for each line of the monthly seed.
QVector<NamedRow> expandMonthly(const QVector<NamedRow> &lines)
{
    QVector<NamedRow> rows;
    for (const NamedRow &line : lines) {
        const int from = monthIndex(line.value("DE").toString(), line.value("CODFUN").toString());
        const int to = monthIndex(line.value("ATE").toString(), line.value("CODFUN").toString());
        for (int m = from; m <= to; ++m) {
            NamedRow row;
            row.insert("OCORRANO", QString::number(m / 12));
            row.insert("OCORRMES", QString::number(m % 12 + 1).rightJustified(2, '0'));
            for (const char *field : {"CODFUN", "TIPOFOLHA", "HCODIGO", "REFER", "VALOR"})
                row.insert(field, line.value(field));
            rows.append(row);
        }
    }
    return rows;
}

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        invalid(QString("não foi possível criar a pasta %1").arg(path));
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        invalid(QString("não foi possível copiar %1 para %2").arg(from, to));
}

void removeTableIfPresent(const QString &dbPath)
{
    if (QFile::exists(dbPath))
        payroll::dropTable(dbPath);
}

}  // namespace

void writeCompany(const QString &seedFolder, const QString &referenceFolder, const QString &companyFolder)
{
    makeFolder(companyFolder);
    for (const QString &table :
         QStringList{"CADFUN", "CADFUN_2", "FILIAL", "SINDICAT", "TOMADOR", "FIXAOCOR", "HISTFP", "RESPONSA"})
        writeTable(companyFolder, table, seedRows(seedFolder, table + ".tsv"));
    QVector<NamedRow> entries = seedRows(seedFolder, "OCORRENC.tsv");
    entries += expandMonthly(seedRows(seedFolder, "OCORRENC-mensal.tsv"));
    writeTable(companyFolder, "OCORRENC", entries);
    writeTable(companyFolder, "TabRubricas", officialCodes(referenceFolder) + seedRows(seedFolder, "TabRubricas.tsv"));
    writeTable(companyFolder, "TabRubricaTRCT", readSeedFile(QDir(referenceFolder).filePath("TabRubricaTRCT.tsv")));
    // As on a real base, the payroll's name indexes sit beside these tables.
    payroll::createSecondaryIndex(QDir(companyFolder).filePath("CADFUN.DB"), "NOME");
    payroll::createSecondaryIndex(QDir(companyFolder).filePath("HISTFP.DB"), "HNOME");
}

void writeDemoInstall(const QString &dataRoot, const QString &outDir)
{
    const QDir data(dataRoot);
    const QString reference = data.filePath("reference");
    const QString seeds = data.filePath("demo");
    const QDir out(outDir);
    makeFolder(outDir);

    // Reference tables shipped beside the executables.
    removeTableIfPresent(out.filePath("TabRubricas.DB"));
    removeTableIfPresent(out.filePath("TabRubricaTRCT.DB"));
    writeTable(outDir, "TabRubricas", officialCodes(reference));
    writeTable(outDir, "TabRubricaTRCT", readSeedFile(QDir(reference).filePath("TabRubricaTRCT.tsv")));

    // The demo drive C:, built aside and put in place of the old one.
    const QString fresh = out.filePath("demo.new");
    QDir(fresh).removeRecursively();
    const QDir drive(QDir(fresh).filePath("C"));
    const QString register_ = drive.filePath("Arquivos de Programas/Lumera");
    makeFolder(register_);
    writeTable(register_, "empresaFolha", readSeedFile(QDir(seeds).filePath("empresaFolha.tsv")));
    for (const QString &company : QStringList{"EMP01", "EMP02"})
        writeCompany(QDir(seeds).filePath(company), reference, drive.filePath("LUMERA/" + company));
    const QString alias = drive.filePath("LUMERA/FOLHA");
    makeFolder(alias);
    const QDir emp01(drive.filePath("LUMERA/EMP01"));
    copyFile(emp01.filePath("CADFUN_2.DB"), QDir(alias).filePath("CADFUN_2.DB"));
    copyFile(emp01.filePath("CADFUN_2.PX"), QDir(alias).filePath("CADFUN_2.PX"));

    const QString target = out.filePath("demo");
    QDir(target).removeRecursively();
    if (!QDir().rename(fresh, target))
        invalid(QString("não foi possível colocar a base de demonstração em %1").arg(target));

    // Written as text: the Windows path keeps its single backslashes, as the
    // settings reader of the program expects them.
    const QString iniPath = out.filePath("quiravo.ini");
    QFile ini(iniPath);
    const QByteArray text = "[Folha]\n"
                            "PATH=C:\\LUMERA\\FOLHA\n"
                            "\n"
                            "[Drives]\n"
                            "C=demo/C\n"
                            "\n"
                            "[Ajuda]\n"
                            "Host=https://ajuda.lumera.example.com.br\n";
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size())
        invalid(QString("não foi possível gravar %1").arg(iniPath));
}

}  // namespace demo
