// The health report of a company base: one fixture row for each problem.

#include "health/BaseHealth.h"

#include "payroll/ParadoxFile.h"
#include "payroll/TableState.h"
#include "support/CliRunner.h"
#include "support/PayrollTables.h"
#include "support/QStringPrinter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using health::Finding;
using health::Severity;

namespace {

using Rows = QVector<demo::NamedRow>;

demo::NamedRow employee(const char *code, const char *cpf)
{
    return {{"CODFUN", code},
            {"NOME", QStringLiteral("FUNCIONÁRIO %1").arg(code)},
            {"NR_CPF", cpf},
            {"Vinculo", "1"},
            {"Cod_sind", "1"}};
}

demo::NamedRow dismissed(const char *code, const char *cpf)
{
    demo::NamedRow row = employee(code, cpf);
    row.insert("DT_AFAST", "10/09/2023");
    row.insert("CAUS_RESC", "I1");
    return row;
}

demo::NamedRow payItem(const char *code, const char *homolognet, const char *trct)
{
    return {{"HCODIGO", code}, {"HNOME", "EVENTO"}, {"HOMOLOGNET", homolognet}, {"COD_TRCT01", trct}};
}

demo::NamedRow entry(const char *year, const char *month, const char *item)
{
    return {{"OCORRANO", year}, {"OCORRMES", month},  {"TIPOFOLHA", "F"},
            {"HCODIGO", item},  {"CODFUN", "000001"}, {"VALOR", "100"}};
}

// A base with nothing wrong; each test changes one table.
class BaseHealth : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        tables = {
            {"CADFUN", {employee("000001", "11111111111"), dismissed("000002", "22222222222")}},
            {"CADFUN_2", {{{"CODFUN", "000002"}}}},
            {"FILIAL", {{{"CODIGO", "001"}, {"NOME", "MATRIZ"}}}},
            {"SINDICAT", {{{"COD_SIND", "1"}, {"NOME_SIND", "SINDICATO"}}}},
            {"TOMADOR", {{{"COD_TOMAD", "002"}}}},
            {"OCORRENC", {entry("2021", "01", "001"), entry("2023", "09", "001")}},
            {"FIXAOCOR", {{{"FCODIGO", "012"}, {"FHISTORICO", "040"}}, {{"FCODIGO", "026"}, {"FHISTORICO", "040"}}}},
            {"HISTFP", {payItem("001", "001", "50"), payItem("040", "", "112.1"), payItem("099", "001", "")}},
            {"RESPONSA", {{{"Nome", "RESPONSÁVEL"}}}},
            {"TABRUBRICAS", {{{"Codigo", "001"}}}},
            {"TABRUBRICATRCT", {{{"TRCT", "50"}}, {{"TRCT", "112.1"}}}},
        };
    }
    // Writes the base, every table keyed as the payroll keeps it.
    void write()
    {
        for (auto it = tables.cbegin(); it != tables.cend(); ++it)
            fixture::writePayrollTable(dbPath(it.key()), it.key(), it.value(), fixture::Keyed::Yes);
    }
    QString dbPath(const QString &table) const { return QDir(folder).filePath(demo::schemaOf(table).fileName); }
    QVector<Finding> problems()
    {
        write();
        const core::Outcome<QVector<Finding>> checked = health::checkBase(folder);
        EXPECT_FALSE(checked.refused()) << checked.refusal().toStdString();
        QVector<Finding> found;
        for (const Finding &f : checked.value())
            if (health::isProblem(f))
                found.append(f);
        EXPECT_EQ(checked.findings().size(), found.size()) << "the outcome's findings are the problems";
        return found;
    }

    QTemporaryDir dir;
    QString folder;
    QMap<QString, Rows> tables;
};

bool has(const QVector<Finding> &findings, Severity severity, const QString &table, const QString &key,
         const QString &part)
{
    for (const Finding &f : findings)
        if (f.severity == severity && f.table == table && f.key == key && f.problem.contains(part))
            return true;
    return false;
}

QString listed(const QVector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines << health::severityName(f.severity) + " " + f.table + " " + f.key + " " + f.problem;
    return lines.join('\n');
}

}  // namespace

TEST_F(BaseHealth, ACleanBaseHasNoProblem)
{
    const QVector<Finding> found = problems();
    EXPECT_TRUE(found.isEmpty()) << listed(found).toStdString();
}

