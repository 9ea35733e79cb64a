#pragma once

#include <QLineEdit>

namespace core {
class Messages;
}

namespace trct {
class TrctDataSet;
}

namespace trct::ui {

// An edit box bound to one field of the TRCT record: away from the focus it
// shows the field's display text, while edited its edit text. What the
// operator typed is stored when the edit is left; a text the field does not
// take is refused with a message and the edit shows the stored value again.
class TrctFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    TrctFieldEdit(TrctDataSet &data, const QString &field, core::Messages &messages, QWidget *parent = nullptr);

    const QString &field() const { return m_field; }
    void refresh();  // shows the stored value

    // The widest text the field can hold, in this edit's font, and the width
    // an edit needs to show a text whole.
    QString longestText(const QString &field) const;
    int widthFor(const QString &text) const;
    // A field of digits (CNPJ, CPF, PIS, CEP, dates, percentages).
    static bool isNumericField(const QString &field);

signals:
    void stored();  // a value was stored

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void store();

    TrctDataSet &m_data;
    QString m_field;
    core::Messages &m_messages;
};

}  // namespace trct::ui
