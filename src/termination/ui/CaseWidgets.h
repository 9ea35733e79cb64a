#pragma once

#include "termination/CaseInputs.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVariant>

class QButtonGroup;
class QLabel;

namespace termination::ui {

// A date edit: dd/mm/yyyy typed over a mask; empty it shows "  /  /    ".
// Its value is the text as shown, blanks included.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    QString value() const { return displayText(); }
    void setValue(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// A money edit: while the operator types it shows the plain value; away
// from the focus it shows the value with the format ",0.00##". Its value is
// always the plain text.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);
    QString value() const;
    void setValue(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString shownText() const;
    QString m_value;
};

// A radio group: a frame with its caption (wrapped when narrow) over its
// items. Its value is the index of the chosen item, -1 when none.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QStringList items() const;
    QString caption() const;

signals:
    void clicked(int index);  // by the operator only

private:
    QButtonGroup *m_buttons = nullptr;
    QLabel *m_caption = nullptr;
};

// Creates the control of a catalogue entry, named after it (objectName),
// with its items, hint and creation value.
QWidget *createControl(const ControlDef &def, QWidget *parent = nullptr);

// The value of a control as CaseInputs holds it (bool, int or QString), and
// the reverse. A DataField's value is its text.
QVariant controlValue(const QWidget *control);
void setControlValue(QWidget *control, const QVariant &value);

}  // namespace termination::ui
