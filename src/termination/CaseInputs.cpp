/*
 * Holds the values of the case page's inputs in one hash and checks access to them against the
 * control catalogue. The typed readers and setters treat a wrong name or kind as a programming
 * error and throw, while the text form used for overrides answers with a message. Both routes end
 * in the same setters, so a value is stored in one form whichever way it came. Loading rewrites
 * the fixed controls straight from the catalogue.
 */
#include "CaseInputs.h"

#include "NumberInput.h"

#include "core/DateText.h"

#include <stdexcept>

namespace termination {

namespace {

// Works by exclusion, so a newly added kind counts as text until it is listed here; the default
// branch of setValue() makes the same assumption.
bool holdsText(ControlKind kind)
{
    return kind != ControlKind::CheckBox && kind != ControlKind::RadioGroup && kind != ControlKind::DataField;
}

// An empty date edit, however a widget reports it (blanks, "//", the mask).
bool blankDateText(const QString &text)
{
    // Only slashes and outer blanks are dropped, so the mask counts as blank but "  /  /2024"
    // leaves "2024" and does not.
    return QString(text).remove(QLatin1Char('/')).trimmed().isEmpty();
}

// Must not return: controlOf() dereferences its pointer right after the check that calls this.
[[noreturn]] void misuse(const QString &what)
{
    throw std::logic_error(what.toStdString());
}

}  // namespace

CaseInputs::CaseInputs()
{
    // Gives each input an entry from the start, so the readers need no case for a missing value.
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::DataField)
            m_values.insert(c.name, c.atCreation);
    }
}

const ControlDef &CaseInputs::controlOf(const QString &name) const
{
    const ControlDef *c = findControl(name);
    if (!c || c->kind == ControlKind::DataField)
        misuse(QStringLiteral("Controle de entrada desconhecido: %1").arg(name));
    return *c;
}

QString CaseInputs::text(const QString &name) const
{
    const ControlDef &c = controlOf(name);
    // QStringList::value() returns an empty text for an index outside the list, so an index of -1
    // reads as empty.
    if (c.kind == ControlKind::RadioGroup)
        return c.items.value(m_values.value(name).toInt());
    if (!holdsText(c.kind))
        misuse(QStringLiteral("%1 não tem texto").arg(name));
    return m_values.value(name).toString();
}

int CaseInputs::itemIndex(const QString &name) const
{
    if (controlOf(name).kind != ControlKind::RadioGroup)
        misuse(QStringLiteral("%1 não é um grupo de opções").arg(name));
    return m_values.value(name).toInt();
}

bool CaseInputs::checked(const QString &name) const
{
    if (controlOf(name).kind != ControlKind::CheckBox)
        misuse(QStringLiteral("%1 não é uma caixa de marcação").arg(name));
    return m_values.value(name).toBool();
}

// Does not check that a date text is a real date; apply() does that before calling. Storing one
// mask for all blank forms makes "" and "//" equal when two CaseInputs are compared.
void CaseInputs::setText(const QString &name, const QString &text)
{
    const ControlDef &c = controlOf(name);
    if (!holdsText(c.kind))
        misuse(QStringLiteral("%1 não tem texto").arg(name));
    // An empty date edit shows its mask.
    if (c.kind == ControlKind::DateEdit && blankDateText(text))
        m_values[name] = QString::fromLatin1(kBlankDate);
    else
        m_values[name] = text;
}

void CaseInputs::setItemIndex(const QString &name, int index)
{
    const ControlDef &c = controlOf(name);
    if (c.kind != ControlKind::RadioGroup)
        misuse(QStringLiteral("%1 não é um grupo de opções").arg(name));
    // -1, no item chosen, is accepted here but refused by apply(), which takes only the number of
    // an existing item.
    if (index < -1 || index >= c.items.size())
        misuse(QStringLiteral("%1: item %2 inexistente").arg(name).arg(index));
    m_values[name] = index;
}

void CaseInputs::setChecked(const QString &name, bool checked)
{
    if (controlOf(name).kind != ControlKind::CheckBox)
        misuse(QStringLiteral("%1 não é uma caixa de marcação").arg(name));
    m_values[name] = checked;
}

