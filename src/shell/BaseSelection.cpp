#include "BaseSelection.h"

#include "payroll/DatabaseError.h"

namespace shell {

QString deriveCompanyFolder(const QString &aliasPathLine, const QString &diretorio)
{
    return aliasPathLine.mid(5, 3) + diretorio;
}

QString companyFolderText(const Settings &settings, const QString &diretorio)
{
    return deriveCompanyFolder(settings.aliasPathLine(), diretorio);
}

QString existingFolder(const Settings &settings, const QString &folderText)
{
    return settings.drives.existingFolder(folderText.trimmed());
}

void openCompanyRegister(const Settings &settings, payroll::Table &register_)
{
    register_.close();
    const QString folderText = QString::fromLatin1(kRegisterFolder);
    const QString folder = existingFolder(settings, folderText);
    if (folder.isEmpty()) {
        QString why;
        if (!settings.isLoaded())
            why = settings.problem;
        else if (!settings.drives.isMapped(folderText.at(0)))
            why = QStringLiteral("a unidade C: não está configurada em %1").arg(settings.iniFile);
        else
            why = QStringLiteral("a pasta %1 não existe").arg(settings.drives.resolve(folderText));
        throw payroll::DatabaseError(QStringLiteral("Não foi possível abrir o cadastro de empresas %1 em %2: %3.")
                                         .arg(QString::fromLatin1(kRegisterTable), folderText, why));
    }
    register_.setFolder(folder);
    register_.setTableName(QString::fromLatin1(kRegisterTable));
    register_.open();
}

bool locateCompany(payroll::Table &register_, const QString &codigo)
{
    // Codigo is a number: "01" and "1" name the same company.
    bool isNumber = false;
    const int code = codigo.trimmed().toInt(&isNumber);
    return isNumber && register_.locate(QStringLiteral("Codigo"), QString::number(code));
}

void openBranches(payroll::Query &qFilial, const QString &folder)
{
    qFilial.close();
    qFilial.setFolder(folder);
    qFilial.setSql({QStringLiteral("SELECT CGC, NOME, FIL_CEP, FIL_ENDERE, FIL_NUMERO, FIL_BAIRRO, FIL_CIDADE, "
                                   "FIL_ESTADO, COD_CNAE, CODIGO"),
                    QStringLiteral(" FROM Filial")});
    qFilial.setParams({});
    qFilial.open();
}

QStringList branchNames(payroll::Query &qFilial)
{
    QStringList names;
    if (!qFilial.isOpen())
        return names;
    for (qFilial.first(); !qFilial.isEmpty() && !qFilial.eof(); qFilial.next())
        names << qFilial.text(QStringLiteral("NOME"));
    qFilial.first();
    return names;
}

bool positionBranch(payroll::Query &qFilial, const QString &name)
{
    return qFilial.locate(QStringLiteral("NOME"), name);
}

bool pointAtBase(payroll::Query &qFunc, payroll::Query &qFilial, const QString &folder, const QString &branchName)
{
    qFunc.close();
    qFunc.setFolder(folder);
    openBranches(qFilial, folder);
    return positionBranch(qFilial, branchName);
}

}  // namespace shell
