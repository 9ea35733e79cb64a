#pragma once

#include "core/MemTable.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace payroll {
class Dataset;
}

namespace dirf {

// The employee list JvFuncionarios: one row per CPF, in the order added
// (ascending CPF), with the selection flag Enviar.
std::unique_ptr<core::MemTable> newEmployeeList(QObject *parent = nullptr);

// `Texto` with "0" added on the left up to 11 characters; a longer text is
// returned as it is (the width given is not used, as in the window).
QString PreencheZerosEsquerda(const QString &Texto, int Tamanho);

// Who left before the base year: out of the declaration's list, but still
// on the income statements' (a termination paid in the next January).
enum class EarlierLeavers { LeftOut, Listed };

// Fills the list from the rows of QFunc (ordered by NR_CPF) for the base
// year: leaves out who came after the year, who has no CPF and (unless
// listed) who left before it; two registrations of one CPF become one row,
// the later giving CodigoExtra1 and its dates. The list is emptied first.
void fillEmployeeList(payroll::Dataset &QFunc, int baseYear, core::MemTable &JvFuncionarios,
                      EarlierLeavers earlierLeavers = EarlierLeavers::LeftOut);
// The fields of QFunc it reads: a QFunc shown in no grid needs no others.
QStringList employeeListFields();

// Enviar on every row.
void setAllSelected(core::MemTable &JvFuncionarios, bool selected);

// Leaves only the people of `cpfs` (comma-separated; zeros added on the
// left) selected. The message naming a CPF that is not on the list of
// `baseYear`, empty when all are.
QString selectOnly(core::MemTable &JvFuncionarios, const QString &cpfs, int baseYear);

}  // namespace dirf
