#pragma once

#include "Record.h"

#include "core/MemTable.h"
#include "core/Money.h"

#include <QString>

#include <functional>

namespace termination {

// Shows an error message to the operator (a message box with an OK button
// in the window, stderr in the CLI) and returns when it was seen.
using ErrorReporter = std::function<void(const QString &message)>;

inline constexpr char kFeriasError[] = "Erro ao obter dados de férias do funcionário selecionado!";
inline constexpr char kDecimoTerceiroError[] = "Erro ao obter dados de 13º do funcionário selecionado!";

// The fills of the case tables. Each empties its table (close and open)
// and fills it from the employee's pay entries in the company folder.
//
// Holiday periods: a failure reading the entries is reported with
// kFeriasError followed, on a line of its own, by the engine's reason, and
// the fill goes on with the due and proportional periods.
void fillFerias(core::MemTable &JVFerias, const Record &employee, const QString &folder, const ErrorReporter &report);
// 13th salaries: the five most recent years before the termination year,
// then the proportional 13th of the termination year first. A failure
// reading the entries is reported with kDecimoTerceiroError and the
// engine's reason, as above, and the fill goes on with the termination year.
void fillDecimosTerceiros(core::MemTable &Jv13SalariosPagos, const Record &employee, const QString &folder,
                          const ErrorReporter &report);
// The 24 most recent months with official non-discount entries, oldest
// first. Throws payroll::DatabaseError.
void fillMonths(core::MemTable &JvDadosFinaceiros, const Record &employee, const QString &folder);
// The termination month's discounts of non-official codes, one row per
// code, summed. Throws payroll::DatabaseError.
void fillOutrosDescontos(core::MemTable &JvOutrosDescontos, const Record &employee, const QString &folder);

// M of the proportional 13th salary, from the dd/mm/yyyy texts of the
// admission and termination dates (0 at least).
int proportionalMonths(const QString &admission, const QString &termination);
// VLR_SALAR / 12 x M, to the nearest 1/10000.
core::Money proportionalThirteenth(core::Money salary, int months);

// TipoSalario of a month from the employee's TIPO_PAG text.
QString tipoSalarioFor(const QString &tipoPag);

}  // namespace termination
