#include "support/CaseBase.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliValidate : public casefixture::BaseTest {
protected:
    CliRun validate(const QStringList &extra)
    {
        return runQuiravoCli(QStringList{"validate", "--config", dir.path() + "/none.ini", "--folder", folder} + extra);
    }
};

const QStringList kComplete = {"--input", "CbxTomador=NÃO", "--input", "i_DTBaseCategoriaProfissional=1025",
                               "--input", "eQtdDescansoRemMesAfast=4",
                               "--input", "i_DTTerminoContratoPrazoDeterminado=31/12/2023"};

TEST_F(CliValidate, LoadedCaseWithTheMissingInputsPasses)
{
    const CliRun run = validate(QStringList{"--employee", "010036"} + kComplete);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "Iniciando geração de arquivo para Homolognet...\nValidação básica...\n"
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
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), "Primeiro, informe a data de afastamento...\n");
    EXPECT_TRUE(run.out.isEmpty());

    run = validate({"--employee", "10036"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("não encontrado")) << run.err.toStdString();

    run = validate(QStringList{"--employee", "010036", "--input", "i_DTAvisoPrevio=32/01/2023"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Data inválida para i_DTAvisoPrevio")) << run.err.toStdString();

    run = validate(QStringList{"--employee", "010036", "--input", "i_NRFaltas=dois"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Número inválido para i_NRFaltas")) << run.err.toStdString();

    QFile::remove(folder + "/HISTFP.DB");
    run = validate(QStringList{"--employee", "010036"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("HISTFP", Qt::CaseInsensitive)) << run.err.toStdString();
}

}  // namespace
