// quiravo-cli lote on the demo base beside the program.

#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliLote : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = QFileInfo(quiravoCliPath()).absolutePath() + "/quiravo.ini";
        if (!QFile::exists(ini))
            GTEST_SKIP() << "no demo install beside quiravo-cli";
        ASSERT_TRUE(dir.isValid());
    }
    // The inputs every case of the demo base lacks.
    CliRun lote(const QString &month, const QStringList &extra = {})
    {
        return runQuiravoCli(QStringList{"lote", "--config", ini, "--company", "1", "--mes", month, "--out", dir.path(),
                                         "--input", "CbxTomador=NÃO", "--input", "i_DTBaseCategoriaProfissional=0501",
                                         "--input", "eQtdDescansoRemMesAfast=4"}
                             + extra);
    }
    QStringList summaryRows() const
    {
        QFile file(dir.filePath("resumo.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // UTF-8 for the spreadsheet
        return QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    }

    QString ini;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CliLote, WritesEachCompleteCaseAndTheSummary)
{
    const CliRun run = lote("03/2023");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();  // 010016 lacks its notice date
    EXPECT_TRUE(run.out.startsWith("lote 03/2023: 2 funcionário(s) desligado(s), 1 completo(s)"));
    EXPECT_TRUE(run.err.contains("[1/2] 010012 Rafael Nogueira Barbosa: ok (010012.xml)"));
    EXPECT_TRUE(QFile::exists(dir.filePath("010012.xml")));
    EXPECT_FALSE(QFile::exists(dir.filePath("010016.xml")));
    const QStringList rows = summaryRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0),
              "CODFUN;NOME;DATA_AFASTAMENTO;CAUSA;PENDENCIAS;DESCRICAO_PENDENCIAS;ARQUIVOS;LIQUIDO_TRCT;"
              "TRCT_LINHAS_DO_OPERADOR;TRCT_LANCAMENTOS_SEM_LINHA");
    EXPECT_EQ(rows.at(1), "010012;Rafael Nogueira Barbosa;15/03/2023;N1;0;;010012.xml;-1726,27;;");
    EXPECT_TRUE(rows.at(2).startsWith("010016;Gustavo Henrique Moreira;31/03/2023;J;1;Causa do afastamento"));

    // A second run replaces nothing without --force.
    const QByteArray before = [&] {
        QFile f(dir.filePath("010012.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const CliRun again = lote("03/2023");
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains("--substituir"));
    EXPECT_EQ(lote("03/2023", {"--force"}).exitCode, 1);
    QFile f(dir.filePath("010012.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(CliLote, ARefusalAtLoadingIsOneRowNotTheEnd)
{
    const CliRun run = lote("08/2023");
    EXPECT_EQ(run.exitCode, 1);
    const QStringList rows = summaryRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(1).startsWith("010015;Beatriz Carvalho Dias;31/08/2023;"));
    EXPECT_TRUE(rows.at(1).contains(";1;Primeiro, informe o código do sindicato no funcionário...;;"));
    EXPECT_TRUE(rows.at(2).startsWith("010024;"));
}

TEST_F(CliLote, UsageErrors)
{
    const QVector<std::pair<QStringList, const char *>> cases = {
        {{"--trct", "3"}, "--trct aceita 1 (Normal) ou 2 (Resumido), não \"3\""},
        {{"--input", "eArqXml=/tmp/x.xml"}, "eArqXml vale para um funcionário só"},
        {{"--input", "edEnderecoFuncionario=RUA"}, "edEnderecoFuncionario vale para um funcionário só"},
        {{"--input", "i_NRFaltas=muitas"}, "i_NRFaltas"},
    };
    for (const auto &[extra, message] : cases) {
        const CliRun run = lote("03/2023", extra);
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(message))) << run.err.toStdString();
    }
    EXPECT_EQ(lote("13/2023").exitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath("resumo.csv")));
}

TEST_F(CliLote, WritesTheTrctOfEachCaseWithTrct)
{
    const CliRun run = lote("03/2023", {"--trct", "2"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("010012-TRCT.pdf")));
    EXPECT_TRUE(QFile::exists(dir.filePath("010016-TRCT.pdf")));  // its Homolognet file waits for the notice date
    const QStringList rows = summaryRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1), "010012;Rafael Nogueira Barbosa;15/03/2023;N1;0;;010012.xml | 010012-TRCT.pdf;-1726,27;;");
    EXPECT_EQ(lote("03/2023", {"--trct", "3"}).exitCode, 2);
}

// The payroll's lines 67 and 117 and the entries without a TRCT line go to
// stderr and to the summary, not into the form.
TEST_F(CliLote, ListsWhatTheFormLeavesToTheOperator)
{
    const CliRun run = lote("09/2023", {"--trct", "resumido"});
    EXPECT_TRUE(run.err.contains("010002: aviso: a folha lançou 150,00 na linha 67")) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("010002-TRCT.pdf")));
    const QStringList rows = summaryRows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [](const QString &r) { return r.startsWith("010002;"); });
    ASSERT_NE(row, rows.cend());
    EXPECT_TRUE(row->endsWith(";linha 67: 150,00 | linha 117: 35,00;002 Horas Normais (folha F): 70,00 | 047 Dedução "
                              "por Dependentes 13º (folha F): 189,59"))
        << row->toStdString();
}