TEST_F(BaseHealth, EachRowProblemIsFound)
{
    struct Case {
        const char *name;
        std::function<void(QMap<QString, Rows> &)> change;
        Severity severity;
        const char *table;
        const char *key;
        const char *problem;
    };
    const QVector<Case> cases = {
        {"Homolognet code missing from its table", [](auto &t) { t["HISTFP"].append(payItem("050", "777", "")); },
         Severity::Error, "HISTFP", "HCODIGO 050", "777 não está em TabRubricas.DB"},
        {"TRCT code missing from its table", [](auto &t) { t["HISTFP"].append(payItem("051", "", "200")); },
         Severity::Error, "HISTFP", "HCODIGO 051", "200 não está em TabRubricaTRCT.DB"},
        {"recent item without Homolognet code", [](auto &t) { t["OCORRENC"].append(entry("2022", "01", "040")); },
         Severity::Warning, "HISTFP", "HCODIGO 040", "nenhum código do Homolognet"},
        {"recent item without TRCT line", [](auto &t) { t["OCORRENC"].append(entry("2023", "01", "099")); },
         Severity::Warning, "HISTFP", "HCODIGO 099", "nenhuma linha do TRCT"},
        {"item in two DIRF groups",
         [](auto &t) {
             t["FIXAOCOR"].append({{"FCODIGO", "016"}, {"FHISTORICO", "040"}});
         },
         Severity::Warning, "FIXAOCOR", "FHISTORICO 040", "grupos 012, 016"},
        {"dismissed without union code",
         [](auto &t) {
             demo::NamedRow row = dismissed("000003", "33333333333");
             row.remove("Cod_sind");
             t["CADFUN"].append(row);
         },
         Severity::Error, "CADFUN", "CODFUN 000003", "sem código do sindicato"},
        {"cause with no proposal",
         [](auto &t) {
             demo::NamedRow row = dismissed("000004", "44444444444");
             row.insert("CAUS_RESC", "ZZ");
             t["CADFUN"].append(row);
         },
         Severity::Warning, "CADFUN", "CODFUN 000004", "\"ZZ\" não corresponde"},
        {"bond with no contract type",
         [](auto &t) {
             demo::NamedRow row = dismissed("000005", "55555555555");
             row.insert("Vinculo", "9");
             t["CADFUN"].append(row);
         },
         Severity::Warning, "CADFUN", "CODFUN 000005", "vínculo \"9\""},
        {"no name",
         [](auto &t) {
             demo::NamedRow row = employee("000006", "66666666666");
             row.remove("NOME");
             t["CADFUN"].append(row);
         },
         Severity::Error, "CADFUN", "CODFUN 000006", "sem nome"},
        {"no CPF", [](auto &t) { t["CADFUN"].append(employee("000007", "")); }, Severity::Error, "CADFUN",
         "CODFUN 000007", "sem CPF"},
        {"two registrations of one CPF", [](auto &t) { t["CADFUN"].append(employee("000008", "11111111111")); },
         Severity::Warning, "CADFUN", "NR_CPF 11111111111", "2 registros (000001, 000008)"},
    };
    for (const Case &c : cases) {
        QMap<QString, Rows> saved = tables;
        c.change(tables);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QVector<Finding> found = problems();
        EXPECT_EQ(found.size(), 1) << c.name << "\n" << listed(found).toStdString();
        EXPECT_TRUE(has(found, c.severity, c.table, c.key, QString::fromUtf8(c.problem)))
            << c.name << "\n"
            << listed(found).toStdString();
        tables = saved;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

TEST_F(BaseHealth, TableProblems)
{
    write();
    QFile::remove(dbPath("SINDICAT"));
    QFile::remove(dbPath("CADFUN_2"));
    QFile::remove(payroll::primaryIndexPath(dbPath("CADFUN_2")));
    QFile(QDir(folder).filePath("HISTFP.lck")).open(QIODevice::WriteOnly);
    payroll::createSecondaryIndex(dbPath("CADFUN"), "NOME");
    // The index of another table, of a key of the same kind, in place of TOMADOR's own.
    QFile::remove(payroll::primaryIndexPath(dbPath("TOMADOR")));
    QFile::copy(payroll::primaryIndexPath(dbPath("FILIAL")), payroll::primaryIndexPath(dbPath("TOMADOR")));

    // A missing or damaged table is a finding that names it, never a refusal
    // or an exception: the check is what tells the operator about it.
    const core::Outcome<QVector<Finding>> checked = health::checkBase(folder);
    ASSERT_FALSE(checked.refused()) << checked.refusal().toStdString();
    const QVector<Finding> &found = checked.value();
    EXPECT_TRUE(has(found, Severity::Error, "SINDICAT", "", "")) << listed(found).toStdString();
    EXPECT_TRUE(std::any_of(checked.findings().cbegin(), checked.findings().cend(), [](const QString &text) {
        return text.startsWith("ERRO SINDICAT: ");
    })) << checked.findings().join('\n').toStdString();
    EXPECT_TRUE(has(found, Severity::Warning, "CADFUN_2", "", ""));
    EXPECT_TRUE(has(found, Severity::Warning, "HISTFP", "", "HISTFP.lck"));
    EXPECT_TRUE(has(found, Severity::Info, "CADFUN", "CADFUN.X02", "NOME, CODFUN"));
    EXPECT_TRUE(has(found, Severity::Warning, "CADFUN", "", "índices secundários"));
    EXPECT_TRUE(has(found, Severity::Error, "TOMADOR", "", "índice primário")) << listed(found).toStdString();
}

TEST(BaseHealthCli, DemoBase)
{
    const QString ini = QFileInfo(quiravoCliPath()).absolutePath() + "/quiravo.ini";
    if (!QFile::exists(ini))
        GTEST_SKIP() << "no demo install beside quiravo-cli";
    const CliRun run = runQuiravoCli({"verificar", "--config", ini, "--company", "1"});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.first(), "SEVERIDADE\tTABELA\tCHAVE\tPROBLEMA");
    EXPECT_TRUE(run.lines.contains(
        "ERRO\tCADFUN\tCODFUN 010015\tdesligado sem código do sindicato: a carga da rescisão o recusa"));
    EXPECT_TRUE(run.lines.contains("INFO\tCADFUN\tCADFUN.X02\tíndice secundário com os campos NOME, CODFUN"));
    EXPECT_TRUE(run.lines.last().startsWith("# 4 erro(s), "));
}
