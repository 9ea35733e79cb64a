#include "TrctFieldEdit.h"

#include "trct/TrctDataSet.h"

#include "core/Messages.h"

namespace trct::ui {

TrctFieldEdit::TrctFieldEdit(TrctDataSet &dataSet, const QString &field, core::Messages &messages, QWidget *parent)
    : QLineEdit(parent), m_data(dataSet), m_field(field), m_messages(messages)
{
    setObjectName(QStringLiteral("DBEdit_") + field);
    const core::FieldDef &def = dataSet.JvTermoRescisao().field(field);
    // A box about as wide as what its field holds: a state is two letters.
    const int characters = def.type == core::FieldType::Text ? qBound(4, def.size, 70) : 16;
    setMaximumWidth(fontMetrics().averageCharWidth() * characters + 16);
    if (def.type == core::FieldType::Text)
        setMaxLength(def.size);
    else
        setAlignment(Qt::AlignRight);
    refresh();
}

void TrctFieldEdit::refresh()
{
    setText(hasFocus() ? m_data.editText(m_field) : m_data.displayText(m_field));
    setCursorPosition(0);
}

void TrctFieldEdit::focusInEvent(QFocusEvent *event)
{
    setText(m_data.editText(m_field));
    QLineEdit::focusInEvent(event);
}

void TrctFieldEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    store();
}

void TrctFieldEdit::store()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (text() != m_data.editText(m_field)) {
        const QString problem = m_data.setFieldText(m_field, text());
        if (!problem.isEmpty())
            m_messages.error(problem);
        else
            emit stored();
    }
    refresh();
}

}  // namespace trct::ui
