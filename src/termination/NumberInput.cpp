#include "NumberInput.h"

#include "CaseInputs.h"

#include "core/Locale.h"

#include <limits>

namespace termination {

NumberReading readNumberText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return NumberReading::Accepted;
    if (!core::Money::isAmountText(text))
        return NumberReading::NotANumber;
    // Within range whatever the places it is rounded to later.
    if (!core::Money::parseRounded(text, 0))
        return NumberReading::OutOfRange;
    return NumberReading::Accepted;
}

std::optional<core::Money> numberTextValue(const QString &text, int decimals)
{
    if (readNumberText(text) != NumberReading::Accepted)
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return core::Money();
    return core::Money::parseRounded(text, decimals);
}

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
            .arg(money ? QStringLiteral("Valor") : QStringLiteral("Número"), name, quoted,
                 core::regionalLocale().toString(
                     qlonglong(std::numeric_limits<std::int64_t>::max() / core::Money::kScale)));
    }
    return {};
}

bool typingMayContinue(const QString &text)
{
    switch (readNumberText(text)) {
    case NumberReading::Accepted: return true;
    case NumberReading::OutOfRange: return false;  // more digits only make it larger
    case NumberReading::NotANumber: break;
    }
    const QChar decimal = core::decimalSeparator();
    const QChar group = core::groupSeparator();
    bool decimalSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && i == 0)
            continue;
        if (c == decimal) {
            if (decimalSeen)
                return false;
            decimalSeen = true;
        } else if (c == group || c == QLatin1Char('.')) {
            if (decimalSeen)
                return false;  // grouping belongs before the decimals
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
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
