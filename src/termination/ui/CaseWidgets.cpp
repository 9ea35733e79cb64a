#include "termination/ui/CaseWidgets.h"

#include "termination/NumberInput.h"

#include "core/DateText.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValidator>

namespace termination::ui {

namespace {

// A number or money edit refuses a keystroke that leaves a text no typing
// can make acceptable ("1,2,", a letter, too many digits); the file's writer
// reads the texts by the same rule.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        if (readNumberText(input) == NumberReading::Accepted)
            return Acceptable;
        return typingMayContinue(input) ? Intermediate : Invalid;
    }
};

QValidator *numberValidator(QObject *parent)
{
    return new NumberValidator(parent);
}

QComboBox *createCombo(const ControlDef &def, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(def.items);
    // The causes are long: the box keeps a sensible width, its list shows them whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    return combo;
}

void setComboText(QComboBox *combo, const QString &text)
{
    const int item = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(item);
    if (item < 0)
        combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(0);  // a long item shows its beginning: the code
}

}  // namespace

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("00/00/0000; "));
    setText(QString::fromLatin1(kBlankDate));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

void DateEdit::setValue(const QString &text)
{
    setText(text);
}

// An empty date is typed from its first digit, wherever the edit was entered.
void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (core::isBlankDate(displayText()))
        setCursorPosition(0);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (core::isBlankDate(displayText()))
        setCursorPosition(0);
}

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    setValidator(numberValidator(this));
    // What the operator types is the value at once, shown plain until the edit is left.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) { m_value = typed; });
}

QString MoneyEdit::value() const
{
    return m_value;
}

void MoneyEdit::setValue(const QString &text)
{
    m_value = text;
    setText(hasFocus() ? m_value : shownText());
}

QString MoneyEdit::shownText() const
{
    const auto amount = numberTextValue(m_value, 4);
    return amount && !m_value.trimmed().isEmpty() ? amount->formatGrouped2to4() : m_value;
}

void MoneyEdit::focusInEvent(QFocusEvent *event)
{
    setText(m_value);
    QLineEdit::focusInEvent(event);
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    setText(shownText());
    QLineEdit::focusOutEvent(event);
}

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(parent), m_buttons(new QButtonGroup(this)), m_caption(new QLabel(caption, this))
{
    m_caption->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    auto *line = new QHBoxLayout;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        line->addWidget(button);
    }
    line->addStretch();
    layout->addLayout(line);
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group cannot uncheck its last button.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

QString RadioGroup::caption() const
{
    return m_caption->text();
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (QAbstractButton *button : m_buttons->buttons())
        texts << button->text();
    return texts;
}

QWidget *createControl(const ControlDef &def, QWidget *parent)
{
    QWidget *control = nullptr;
    switch (def.kind) {
    case ControlKind::CheckBox: control = new QCheckBox(def.caption, parent); break;
    case ControlKind::RadioGroup: control = new RadioGroup(def.caption, def.items, parent); break;
    case ControlKind::ComboBox: control = createCombo(def, parent); break;
    case ControlKind::DateEdit: control = new DateEdit(parent); break;
    case ControlKind::MoneyEdit: control = new MoneyEdit(parent); break;
    case ControlKind::NumberEdit: {
        auto *edit = new QLineEdit(parent);
        edit->setAlignment(Qt::AlignRight);
        edit->setValidator(numberValidator(edit));
        control = edit;
        break;
    }
    case ControlKind::Edit:
    case ControlKind::FileNameEdit: control = new QLineEdit(parent); break;
    case ControlKind::DataField: {
        auto *edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        control = edit;
        break;
    }
    }
    control->setObjectName(def.name);
    if (!def.hint.isEmpty())
        control->setToolTip(def.hint);
    if (def.atCreation.isValid())
        setControlValue(control, def.atCreation);
    return control;
}

QVariant controlValue(const QWidget *control)
{
    if (auto *check = qobject_cast<const QCheckBox *>(control))
        return check->isChecked();
    if (auto *radio = qobject_cast<const RadioGroup *>(control))
        return radio->itemIndex();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *date = qobject_cast<const DateEdit *>(control))
        return date->value();
    if (auto *money = qobject_cast<const MoneyEdit *>(control))
        return money->value();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    return {};
}

void setControlValue(QWidget *control, const QVariant &value)
{
    if (auto *check = qobject_cast<QCheckBox *>(control))
        check->setChecked(value.toBool());
    else if (auto *radio = qobject_cast<RadioGroup *>(control))
        radio->setItemIndex(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        setComboText(combo, value.toString());
    else if (auto *date = qobject_cast<DateEdit *>(control))
        date->setValue(value.toString());
    else if (auto *money = qobject_cast<MoneyEdit *>(control))
        money->setValue(value.toString());
    else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value.toString());
        edit->setCursorPosition(0);  // a long text shows its beginning
    }
}

}  // namespace termination::ui
