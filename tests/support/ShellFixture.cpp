#include "support/ShellFixture.h"

#include "support/PayrollTables.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using fixture::Keyed;
using payroll::Row;

namespace {

demo::NamedRow employee(const char *codfun, const QVariant &nome, double cpf, QDate admission = {}, QDate leave = {})
{
    return {{"CODFUN", QString::fromLatin1(codfun)},
            {"NOME", nome},
            {"ENDERECO", QStringLiteral("RUA DAS FLORES, 10")},
            {"CIDADE", QStringLiteral("SÃO PAULO")},
            {"BAIRRO", QStringLiteral("CENTRO")},
            {"UF", QStringLiteral("SP")},
            {"CEP", QStringLiteral("01001000")},
            {"NR_CPF", cpf},
            {"SEXO", QStringLiteral("M")},
            {"DT_ADMIS", admission.isValid() ? QVariant(admission) : QVariant()},
            {"DT_AFAST", leave.isValid() ? QVariant(leave) : QVariant()}};
}

Row branch(const char *codigo, const char *cgc, const char *nome)
{
    return {QString::fromLatin1(codigo),   QString::fromLatin1(cgc),
            QString::fromLatin1(nome),     QStringLiteral("01001000"),
            QStringLiteral("AV PAULISTA"), 1000.0,
            QStringLiteral("BELA VISTA"),  QStringLiteral("SÃO PAULO"),
            QStringLiteral("SP"),          6201501.0};
}

// The tables are keyed, as the payroll keeps them; the folder is made first.
void writeRows(const QString &dbPath, const QString &table, const QVector<Row> &rows)
{
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    fixture::writePayrollRows(dbPath, table, rows, Keyed::Yes);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write fixture file");
}

}  // namespace

ShellFixture::ShellFixture()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir root(m_dir.path());
    writeFile(iniFile(), "[Folha]\r\nPATH=C:\\LUMERA\\FOLHA\r\n[Drives]\r\nC=C\r\n[Ajuda]\r\nHost=ajuda.example\r\n");
    root.mkpath(QStringLiteral("C/lumera/folha"));
    root.mkpath(QStringLiteral("prog"));

    writeRows(root.filePath(QStringLiteral("C/Arquivos de Programas/Lumera/empresaFolha.DB")), "EMPRESAFOLHA",
              {{1, QStringLiteral("EMPRESA A"), QStringLiteral("LUMERA\\EMPA")},
               {2, QStringLiteral("EMPRESA B"), QStringLiteral("\\EMPB")},
               {3, QStringLiteral("EMPRESA C"), QStringLiteral("LUMERA\\EMP09")}});

    writeRows(folderA() + "/FILIAL.DB", "FILIAL",
              {branch("001", "11111111000111", "MATRIZ"), branch("002", "22222222000122", "FILIAL CENTRO"),
               branch("003", "33333333000133", "FILIAL CENTRO")});
    fixture::writePayrollTable(
        folderA() + "/CADFUN.DB", "CADFUN",
        {employee("010036", QStringLiteral("JOSÉ D'ÁVILA"), 30000000000.0, QDate(2015, 2, 1), QDate(2024, 3, 31)),
         employee("010037", QStringLiteral("MARIA SILVA"), 10000000000.0, QDate(2019, 7, 15)),
         employee("010038", QStringLiteral("ANA SILVIA"), 20000000000.0, QDate(2020, 1, 2)),
         employee("010039", QVariant(), 5.0), employee("010040", QStringLiteral("CARLOS 100% SANTOS"), 40000000000.0)},
        Keyed::Yes);

    writeRows(folderB() + "/Filial.db", "FILIAL",
              {branch("001", "44444444000144", "LOJA NORTE"), branch("002", "55555555000155", "LOJA SUL")});
    fixture::writePayrollTable(folderB() + "/Cadfun.db", "CADFUN",
                               {employee("000001", QStringLiteral("BRUNO BARROS"), 1.0)}, Keyed::Yes);

    writeFile(programFolder() + "/TabRubricas.DB", "shipped TabRubricas data");
    writeFile(programFolder() + "/TabRubricas.px", "shipped TabRubricas index");
    writeFile(programFolder() + "/TabRubricaTRCT.DB", "shipped TabRubricaTRCT data");
    writeFile(programFolder() + "/TabRubricaTRCT.px", "shipped TabRubricaTRCT index");
}
