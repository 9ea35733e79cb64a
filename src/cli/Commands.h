#pragma once

#include "CliCommand.h"

#include <QVector>

namespace cli {

// Every command of quiravo-cli; each lives in its own Cmd*.cpp.
int runWords(const QStringList &args, Io &io);
int runCompanies(const QStringList &args, Io &io);
int runBranches(const QStringList &args, Io &io);
int runEmployees(const QStringList &args, Io &io);
int runValidate(const QStringList &args, Io &io);
int runHomolognet(const QStringList &args, Io &io);
int runTrct(const QStringList &args, Io &io);
int runLote(const QStringList &args, Io &io);
int runVerificar(const QStringList &args, Io &io);
int runDirf(const QStringList &args, Io &io);
int runRubricas(const QStringList &args, Io &io);
int runRelacionar(const QStringList &args, Io &io);
int runFuncionario(const QStringList &args, Io &io);

inline const QVector<Command> &commands()
{
    static const QVector<Command> all = {
        {"words", "words AMOUNT [--lower]", "escreve o valor por extenso", runWords},
        {"companies", "companies [--config ARQUIVO]", "lista o cadastro de empresas da folha", runCompanies},
        {"branches", "branches (--company CODIGO | --folder PASTA) [--branch NOME] [--config ARQUIVO]",
         "lista as filiais da base (só a escolhida com --branch)", runBranches},
        {"employees",
         "employees (--company CODIGO | --folder PASTA) [--branch NOME] [--code CODIGO] [--name NOME] "
         "[--config ARQUIVO]",
         "lista os funcionários da base, por CPF", runEmployees},
        {"validate",
         "validate --employee CODFUN (--company CODIGO | --folder PASTA) [--branch NOME] [--input NOME=VALOR ...] "
         "[--aceitar-erros-de-carga] [--config ARQUIVO]",
         "carrega a rescisão do funcionário e mostra a validação (saída 1 quando há erros)", runValidate},
        {"homolognet",
         "homolognet --employee CODFUN (--company CODIGO | --folder PASTA) [--branch NOME] [--input NOME=VALOR ...] "
         "[--out ARQUIVO] [--force] [--aceitar-erros-de-carga] [--config ARQUIVO]",
         "valida a rescisão do funcionário e grava o arquivo do Homolognet", runHomolognet},
        {"trct",
         "trct --employee CODFUN (--company CODIGO | --folder PASTA) [--branch NOME] [--kinds \"'F','D','I'\"] "
         "[--input NOME=VALOR ...] [--set CAMPO=VALOR ...] [--qty CONTROLE=VALOR ...] [--model 1|2] [--title TITULO] "
         "(--dump | --pdf ARQUIVO) "
         "[--aceitar-erros-de-carga] [--config ARQUIVO]",
         "prepara o termo de rescisão do funcionário e mostra seus valores e linhas, ou o grava em PDF", runTrct},
        {"lote",
         "lote (--company CODIGO | --folder PASTA) [--branch NOME] --mes MM/AAAA --out PASTA [--input NOME=VALOR ...] "
         "[--trct 1|2] [--force] [--aceitar-erros-de-carga] [--config ARQUIVO]",
         "gera os arquivos do Homolognet (e com --trct o TRCT em PDF) de todos os desligados do mês e um resumo "
         "(resumo.csv)",
         runLote},
        {"verificar", "verificar (--company CODIGO | --folder PASTA) [--config ARQUIVO]",
         "aponta o que vai dar errado na base (tabelas, relações de eventos, grupos, funcionários); não grava nada",
         runVerificar},
        {"dirf",
         "dirf (--company CODIGO | --folder PASTA) [--branch NOME] --year ANO [--ref-year ANO] [--id ESTRUTURA] "
         "[--responsavel NOME] [--cpf-declarante CPF] [--natureza TEXTO] [--caixa] [--teto TEXTO | --sem-teto] "
         "[--mes-teste MM] [--retificadora RECIBO] [--situacao-especial DD/MM/AAAA] [--pse CNPJ:NOME:ANS] "
         "[--pensionista CPF_TRABALHADOR:CPF:NASCIMENTO:NOME:RELACAO ...] [--previdencia CNPJ:NOME] "
         "[--only CPF,...] [--out ARQUIVO] [--dump] [--config ARQUIVO]  |  dirf --verificar ARQUIVO",
         "coleta os valores do ano e grava o arquivo da DIRF (--dump mostra os valores; saída 1 quando uma "
         "conferência falha ou ninguém se enquadra); --verificar confere o leiaute de qualquer arquivo da DIRF "
         "(saída 1 quando há problemas)",
         runDirf},
        {"rubricas", "rubricas (--company CODIGO | --folder PASTA) [--config ARQUIVO]",
         "lista as rubricas do Homolognet (TabRubricas) e o relacionamento das rubricas da folha (HISTFP)",
         runRubricas},
        {"relacionar",
         "relacionar (--company CODIGO | --folder PASTA) --hcodigo CODIGO [--homolognet CODIGO] [--trct CODIGO] "
         "[--config ARQUIVO]",
         "relaciona uma rubrica da folha a um código do Homolognet e a uma linha do TRCT (vazio desfaz)",
         runRelacionar},
        {"funcionario",
         "funcionario (--company CODIGO | --folder PASTA) --employee CODFUN --set CAMPO=VALOR ... "
         "[--config ARQUIVO]",
         "corrige campos do cadastro do funcionário (CADFUN), com as regras do editor", runFuncionario},
    };
    return all;
}

}  // namespace cli
