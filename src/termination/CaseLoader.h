#pragma once

#include "CaseFill.h"
#include "CaseInputs.h"
#include "Record.h"

#include "core/Outcome.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace termination {

class CaseTables;

inline constexpr char kNoTerminationDate[] = "Primeiro, informe a data de afastamento...";
inline constexpr char kNoUnionCode[] = "Primeiro, informe o código do sindicato no funcionário...";

// Texts of the read-only fields of the case page (DataField controls of the
// catalogue) by control name, as the window shows them.
using DisplayTexts = QHash<QString, QString>;

// Where the case comes from: the current rows of QFunc and QFilial and the
// folders.
struct CaseSource {
    Record employee;        // current row of QFunc (all CADFUN fields)
    Record branch;          // current row of QFilial
    QString companyFolder;  // folder of QFilial
    QString appFolder;      // the executable's folder (holds "Arquivos")
};

// The payroll rows the case page shows beside the inputs.
struct LoadedCase {
    Record employee;  // as read again from CADFUN at loading
    Record branch;
    Record sindicato;  // QSindicato: empty when no union matches
    Record tomador;    // QTomador: the employee's taker, or the first of the table
    DisplayTexts shown;
};

// The house number and street split from ENDERECO.
struct AddressParts {
    QString street;  // edEnderecoFuncionario
    QString number;  // edNumeroFuncionario (empty unless exactly one comma)
};
AddressParts splitAddress(const QString &address);

// The proposals of loading: the cause item for CAUS_RESC, contract type and
// category items for Vinculo (empty text: no proposal).
QString proposedCause(const QString &causResc);
struct ContractProposal {
    QString contractType;  // i_TPContratoTrabalho
    QString category;      // i_TPCategoriaTrabalhador
};
ContractProposal proposedContract(const QString &vinculo);

// The default Homolognet file name: <appFolder>/Arquivos/<CODFUN>.xml.
QString defaultXmlFileName(const QString &appFolder, const QString &employeeCode);

// DataAvisoPrevio of the employee in CADFUN_2.DB of the folder, as
// dd/mm/yyyy, or the blank date when there is no table, row or date.
QString noticeDateText(const QString &folder, const QString &employeeCode);

// The texts of the read-only fields for the given rows.
DisplayTexts displayTexts(const Record &employee, const Record &branch, const Record &sindicato, const Record &tomador);

// "   Selecionar o Funcionario >>" without the window: checks the
// preconditions, reads the union and the service taker, fills the case
// tables and sets the inputs (keeping the kept ones). A precondition that
// fails (no termination date, no union code, the employee's row gone from
// CADFUN or changed since the list was read) refuses by its rule and leaves
// inputs and tables untouched. The holiday and 13th failures are the
// findings: loading goes on past them, and whoever uses the case decides
// whether it may be used with periods missing. Any other failure of the
// payroll refuses with its message, the findings so far kept, and stops the
// loading where it happened: what was done stays done, and `loaded` holds
// what was read (its `shown` is set once the union and the service taker
// were). Nothing is written to the payroll.
core::Outcome<core::Done> loadCase(const CaseSource &source, CaseInputs &inputs, CaseTables &tables,
                                   LoadedCase &loaded);

}  // namespace termination
