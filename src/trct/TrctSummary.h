#pragma once

#include "core/MemTable.h"
#include "core/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace trct {

class TrctDataSet;

inline constexpr char kGroupEarnings[] = "VERBAS RESCISÓRIAS";
inline constexpr char kGroupDeductions[] = "DEDUÇÕES";
inline constexpr char kTotalEarningsLine[] = "TOTAL RESCISÓRIO BRUTO";
inline constexpr char kTotalDeductionsLine[] = "TOTAL DAS DEDUÇÕES";
inline constexpr char kNetAmountLine[] = "VALOR RESCISÓRIO LÍQUIDO";

// The two layouts of the TRCT window's RgModelo.
enum class Model { Normal, Resumido };

// A layout named as the operator names it: "1" or "2", the item's caption
// ("1 - Normal", "2 - Resumido") or its name, in any letter case; nullopt
// for anything else. The command line reads every choice of layout so.
std::optional<Model> modelFromText(const QString &text);
// The accepted values, for a message: "1 (Normal) ou 2 (Resumido)".
QString modelChoices();

// The quantities the operator types beside the lines of the TRCT window
// (days, hours, percentages, twelfths, the vacation period). They are not
// stored anywhere: they only go into the printed line names. A new value has
// every input empty and the hours box unticked.
class OperatorInputs {
public:
    static constexpr char kHoursBox[] = "chk_50_emHoras";

    // The text inputs by control name, in the window's order.
    static const QStringList &names();
    static bool isInput(const QString &name);  // a text input or the hours box

    QString text(const QString &name) const;  // throws std::logic_error for an unknown name
    void setText(const QString &name, const QString &text);
    bool inHours() const { return m_inHours; }
    void setInHours(bool hours) { m_inHours = hours; }

    // What "{name}" becomes in a printed line name: the typed text; for the
    // hours box "horas" or "dias".
    QString quantity(const QString &name) const;

    // "NOME=VALOR" (the hours box takes 0 or 1). Empty when applied, else the
    // message for the operator; nothing changes then.
    QString applyAssignment(const QString &assignment);

private:
    QHash<QString, QString> m_texts;
    bool m_inHours = false;
};

// The summarised table JvVerbasResc_Resumido (Tipo, Rubrica, Valor) with its
// counters, and the preparation that fills it and the two line lists of the
// data set from the record, in one pass.
class TrctSummary {
public:
    explicit TrctSummary(TrctDataSet &data);

    core::MemTable &JvVerbasResc_Resumido() { return m_table; }
    const core::MemTable &JvVerbasResc_Resumido() const { return m_table; }
    int iVerbasQTD = 0;
    int iDescQTD = 0;

    // Builds the three lists from the record, the quantities and the model.
    // The caller empties and opens the two line lists first.
    void PreparaTabValoresResumido(const OperatorInputs &inputs, Model model);
    // Empties the line lists, then prepares: what each preview does.
    void prepare(const OperatorInputs &inputs, Model model);

    void AddValorResumido(const QString &Tipo, const QString &Rubrica, core::Money Valor, bool Obrigatorio,
                          bool Omitir);
    void InsereVerbaRescisoria(const QString &Rubrica, core::Money Valor);
    void InsereDeducao(const QString &Rubrica, core::Money Valor);

private:
    void addFillers(const QString &group, int count);
    void addLines(const QString &group, bool earnings, const OperatorInputs &inputs);

    TrctDataSet &m_data;
    core::MemTable m_table;
    Model m_model = Model::Normal;
};

// Fillers after a group's named lines, so that its total falls in the third
// cell of a three-cell row: 1 after 1, 4, ..., 34; 2 after 3, 6, ..., 36;
// none otherwise.
int fillersAfter(int count);

}  // namespace trct
