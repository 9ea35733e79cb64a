#include "CliBase.h"
#include "Commands.h"

#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"

namespace cli {

namespace {

void printCurrentRow(Io &io, payroll::Dataset &data, const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields)
        cells << data.text(f);
    printRow(io, cells);
}

}  // namespace

int runCompanies(Args &reader, Io &io)
{
    const shell::Settings settings = loadSettings(reader);
    reader.positional(0);
    payroll::Table empresas;
    shell::openCompanyRegister(settings, empresas);
    printRow(io,
             {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Diretorio"), QStringLiteral("Pasta")});
    for (empresas.first(); !empresas.isEmpty() && !empresas.eof(); empresas.next()) {
        const QString diretorio = empresas.text(QStringLiteral("Diretorio"));
        printRow(io,
                 {empresas.text(QStringLiteral("Codigo")), empresas.text(QStringLiteral("Nome")), diretorio,
                  shell::companyFolderText(settings, diretorio)});
    }
    return Ok;
}

int runBranches(Args &reader, Io &io)
{
    const bool chosenOnly = reader.given(QStringLiteral("filial"));
    CliBase base;
    openBase(reader, base);
    reader.positional(0);
    QStringList fields;
    for (const payroll::FieldInfo &f : base.QFilial().fields())
        fields << f.name;
    printRow(io, fields);
    if (chosenOnly) {
        printCurrentRow(io, base.QFilial(), fields);
        return Ok;
    }
    for (base.QFilial().first(); !base.QFilial().isEmpty() && !base.QFilial().eof(); base.QFilial().next())
        printCurrentRow(io, base.QFilial(), fields);
    return Ok;
}

int runEmployees(Args &reader, Io &io)
{
    const QString code = reader.option(QStringLiteral("codigo"));
    const QString name = reader.option(QStringLiteral("nome"));
    CliBase base;
    openBase(reader, base);
    reader.positional(0);
    shell::AbrirQueryFuncionario(base.QFunc(), code, name, QStringLiteral("NR_CPF"));

    QStringList titles;
    QStringList fields;
    for (const shell::ListColumn &c : shell::employeeColumns()) {
        titles << QString::fromUtf8(c.title);
        fields << QString::fromLatin1(c.field);
    }
    printRow(io, titles);
    for (base.QFunc().first(); !base.QFunc().isEmpty() && !base.QFunc().eof(); base.QFunc().next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << (base.QFunc().fieldIndex(f) < 0 ? QString() : base.QFunc().text(f));
        printRow(io, cells);
    }
    return Ok;
}

}  // namespace cli
