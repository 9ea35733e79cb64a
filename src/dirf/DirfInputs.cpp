/*
 * Supplies the fixed lists and small derivations the declaration's inputs rest on: the choices for
 * the declarant's nature, the reading of a typed year, the structure identifier of a reference
 * year and the default output path. The functions share no state that changes.
 */
#include "dirf/DirfInputs.h"

#include <QRegularExpression>

namespace dirf {

const QStringList &naturezaItems()
{
    static const QStringList items = {
        QStringLiteral("0 - Pessoa jurídica de direito privado."),
        QStringLiteral("1 - Órgãos, autarquias e fundações da administração pública federal."),
        QStringLiteral("2 - Órgãos, autarquias e fundações da administração pública estadual, municipal ou do "
                       "Distrito Federal."),
        QStringLiteral("3 - Empresa pública ou sociedade de economia mista federal."),
        QStringLiteral("4 - Empresa pública ou sociedade de economia mista estadual, municipal ou do Distrito "
                       "Federal."),
        QStringLiteral("8 - Entidade com alteração de natureza jurídica (uso restrito)."),
    };
    return items;
}

std::optional<int> parseYear(const QString &text)
{
    // At most four digits, so toInt cannot overflow. Spaces around the number are trimmed off
    // first; a sign, a decimal part or inner spaces are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    const int year = trimmed.toInt();
    // "0" to "0000" match the pattern and are refused here; "0023" is accepted as year 23.
    return year >= 1 ? std::optional<int>(year) : std::nullopt;
}

QString notAYearMessage(const QString &text)
{
    return QStringLiteral("O ano base \"%1\" não é um ano válido: informe o ano com quatro dígitos, por exemplo 2023.")
        .arg(text);
}

QString structureIdentifierFor(int referenceYear)
{
    switch (referenceYear) {
    case 2023: return QStringLiteral("ARNZRXP");
    case 2024: return QStringLiteral("B3VH8RQ");
    case 2025: return QStringLiteral("R6GP3ZA");
    default: return QString();
    }
}

namespace {

QString fileNameIn(const QString &folderName, const QString &cgc, int baseYear)
{
    const QString y = QString::number(baseYear);
    // The year after the base year comes first in the name: folder Dirf2023, cgc 123 and base year
    // 2023 give C:\Lumera\Dirf2023\123\2023\123-DIRF-2024-2023-ORIGI-NORMAL.TXT.
    return QStringLiteral("C:\\Lumera\\") + folderName + QLatin1Char('\\') + cgc + QLatin1Char('\\') + y
        + QLatin1Char('\\') + cgc + QStringLiteral("-DIRF-") + QString::number(baseYear + 1) + QLatin1Char('-') + y
        + QStringLiteral("-ORIGI-NORMAL.TXT");
}

}  // namespace

QString openingFileName(const QString &cgc, int baseYear)
{
    return fileNameIn(QStringLiteral("Dirf2024"), cgc, baseYear);
}

QString changedFileName(const QString &cgc, int baseYear)
{
    return fileNameIn(QStringLiteral("Dirf") + QString::number(baseYear), cgc, baseYear);
}

}  // namespace dirf
