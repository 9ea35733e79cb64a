#pragma once

#include "core/NumberText.h"

#include <QString>

#include <optional>

namespace termination {

// The number edits of the case page read their texts with core's one
// reading (core/NumberText.h).
using core::NumberReading;
using core::numberTextValue;
using core::readNumberText;
using core::typingMayContinue;

// Empty when `text` is accepted; else the message for the operator, naming
// the control `name` (a number or money edit of the catalogue).
QString numberTextProblem(const QString &name, const QString &text);
// The same for any named input holding an amount (`money`) or a number.
QString numberTextProblem(const QString &name, const QString &text, bool money);

class CaseInputs;
struct RefusedNumber {
    QString control;  // objectName
    QString message;  // numberTextProblem()
};
// The first number or money input of `inputs`, in the page's order, whose
// text is refused; nullopt when every one is accepted.
std::optional<RefusedNumber> firstRefusedNumber(const CaseInputs &inputs);

}  // namespace termination
