#include "TrctFromBase.h"

#include "CommandMessages.h"

#include "trct/TrctGathering.h"

namespace cli {

namespace {

trct::Model modelOf(const QString &text)
{
    if (text.isEmpty())
        return trct::Model::Normal;
    return modelOption(QStringLiteral("modelo"), text);
}

// The operator's correction of one field of the gathered record.
void applyCorrection(trct::TrctDataSet &data, const QString &assignment)
{
    const int equals = assignment.indexOf(QLatin1Char('='));
    if (equals < 0)
        throw UsageError{QStringLiteral("informe a correção como CAMPO=VALOR: %1").arg(assignment)};
    const QString field = assignment.left(equals);
    if (data.JvTermoRescisao().fieldIndex(field) < 0)
        throw UsageError{QStringLiteral("o termo de rescisão não tem o campo %1").arg(field)};
    const QString problem = data.setFieldText(field, assignment.mid(equals + 1));
    if (!problem.isEmpty())
        throw UsageError{problem};
}

}  // namespace

trct::Model modelOption(const QString &option, const QString &text)
{
    const std::optional<trct::Model> model = trct::modelFromText(text);
    if (!model)
        throw UsageError{QStringLiteral("--%1 aceita %2, não \"%3\"").arg(option, trct::modelChoices(), text)};
    return *model;
}

core::Outcome<std::unique_ptr<TrctFromBase>> prepareTrctFromBase(Args &reader, Io &io)
{
    auto t = std::make_unique<TrctFromBase>();
    const QString kinds = reader.option(QStringLiteral("tipos"));
    const QStringList corrections = reader.options(QStringLiteral("campo"));
    const QStringList quantities = reader.options(QStringLiteral("quantidade"));
    t->model = modelOf(reader.option(QStringLiteral("modelo")));
    QString title = reader.option(QStringLiteral("titulo"));
    if (title.isEmpty())
        title = QString::fromUtf8(trct::kDefaultTitle);
    for (const QString &quantity : quantities) {
        const QString problem = t->quantities.applyAssignment(quantity);
        if (!problem.isEmpty())
            throw UsageError{problem};
    }
    core::Outcome<std::unique_ptr<CaseFromBase>> loading = loadCaseFromBase(reader, io);
    if (loading.refused())
        return loading.why();
    t->base = std::move(loading.value());

    CommandMessages boxes(io);
    if (!kinds.isEmpty())
        boxes.answer(QString::fromUtf8(trct::kKindsTitle), kinds);
    const trct::TrctSource source{t->base->inputs, t->base->loaded.shown, t->base->loaded.employee, t->base->folder};
    const core::Outcome<trct::GatherResult> gathered = trct::gatherTrct(source, t->data, boxes);
    if (gathered.refused())
        return gathered.why();
    if (!gathered->vacation.start.isEmpty() || !gathered->vacation.end.isEmpty()) {
        t->quantities.setText(QStringLiteral("eFeriasVencidasInicial"), gathered->vacation.start);
        t->quantities.setText(QStringLiteral("eFeriasVencidasFinal"), gathered->vacation.end);
        // A quantity given on the command line is the operator's own.
        for (const QString &quantity : quantities)
            t->quantities.applyAssignment(quantity);
    }

    t->proposals = gathered->proposals;
    t->unrelated = gathered->unrelated;
    for (const QString &correction : corrections)
        applyCorrection(t->data, correction);
    t->request = trct::preparePreview(t->data, t->summary, t->quantities, t->model, title);
    return t;
}

}  // namespace cli
