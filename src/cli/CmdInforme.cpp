#include "CliBase.h"
#include "Commands.h"

#include "dirf/DirfBase.h"
#include "dirf/IncomeStatement.h"
#include "dirf/StatementFiles.h"

#include <QDate>
#include <QFileInfo>

#include <stdexcept>

namespace cli {

namespace {

// One line per file written: the path, then the person's CPF, name, total
// income and tax withheld, or the number of statements of the one file.
void summarise(Io &io, const dirf::StatementFile &file, const QVector<dirf::IncomeStatement> &statements)
{
    if (file.statements.size() != 1) {
        printRow(io, {file.path, QStringLiteral("%1 informe(s)").arg(file.statements.size())});
        return;
    }
    const dirf::IncomeStatement &s = statements.at(file.statements.first());
    printRow(
        io,
        {file.path, s.cpf, s.nome, s.amounts.rendimentos.formatGrouped2(), s.amounts.impostoRetido.formatGrouped2()});
}

}  // namespace

// Every employee's income statement of the base year as PDF: one file per
// person (or all in one), from the values the DIRF collection sums.
int runInforme(Args &reader, Io &io)
{
    const int year = yearOption(reader, QStringLiteral("ano"), 0);
    const QDate today = QDate::currentDate();
    const QString notYet = dirf::statementYearRefusal(year, today);
    if (!notYet.isEmpty())
        throw UsageError{QStringLiteral("--ano: ") + notYet};
    const bool competencia = reader.flag(QStringLiteral("competencia"));
    const QString only = reader.option(QStringLiteral("somente"));
    const QString responsavel = reader.option(QStringLiteral("responsavel"));
    const QString informacoes = reader.option(QStringLiteral("informacoes"));
    const QString outDir = reader.option(QStringLiteral("saida"));
    const bool oneFile = reader.flag(QStringLiteral("um-arquivo"));
    const bool force = reader.flag(QStringLiteral("substituir"));
    const QString tooLong = dirf::freeTextRefusal(informacoes);
    if (!tooLong.isEmpty())
        throw UsageError{QStringLiteral("--informacoes: ") + tooLong};

    CliBase base;
    openBase(reader, base);
    reader.positional(0);

    dirf::StatementInputs in;
    in.anoBase = year;
    in.basis = competencia ? dirf::StatementBasis::Competence : dirf::StatementBasis::Cash;
    in.payer = dirf::branchOf(base.QFilial());
    in.informacoes = informacoes;
    in.data = today;
    if (!responsavel.isEmpty()) {
        // The person of the payroll's register, as the DIRF window lists them.
        payroll::Query QResponsavel;
        dirf::openResponsibles(QResponsavel, base.folder);
        const std::optional<dirf::Responsible> chosen = dirf::chooseResponsible(QResponsavel, responsavel);
        if (!chosen)
            fail(QStringLiteral("o responsável \"%1\" não está na tabela Responsa").arg(responsavel));
        in.responsavel = chosen->Nome;
    }
    QString keptError;
    in.parties = dirf::loadThirdParties(base.folder, &keptError);
    if (!keptError.isEmpty())
        io.err << "quiravo-cli: " << keptError << "\n";

    const core::Outcome<dirf::StatementRun> made = dirf::statementsOfBase(base.QFunc(), base.folder, in, only);
    if (made.refused())
        return exitCode(io, made);
    const dirf::StatementRun &run = made.value();
    const QString leftOut = dirf::leftOutMessage(run.leftOut);
    if (!leftOut.isEmpty())
        io.err << "quiravo-cli: " << leftOut << "\n";
    if (!run.set.withoutValues.isEmpty() && !only.isEmpty())
        io.err << "quiravo-cli: sem valores em " << year
               << ", sem informe: " << run.set.withoutValues.join(QStringLiteral(", ")) << "\n";
    const QVector<dirf::IncomeStatement> &statements = run.set.statements;
    if (statements.isEmpty()) {
        io.err << "quiravo-cli: nenhum funcionário teve valores em " << year << "; nenhum informe foi gravado\n";
        return Findings;
    }

    const QDir out = outputFolder(outDir, QStringLiteral("--saida"));
    const QVector<dirf::StatementFile> files = dirf::planStatementFiles(statements, out.path(), oneFile);
    const QStringList present = dirf::presentFiles(files);
    if (!present.isEmpty() && !force) {
        io.err << "quiravo-cli: a pasta " << out.path() << " já tem " << present.join(QStringLiteral(", "))
               << "; nada foi gravado (use --substituir para substituir)\n";
        return Failure;
    }
    for (const dirf::StatementFile &file : files) {
        const QString problem = dirf::writeStatementFile(file, statements);
        if (!problem.isEmpty()) {
            io.err << "quiravo-cli: " << problem << "\n";
            return Failure;
        }
        summarise(io, file, statements);
    }
    io.err << statements.size() << " informe(s) de rendimentos de " << year << " ("
           << (competencia ? "regime de competência" : "regime de caixa") << ") em " << out.path() << "\n";
    return Ok;
}

}  // namespace cli
