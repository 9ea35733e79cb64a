#include "ShellFixture.h"

#include "payroll/ParadoxFile.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <stdexcept>

using payroll::FieldInfo;
using payroll::FieldKind;
using payroll::Row;

namespace {

FieldInfo alpha(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldKind::Alpha, size};
}
FieldInfo number(const char *name)
{
    return {QString::fromLatin1(name), FieldKind::Number, 8};
}
FieldInfo date(const char *name)
{
    return {QString::fromLatin1(name), FieldKind::Date, 4};
}

const payroll::FieldList &cadfunFields()
{
    static const payroll::FieldList fields = {
        alpha("CODFUN", 6), alpha("NOME", 40), alpha("ENDERECO", 40), alpha("CIDADE", 20), alpha("BAIRRO", 25),
        alpha("UF", 2),     alpha("CEP", 8),   number("NR_CPF"),      alpha("SEXO", 1),    date("DT_ADMIS"),
        date("DT_AFAST"),
    };
    return fields;
}

const payroll::FieldList &filialFields()
{
    static const payroll::FieldList fields = {
        alpha("CODIGO", 3),     alpha("CGC", 14),        alpha("NOME", 40),     alpha("FIL_CEP", 8),
        alpha("FIL_ENDERE", 40), number("FIL_NUMERO"),   alpha("FIL_BAIRRO", 17), alpha("FIL_CIDADE", 20),
        alpha("FIL_ESTADO", 2), number("COD_CNAE"),
    };
    return fields;
}

Row employee(const char *codfun, const QVariant &nome, double cpf, QDate admission = {}, QDate leave = {})
{
    return {QString::fromLatin1(codfun),
            nome,
            QStringLiteral("RUA DAS FLORES, 10"),
            QStringLiteral("SÃO PAULO"),
            QStringLiteral("CENTRO"),
            QStringLiteral("SP"),
            QStringLiteral("01001000"),
            cpf,
            QStringLiteral("M"),
            admission.isValid() ? QVariant(admission) : QVariant(),
            leave.isValid() ? QVariant(leave) : QVariant()};
}

Row branch(const char *codigo, const char *cgc, const char *nome)
{
    return {QString::fromLatin1(codigo), QString::fromLatin1(cgc), QString::fromLatin1(nome),
            QStringLiteral("01001000"),
            QStringLiteral("AV PAULISTA"), 1000.0, QStringLiteral("BELA VISTA"), QStringLiteral("SÃO PAULO"),
            QStringLiteral("SP"), 6201501.0};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write fixture file");
}

}  // namespace

void writeTable(const QString &dbPath, const payroll::FieldList &fields, int keyFields, const QVector<Row> &rows)
{
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    payroll::createTable(dbPath, payroll::TableDefinition{fields, keyFields}, rows);
}

ShellFixture::ShellFixture()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    QDir root(m_dir.path());
    writeFile(iniFile(), "[Folha]\r\nPATH=C:\\LUMERA\\FOLHA\r\n[Drives]\r\nC=C\r\n[Ajuda]\r\nHost=ajuda.example\r\n");
    root.mkpath(QStringLiteral("C/lumera/folha"));
    root.mkpath(QStringLiteral("prog"));

    writeTable(root.filePath(QStringLiteral("C/Arquivos de Programas/Lumera/empresaFolha.DB")),
               {{QStringLiteral("Codigo"), FieldKind::Short, 2}, alpha("Nome", 30), alpha("Diretorio", 30)}, 1,
               {{1, QStringLiteral("EMPRESA A"), QStringLiteral("LUMERA\\EMPA")},
                {2, QStringLiteral("EMPRESA B"), QStringLiteral("\\EMPB")},
                {3, QStringLiteral("EMPRESA C"), QStringLiteral("LUMERA\\EMP09")}});

    writeTable(folderA() + "/FILIAL.DB", filialFields(), 1,
               {branch("001", "11111111000111", "MATRIZ"), branch("002", "22222222000122", "FILIAL CENTRO"),
                branch("003", "33333333000133", "FILIAL CENTRO")});
    writeTable(folderA() + "/CADFUN.DB", cadfunFields(), 1,
               {employee("010036", QStringLiteral("JOSÉ D'ÁVILA"), 30000000000.0, QDate(2015, 2, 1),
                         QDate(2024, 3, 31)),
                employee("010037", QStringLiteral("MARIA SILVA"), 10000000000.0, QDate(2019, 7, 15)),
                employee("010038", QStringLiteral("ANA SILVIA"), 20000000000.0, QDate(2020, 1, 2)),
                employee("010039", QVariant(), 5.0),
                employee("010040", QStringLiteral("CARLOS 100% SANTOS"), 40000000000.0)});

    writeTable(folderB() + "/Filial.db", filialFields(), 1,
               {branch("001", "44444444000144", "LOJA NORTE"), branch("002", "55555555000155", "LOJA SUL")});
    writeTable(folderB() + "/Cadfun.db", cadfunFields(), 1, {employee("000001", QStringLiteral("BRUNO BARROS"), 1.0)});

    writeFile(programFolder() + "/TabRubricas.DB", "shipped TabRubricas data");
    writeFile(programFolder() + "/TabRubricas.px", "shipped TabRubricas index");
    writeFile(programFolder() + "/TabRubricaTRCT.DB", "shipped TabRubricaTRCT data");
    writeFile(programFolder() + "/TabRubricaTRCT.px", "shipped TabRubricaTRCT index");
}