QVariant CaseInputs::value(const QString &name) const
{
    // Called only for its check: without it an unknown name would quietly return a null QVariant.
    controlOf(name);
    return m_values.value(name);
}

// The QVariant is converted to the control's kind, so a null one becomes false, item 0 or an empty
// text.
void CaseInputs::setValue(const QString &name, const QVariant &value)
{
    switch (controlOf(name).kind) {
    case ControlKind::CheckBox: setChecked(name, value.toBool()); break;
    case ControlKind::RadioGroup: setItemIndex(name, value.toInt()); break;
    default: setText(name, value.toString()); break;
    }
}

// Each check returns before the first write, so a refused text leaves the old value in place. The
// name is looked up with findControl() because an unknown one is an input mistake here and must
// not throw.
QString CaseInputs::apply(const QString &name, const QString &valueText)
{
    const ControlDef *c = findControl(name);
    if (!c)
        return QStringLiteral("Controle desconhecido: %1").arg(name);
    const QString quoted = QStringLiteral("\"%1\"").arg(valueText);
    switch (c->kind) {
    case ControlKind::DataField:
        return QStringLiteral("%1 mostra um campo da folha e não pode ser alterado aqui.").arg(name);
    case ControlKind::CheckBox:
        if (valueText != QLatin1String("0") && valueText != QLatin1String("1"))
            return QStringLiteral("Valor inválido para %1: %2 (use 0 ou 1).").arg(name, quoted);
        setChecked(name, valueText == QLatin1String("1"));
        return {};
    case ControlKind::RadioGroup: {
        bool ok = false;
        const int index = valueText.toInt(&ok);
        // toInt() returns 0 on failure, so without ok a text such as "abc" would choose the first
        // item. With three items, "2" is taken and "3" is refused with the range 0 to 2.
        if (!ok || index < 0 || index >= c->items.size())
            return QStringLiteral("Valor inválido para %1: %2 (use o número do item, de 0 a %3).")
                .arg(name, quoted)
                .arg(c->items.size() - 1);
        setItemIndex(name, index);
        return {};
    }
    case ControlKind::DateEdit:
        if (!blankDateText(valueText) && !core::tryParseDate(valueText))
            return QStringLiteral("Data inválida para %1: %2 (use dd/mm/aaaa).").arg(name, quoted);
        break;
    case ControlKind::NumberEdit:
    case ControlKind::MoneyEdit:
        if (const QString problem = numberTextProblem(name, valueText); !problem.isEmpty())
            return problem;
        break;
    case ControlKind::ComboBox:
    case ControlKind::Edit:
    case ControlKind::FileNameEdit: break;
    }
    setText(name, valueText);
    return {};
}

QString CaseInputs::applyAssignment(const QString &assignment)
{
    // Splits at the first "=", so the value may contain more of them: "eArqXml=a=b.xml" sets
    // "a=b.xml". A missing or leading "=" is refused, while "NAME=" passes an empty value on.
    const int at = assignment.indexOf(QLatin1Char('='));
    if (at <= 0)
        return QStringLiteral("Use NOME=VALOR: %1").arg(assignment);
    return apply(assignment.left(at), assignment.mid(at + 1));
}

void CaseInputs::resetForLoading()
{
    for (const ControlDef &c : caseControls()) {
        // Writes without the setters' checks, so atLoading must already have the type its kind
        // holds. Fixed is the default of ControlDef: a DataField left with it would gain an entry
        // here.
        if (c.loading == Loading::Fixed)
            m_values[c.name] = c.atLoading;
    }
}

bool isCovered(const CoveringPanel &panel, const CaseInputs &inputs)
{
    // The comparison is case-sensitive, so "Sim" or an empty combo box keeps the taker panel
    // covered. For the radio groups below, an index of -1 does not cover.
    if (panel.controlledBy == QLatin1String("CbxTomador"))
        return inputs.text(panel.controlledBy) != QLatin1String("SIM");
    return inputs.itemIndex(panel.controlledBy) == 0;
}

}  // namespace termination
