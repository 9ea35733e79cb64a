#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace termination {

// What kind of control an input of the case page is. The value a control
// holds: CheckBox bool (checked), RadioGroup int (item index, 0-based),
// every other kind QString (its text).
enum class ControlKind {
    CheckBox,
    RadioGroup,
    ComboBox,      // the operator may also type a text that is no item
    Edit,          // free text
    NumberEdit,    // a number in regional form ("0", "12,5"); empty allowed
    MoneyEdit,     // an amount, shown with ",0.00##"; empty allowed
    DateEdit,      // dd/mm/yyyy, blank as "  /  /    "
    FileNameEdit,  // a file name, free text
    DataField,     // read-only, shows a field of a payroll row (not held in CaseInputs)
};

// What loading does with a control.
enum class Loading {
    Fixed,       // set to ControlDef::atLoading
    Kept,        // left as it was (carries over from the previous case)
    Computed,    // set from the payroll by the loading
    FollowsRow,  // a DataField: shows its row's field
};

// The payroll row a DataField shows.
enum class RowSource { None, Employee, Branch, Union, Taker };

// One control of the case page `PageArq`, as the window builds it and the
// CLI addresses it by name.
struct ControlDef {
    QString name;  // objectName
    ControlKind kind = ControlKind::Edit;
    int tab = 0;          // page of PageControl2, 0 to 8
    QString caption;      // caption of a check box / radio group, label of the others
    QStringList items;    // radio group and combo box items, in order
    QString group;        // caption of the group box around it, empty when none
    QString hint;         // tooltip, lines separated by "\n"
    QVariant atCreation;  // bool, int or QString as the kind holds; null for DataField
    Loading loading = Loading::Fixed;
    QVariant atLoading;                  // for Loading::Fixed
    RowSource source = RowSource::None;  // for DataField
    QString sourceField;                 // for DataField: the field of the row
};

// Every control of the case page, tab by tab in the order they appear.
const QVector<ControlDef> &caseControls();
const ControlDef *findControl(const QString &name);  // nullptr when unknown

// Tab captions of PageControl2, index 0 to 8, and the page's own caption.
const QStringList &caseTabCaptions();
inline constexpr char kCasePageCaption[] = "Arquivo a ser gerado :";

// A panel that hides (covers) some inputs while its controlling input says so.
struct CoveringPanel {
    QString name;  // PCobreOpcoes13salarioConvencionado, ...
    int tab = 0;
    QString controlledBy;  // the radio group or combo box that decides
    QStringList covers;    // the controls hidden while covered
};
const QVector<CoveringPanel> &coveringPanels();

class CaseInputs;
// Covered while the method radio group is on item 0 ("1. CLT"), or, for
// the taker panel, unless the text of CbxTomador is exactly "SIM".
bool isCovered(const CoveringPanel &panel, const CaseInputs &inputs);

// Item lists the other parts compare against.
const QStringList &causeItems();         // i_TPCausaAfastamento, 13 items
const QStringList &categoryItems();      // i_TPCategoriaTrabalhador, 7 items
const QStringList &contractTypeItems();  // i_TPContratoTrabalho, 3 items

inline constexpr char kBlankDate[] = "  /  /    ";

// The values of the case page's inputs under their controls' names. A new
// value holds the creation values. DataFields are not held here (see
// DisplayTexts in CaseLoader.h).
//
// Reading or writing a name that is not an input of the catalogue, or with
// the wrong kind, is a programming error and throws std::logic_error.
class CaseInputs {
public:
    CaseInputs();

    QString text(const QString &name) const;   // edits, combos; radio group: the chosen item's text
    int itemIndex(const QString &name) const;  // radio groups
    bool checked(const QString &name) const;   // check boxes

    void setText(const QString &name, const QString &text);
    void setItemIndex(const QString &name, int index);
    void setChecked(const QString &name, bool checked);

    // Generic access for binding widgets by objectName: bool, int or QString
    // according to the control's kind.
    QVariant value(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);

    // An override given as text (the CLI's NAME=VALUE): text for edits and
    // combo boxes, item index for radio groups, 0/1 for check boxes. Date
    // edits only take a date (or a blank); number and money edits only a text
    // that the writers take (NumberInput.h). Returns an empty text when
    // applied, else a Portuguese message; nothing changes then.
    QString apply(const QString &name, const QString &valueText);
    // "NAME=VALUE" form of apply().
    QString applyAssignment(const QString &assignment);

    // Every control with a fixed loading value goes back to it; kept ones
    // stay, computed ones are set by the loading itself.
    void resetForLoading();

    bool operator==(const CaseInputs &other) const { return m_values == other.m_values; }

private:
    const ControlDef &controlOf(const QString &name) const;
    QHash<QString, QVariant> m_values;
};

}  // namespace termination
