#include "Commands.h"

#include "payroll/DatabaseError.h"
#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"
#include "shell/Settings.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

shell::Settings loadSettings(Args &reader)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return shell::Settings::load(shell::Settings::locate(reader.option(QStringLiteral("config")), programFolder),
                                 programFolder);
}

// A value on one line of tab-separated output.
QString cell(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void printRow(Io &io, const QStringList &cells)
{
    QStringList clean;
    for (const QString &c : cells)
        clean << cell(c);
    io.out << clean.join(QLatin1Char('\t')) << "\n";
}

// The company folder from --folder, or from --company through the register
// and the alias, as the login window derives it.
QString companyFolder(const shell::Settings &settings, const QString &company, const QString &folder)
{
    if (company.isEmpty() == folder.isEmpty())
        throw UsageError{QStringLiteral("informe --company CODIGO ou --folder PASTA")};
    QString folderText = folder;
    if (!company.isEmpty()) {
        payroll::Table empresas;
        shell::openCompanyRegister(settings, empresas);
        if (!shell::locateCompany(empresas, company))
            fail(QStringLiteral("empresa %1 não está no cadastro de empresas").arg(company));
        folderText = shell::companyFolderText(settings, empresas.text(QStringLiteral("Diretorio")));
    }
    // A local folder given on the command line is taken as the shell gives it.
    const QString local = folderText.startsWith(QLatin1Char('/')) || shell::DriveMap::isDrivePath(folderText)
                              ? folderText
                              : QDir::current().absoluteFilePath(folderText);
    const QString existing = shell::existingFolder(settings, local);
    if (existing.isEmpty())
        fail(QStringLiteral("a pasta da empresa não existe: %1").arg(folderText));
    return existing;
}

struct Base {
    shell::Settings settings;
    payroll::Query filial;
    payroll::Query func;
};

// Opens the base as the login does, positioned on --branch when given.
void openBase(Args &reader, Base &base)
{
    base.settings = loadSettings(reader);
    const QString company = reader.option(QStringLiteral("company"));
    const QString folder = reader.option(QStringLiteral("folder"));
    const QString branch = reader.option(QStringLiteral("branch"));
    const QString path = companyFolder(base.settings, company, folder);
    const bool branchFound = shell::pointAtBase(base.func, base.filial, path, branch);
    if (!branch.isEmpty() && !branchFound)
        fail(QStringLiteral("filial não encontrada: %1").arg(branch));
}

void printCurrentRow(Io &io, payroll::Dataset &data, const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields)
        cells << data.text(f);
    printRow(io, cells);
}

}  // namespace

int runCompanies(const QStringList &args, Io &io)
{
    Args reader(args);
    const shell::Settings settings = loadSettings(reader);
    reader.positional(0);
    payroll::Table empresas;
    shell::openCompanyRegister(settings, empresas);
    printRow(io,
             {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Diretorio"), QStringLiteral("Pasta")});
    for (empresas.first(); !empresas.isEmpty() && !empresas.eof(); empresas.next()) {
        const QString diretorio = empresas.text(QStringLiteral("Diretorio"));
        printRow(io, {empresas.text(QStringLiteral("Codigo")), empresas.text(QStringLiteral("Nome")), diretorio,
                      shell::companyFolderText(settings, diretorio)});
    }
    return Ok;
}

int runBranches(const QStringList &args, Io &io)
{
    Args reader(args);
    const bool chosenOnly = args.contains(QStringLiteral("--branch"));
    Base base;
    openBase(reader, base);
    reader.positional(0);
    QStringList fields;
    for (const payroll::FieldInfo &f : base.filial.fields())
        fields << f.name;
    printRow(io, fields);
    if (chosenOnly) {
        printCurrentRow(io, base.filial, fields);
        return Ok;
    }
    for (base.filial.first(); !base.filial.isEmpty() && !base.filial.eof(); base.filial.next())
        printCurrentRow(io, base.filial, fields);
    return Ok;
}

int runEmployees(const QStringList &args, Io &io)
{
    Args reader(args);
    const QString code = reader.option(QStringLiteral("code"));
    const QString name = reader.option(QStringLiteral("name"));
    Base base;
    openBase(reader, base);
    reader.positional(0);
    shell::AbrirQueryFuncionario(base.func, code, name, QStringLiteral("NR_CPF"));

    QStringList titles;
    QStringList fields;
    for (const shell::ListColumn &c : shell::employeeColumns()) {
        titles << QString::fromUtf8(c.title);
        fields << QString::fromLatin1(c.field);
    }
    printRow(io, titles);
    for (base.func.first(); !base.func.isEmpty() && !base.func.eof(); base.func.next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << (base.func.fieldIndex(f) < 0 ? QString() : base.func.text(f));
        printRow(io, cells);
    }
    return Ok;
}

}  // namespace cli
