#include "NumberInput.h"

#include "CaseInputs.h"

namespace termination {

QString numberTextProblem(const QString &name, const QString &text)
{
    const ControlDef *control = findControl(name);
    return numberTextProblem(name, text, control && control->kind == ControlKind::MoneyEdit);
}

QString numberTextProblem(const QString &name, const QString &text, bool money)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(text);
    switch (readNumberText(text)) {
    case NumberReading::Accepted: return {};
    case NumberReading::NotANumber:
        return money ? QStringLiteral("Valor inválido para %1: %2 (use, por exemplo, 1.234,56).").arg(name, quoted)
                     : QStringLiteral("Número inválido para %1: %2 (use, por exemplo, 12,5).").arg(name, quoted);
    case NumberReading::OutOfRange:
        return QStringLiteral("%1 fora da faixa para %2: %3 (o máximo é %4).")
            .arg(money ? QStringLiteral("Valor") : QStringLiteral("Número"), name, quoted, core::largestNumberText());
    }
    return {};
}

std::optional<RefusedNumber> firstRefusedNumber(const CaseInputs &inputs)
{
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::NumberEdit && c.kind != ControlKind::MoneyEdit)
            continue;
        const QString problem = numberTextProblem(c.name, inputs.text(c.name));
        if (!problem.isEmpty())
            return RefusedNumber{c.name, problem};
    }
    return std::nullopt;
}

}  // namespace termination
