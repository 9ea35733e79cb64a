#include "support/CaseBase.h"
#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

class CliValidate : public casefixture::BaseTest {
protected:
    CliRun validate(const QStringList &extra) { return validateIn(folder, extra); }
    CliRun validateIn(const QString &base, const QStringList &extra)
    {
        return runQuiravoCli(QStringList{"validate", "--config", dir.path() + "/none.ini", "--folder", base} + extra);
    }
};

const QStringList kComplete = {"--input", "CbxTomador=NÃO",
                               "--input", "i_DTBaseCategoriaProfissional=1025",
                               "--input", "eQtdDescansoRemMesAfast=4",
                               "--input", "i_DTTerminoContratoPrazoDeterminado=31/12/2023"};

TEST_F(CliValidate, LoadedCaseWithTheMissingInputsPasses)
{
    const CliRun run = validate(QStringList{"--employee", "010036"} + kComplete);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "Iniciando geração de arquivo para Homolognet...\nValidação básica...\n"
              "Selecionou Funcionario : 010036 - ANA DAS FLORES\n");
}

TEST_F(CliValidate, FindingsOfTheLoadedCase)
{
    const CliRun run = validate({"--employee", "010036", "--input", "i_DTAvisoPrevio="});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.endsWith("Erros encontrados : Verifique de acordo com a guia e preencha corretamente antes de "
                                 "prossguir...\n"
                                 "Selecione Tomador com SIM ou NÂO... Guia 1\n"
                                 "Não selecionou Data Base da Categoria Profissional... Guia 3\n"
                                 "Não selecionou Quantidade Descanso Remunerado Mes Rescisão... Guia 3\n"
                                 "Causa do afastamento precisa que informe Data do Aviso Prévio ... Guia 3\n"
                                 "Tipo de contrato de trabalho precisa que informe data do término de contrato por "
                                 "prazo determinado... Guia 3\n"))
        << run.out.toStdString();
}

TEST_F(CliValidate, RefusalsAndBadInput)
{
    CliRun run = validate({"--employee", "000030"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err.toStdString(), "Primeiro, informe a data de afastamento...\n");
    EXPECT_TRUE(run.out.isEmpty());

    run = validate({"--employee", "10036"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("não encontrado")) << run.err.toStdString();

    run = validate(QStringList{"--employee", "010036", "--input", "i_DTAvisoPrevio=32/01/2023"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Data inválida para i_DTAvisoPrevio")) << run.err.toStdString();

    run = validate(QStringList{"--employee", "010036", "--input", "i_NRFaltas=dois"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Número inválido para i_NRFaltas")) << run.err.toStdString();

    QFile::remove(folder + "/HISTFP.DB");
    run = validate(QStringList{"--employee", "010036"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("HISTFP", Qt::CaseInsensitive)) << run.err.toStdString();
}

// 0 done, 1 done with findings, 2 usage error, 3 could not run. Each row on
// a base of its own.
TEST_F(CliValidate, ExitCodes)
{
    const auto remove = [](const char *table) {
        return [table](const QString &base) { ASSERT_TRUE(QFile::remove(base + "/" + table)); };
    };
    const auto damage = [](const char *table) {
        return [table](const QString &base) {
            QFile f(base + "/" + table);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(64, '\xff'));
        };
    };
    const QStringList employee = {"--employee", "010036"};
    struct Case {
        const char *name;
        QStringList args;
        std::function<void(const QString &)> prepare;
        int exitCode;
        QString err;  // part of stderr
    };
    const QList<Case> cases = {
        {"fine", employee + kComplete, {}, 0, ""},
        {"findings", employee, {}, 1, ""},
        {"missing table", employee + kComplete, remove("HISTFP.DB"), 3, "Histfp"},
        {"damaged table", employee + kComplete, damage("HISTFP.DB"), 3, "\"HISTFP.DB\""},
        {"missing employee", {"--employee", "999999"}, {}, 3, "funcionário 999999 não encontrado"},
        {"employee refused by the loading", {"--employee", "000030"}, {}, 3, "Primeiro, informe a data de afastamento"},
        {"empty option value", employee + QStringList{"--branch", ""}, {}, 2, "a opção --branch"},
        {"unknown option", employee + QStringList{"--filal", "X"}, {}, 2, "opção desconhecida: --filal"},
        {"bad input value", employee + QStringList{"--input", "i_NRFaltas=dois"}, {}, 2, "i_NRFaltas"},
        {"holiday table missing", employee + kComplete, remove("FIXAOCOR.DB"), 3,
         "Erro ao obter dados de férias do funcionário selecionado!\nTabela \"Fixaocor\" não encontrada"},
        {"holiday table damaged", employee + kComplete, damage("FIXAOCOR.DB"), 3,
         "quiravo-cli: a carga do caso teve erros (acima): férias ou 13º salários podem faltar; nada foi feito "
         "(--aceitar-erros-de-carga segue assim mesmo)"},
        {"loading error accepted", employee + kComplete + QStringList{"--aceitar-erros-de-carga"},
         remove("FIXAOCOR.DB"), 0, "Erro ao obter dados de 13º do funcionário selecionado!\n"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString base = dir.path() + "/base" + QString::number(++n);
        QDir().mkpath(base);
        casefixture::writeBase(base);
        if (c.prepare)
            c.prepare(base);
        const CliRun run = validateIn(base, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << c.name << ": " << run.err.toStdString();
        if (c.exitCode >= 2) {
            EXPECT_TRUE(run.out.isEmpty()) << c.name;
        }
    }
}

// A number or money override the file could not take is a usage error that
// names the control; the ones it takes are applied.
TEST_F(CliValidate, NumberInputsAreReadAsTheFileReadsThem)
{
    struct Row {
        const char *name;
        const char *input;
        const char *message;  // nullptr: accepted
    };
    const Row rows[] = {
        {"exponent", "i_NRFaltas=1e3", "Número inválido para i_NRFaltas: \"1e3\""},
        {"huge exponent", "i_VLValeTransporte=1e308", "Valor inválido para i_VLValeTransporte: \"1e308\""},
        {"not a number", "i_NRFaltas=nan", "Número inválido para i_NRFaltas: \"nan\""},
        {"infinity", "i_VLIndenizacao=inf", "Valor inválido para i_VLIndenizacao: \"inf\""},
        {"17 digits", "eSalarioLiqMesAnteriorResc=12345678901234567",
         "Valor fora da faixa para eSalarioLiqMesAnteriorResc: \"12345678901234567\""},
        {"repeated comma", "i_PCPensaoAlimenticiaTRCT=1,2,3",
         "Número inválido para i_PCPensaoAlimenticiaTRCT: \"1,2,3\""},
        {"regional", "i_VLValeTransporte=1.234,56", nullptr},
        {"plain point", "i_PCPensaoAlimenticiaTRCT=12.5", nullptr},
    };
    for (const Row &row : rows) {
        const CliRun run = validate(QStringList{"--employee", "010036", "--input", row.input} + kComplete);
        if (row.message) {
            EXPECT_EQ(run.exitCode, 2) << row.name;
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.message))) << row.name << ": " << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << row.name;
        } else {
            EXPECT_EQ(run.exitCode, 0) << row.name << ": " << run.err.toStdString();
        }
    }
}

}  // namespace
