#include "Relations.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"

namespace maintenance {

namespace {

struct Reference {
    QString table;
    QString key;
    QString description;
    QString caption;
};

std::optional<Reference> referenceOf(const QString &field)
{
    if (field.compare(QLatin1String("HOMOLOGNET"), Qt::CaseInsensitive) == 0)
        return Reference{QStringLiteral("TabRubricas.DB"), QStringLiteral("Codigo"), QStringLiteral("Desc"),
                         QStringLiteral("Rubrica Homolognet")};
    if (field.compare(QLatin1String("COD_TRCT01"), Qt::CaseInsensitive) == 0)
        return Reference{QStringLiteral("TabRubricaTRCT.DB"), QStringLiteral("TRCT"), QStringLiteral("Descricao"),
                         QStringLiteral("Rubrica TRCT")};
    return std::nullopt;
}

QString describe(const QString &folder, const Reference &reference, const QString &code)
{
    if (code.isEmpty())
        return {};
    payroll::Table table(reference.table);
    table.setFolder(folder);
    table.open();
    return table.locate(reference.key, code) ? table.text(reference.description) : QString();
}

}  // namespace

QString relationProblem(const QString &folder, const QString &field, const QString &value)
{
    const auto reference = referenceOf(field);
    if (!reference)
        return QStringLiteral("O campo %1 não é uma relação da rubrica.").arg(field);
    if (value.isEmpty())
        return {};
    payroll::Table table(reference->table);
    table.setFolder(folder);
    table.open();
    if (table.locate(reference->key, value))
        return {};
    return QStringLiteral("O código \"%1\" não existe na tabela %2; escolha em %3 (%4) um código que exista nela "
                          "ou deixe-o vazio.")
        .arg(value, reference->table, reference->caption, field.toUpper());
}

void storeRelation(payroll::Table &histfp, const QString &field, const QString &value)
{
    if (!referenceOf(field))
        throw payroll::DatabaseError(relationProblem(histfp.folder(), field, value));
    const bool homolognet = field.compare(QLatin1String("HOMOLOGNET"), Qt::CaseInsensitive) == 0;
    storeRelations(histfp, homolognet ? std::optional(value) : std::nullopt,
                   homolognet ? std::nullopt : std::optional(value));
}

void storeRelations(payroll::Table &histfp, const std::optional<QString> &homolognet,
                    const std::optional<QString> &trct)
{
    const std::pair<QString, std::optional<QString>> relations[] = {{QStringLiteral("HOMOLOGNET"), homolognet},
                                                                    {QStringLiteral("COD_TRCT01"), trct}};
    for (const auto &[field, value] : relations)
        if (value) {
            const QString problem = relationProblem(histfp.folder(), field, *value);
            if (!problem.isEmpty())
                throw payroll::DatabaseError(problem);
        }
    try {
        for (const auto &[field, value] : relations)
            if (value)
                histfp.setValue(field, *value);
        histfp.post();
    } catch (...) {
        histfp.cancel();
        throw;
    }
}

core::Outcome<core::Done> setRelations(const QString &folder, const QString &hcodigo,
                                       const std::optional<QString> &homolognet, const std::optional<QString> &trct)
{
    return core::guarded([&]() -> core::Outcome<core::Done> {
        payroll::Table histfp(QStringLiteral("HISTFP.DB"));
        histfp.setFolder(folder);
        histfp.open();
        if (!histfp.locate(QStringLiteral("HCODIGO"), hcodigo))
            return core::Refusal{QStringLiteral("A rubrica %1 não existe na tabela HISTFP.").arg(hcodigo), {}};
        storeRelations(histfp, homolognet, trct);
        return core::Done{};
    });
}

core::Outcome<RelationsStored> storeGridRelations(payroll::Table &histfp, const QString &hcodigo,
                                                  const std::optional<QString> &homolognet,
                                                  const std::optional<QString> &trct)
{
    return core::guarded([&]() -> core::Outcome<RelationsStored> {
        if (histfp.text(QStringLiteral("HCODIGO")) != hcodigo)
            return core::Refusal{
                QStringLiteral("A rubrica %1 não está mais na tabela HISTFP; nada foi gravado.").arg(hcodigo), {}};
        // The one failure the grid answers otherwise: the row waits for a reread.
        try {
            storeRelations(histfp, homolognet, trct);
        } catch (const payroll::ChangedSinceRead &conflict) {
            return {RelationsStored{true}, {conflict.message()}};
        }
        return RelationsStored{};
    });
}

QVector<ReferenceCode> referenceCodes(const QString &folder, const QString &field)
{
    const auto reference = referenceOf(field);
    if (!reference)
        throw payroll::DatabaseError(relationProblem(folder, field, QString()));
    payroll::Table table(reference->table);
    table.setFolder(folder);
    table.open();
    QVector<ReferenceCode> codes;
    for (table.first(); !table.isEmpty() && !table.eof(); table.next())
        codes.append({table.text(reference->key), table.text(reference->description)});
    return codes;
}

QString homolognetDescription(const QString &folder, const QString &codigo)
{
    return describe(folder, *referenceOf(QStringLiteral("HOMOLOGNET")), codigo);
}

QString trctDescription(const QString &folder, const QString &trct)
{
    return describe(folder, *referenceOf(QStringLiteral("COD_TRCT01")), trct);
}

}  // namespace maintenance
