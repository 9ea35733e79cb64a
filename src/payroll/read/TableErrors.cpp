#include "payroll/read/TableErrors.h"

#include <QDir>

namespace payroll::errors {

namespace {
QString shown(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}
}  // namespace

QString tableNotFound(const QString &table, const QString &folder)
{
    return QStringLiteral("Tabela \"%1\" não encontrada na pasta %2").arg(table, shown(folder));
}

QString folderNotFound(const QString &folder)
{
    return QStringLiteral("A pasta %1 não existe").arg(shown(folder));
}

QString unreadable(const QString &table, const QString &folder, const QString &reason)
{
    return QStringLiteral("Não foi possível ler a tabela \"%1\" na pasta %2: %3").arg(table, shown(folder), reason);
}

QString changedWhileReading(const QString &table, const QString &folder)
{
    return QStringLiteral(
               "A tabela \"%1\" na pasta %2 mudou enquanto era lida; feche o programa da folha e tente de novo")
        .arg(table, shown(folder));
}

QString notParadox(const QString &table, const QString &folder)
{
    return QStringLiteral("O arquivo da tabela \"%1\" na pasta %2 não é uma tabela Paradox").arg(table, shown(folder));
}

QString notRegularFile(const QString &table, const QString &folder)
{
    return QStringLiteral("O arquivo da tabela \"%1\" na pasta %2 não é um arquivo comum (%3)")
        .arg(table, shown(folder), QStringLiteral("é uma pasta, um dispositivo ou um canal"));
}

QString unknownVersion(const QString &table, const QString &folder, int versionByte)
{
    return QStringLiteral("A tabela \"%1\" na pasta %2 é de uma versão do Paradox que não pode ser lida (código %3)")
        .arg(table, shown(folder))
        .arg(versionByte);
}

QString damaged(const QString &table, const QString &folder, const QString &detail)
{
    return QStringLiteral("A tabela \"%1\" na pasta %2 está danificada: %3").arg(table, shown(folder), detail);
}

QString passwordProtected(const QString &table, const QString &folder)
{
    return QStringLiteral("A tabela \"%1\" na pasta %2 é protegida por senha e não pode ser lida")
        .arg(table, shown(folder));
}

QString unknownFieldType(const QString &table, const QString &folder, const QString &field)
{
    return QStringLiteral("O campo \"%3\" da tabela \"%1\" na pasta %2 tem um tipo desconhecido")
        .arg(table, shown(folder), field);
}

QString fieldUnreadable(const QString &table, const QString &folder, const QString &field, const QString &reason)
{
    return QStringLiteral("Não foi possível ler o campo \"%3\" da tabela \"%1\" na pasta %2: %4")
        .arg(table, shown(folder), field, reason);
}

QString fieldNotFound(const QString &field, const QString &dataset)
{
    return QStringLiteral("Campo \"%1\" não encontrado na %2").arg(field, dataset);
}

}  // namespace payroll::errors
