#include "TrctFieldEdit.h"

#include "trct/TrctDataSet.h"

#include "core/Messages.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace trct::ui {

TrctFieldEdit::TrctFieldEdit(TrctDataSet &dataSet, const QString &field, core::Messages &messages, QWidget *parent)
    : QLineEdit(parent), m_data(dataSet), m_field(field), m_messages(messages)
{
    setObjectName(QStringLiteral("DBEdit_") + field);
    const core::FieldDef &def = dataSet.JvTermoRescisao().field(field);
    if (def.type == core::FieldType::Text)
        setMaxLength(def.size);
    else
        setAlignment(Qt::AlignRight);
    // As wide as the widest text the field can hold (a CNPJ of 14 of the
    // widest digit, not of the average character), free text up to a
    // screen's share.
    const int width = widthFor(longestText(field));
    if (isNumericField(field) || def.type != core::FieldType::Text)
        setFixedWidth(width);
    else
        setMaximumWidth(std::max(width, widthFor(QString(4, QLatin1Char('W')))));
    refresh();
}

bool TrctFieldEdit::isNumericField(const QString &field)
{
    static const QStringList numeric = {
        "01_Empregador_CnpjCei",
        "07_EmpregadorCep",
        "08_EmpregadorCNAE",
        "09_EmpregadorCnpjObra",
        "10_EmpregadoPisPasep",
        "16_EmpregadoCep",
        "18_EmpregadoCpf",
        "19_EmpregadoDataNasc",
        "24_EmpregadoDataAdmissao",
        "25_EmpregadoDataAvisoPrev",
        "26_EmpregadoDataAfast",
        "28_EmpregadoPerPensAlimentTRCT",
        "29_EmpregadoPerPensAlimentFGTS",
        "31_EmpregadoCodSindical",
    };
    return numeric.contains(field);
}

QString TrctFieldEdit::longestText(const QString &field) const
{
    const core::FieldDef &def = m_data.JvTermoRescisao().field(field);
    const auto widest = [this](const QString &characters) {
        QChar best = characters.front();
        for (const QChar c : characters)
            if (fontMetrics().horizontalAdvance(c) > fontMetrics().horizontalAdvance(best))
                best = c;
        return best;
    };
    if (def.type != core::FieldType::Text) {
        // An amount as shown or typed: sign, up to a billion, four decimals.
        QString amount = QStringLiteral("-0.000.000.000,0000");
        const QChar digit = widest(QStringLiteral("0123456789"));
        amount.replace(QLatin1Char('0'), digit);
        return amount;
    }
    if (isNumericField(field))
        return QString(def.size, widest(QStringLiteral("0123456789")));
    // Free text: the widest capital, as many as a screen line sensibly shows.
    return QString(std::min(def.size, 60), widest(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
}

int TrctFieldEdit::widthFor(const QString &text) const
{
    // What QLineEdit adds around its text: its inner margins (2 px a side),
    // the text and contents margins, the cursor, and the style's frame.
    const QMargins tm = textMargins();
    const QMargins cm = contentsMargins();
    const int inner = fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + tm.left() + tm.right() + cm.left()
        + cm.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, fontMetrics().height()), this).width();
}

void TrctFieldEdit::refresh()
{
    setText(hasFocus() ? m_data.editText(m_field) : m_data.screenText(m_field));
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
