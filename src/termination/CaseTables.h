#pragma once

#include "core/MemTable.h"

#include <QVector>

namespace termination {

// Field lists of the case tables (names and widths as the readers use them).
QVector<core::FieldDef> feriasFields();              // JVFerias
QVector<core::FieldDef> decimosTerceirosFields();    // Jv13SalariosPagos
QVector<core::FieldDef> movTrabalhadorFields();      // JvMovTrabalhador
QVector<core::FieldDef> tipoMovFields();             // JvTipoMov
QVector<core::FieldDef> dadosFinanceirosFields();    // JvDadosFinaceiros, with the calculated fields
QVector<core::FieldDef> outrosDescontosFields();     // JvOutrosDescontos
QVector<core::FieldDef> codigosRubricasExtFields();  // JvCodigosRubricasExt (filled by the Homolognet writer)

// Calculated descriptions of JvDadosFinaceiros.
QString formacaoSalarioText(const QString &code);  // "1" Fixo, "2" Variavel, "3" Fixo + Variavel
QString tipoSalarioText(const QString &code);      // "1" Hora, "2" Mensal, "3" Diario

// The 42 movement kinds, in the order they are added: each line is the code
// padded with blanks to three characters, one blank and the description.
const QStringList &movementKindLines();
// Closes, reopens and fills JvTipoMov from those lines, so that it lists
// them in reverse: Z19 first, M last.
void fillTipoMov(core::MemTable &tipoMov);
// The code of the movement kind that a typed Motivo names, as JvTipoMov holds
// it. Codes are stored padded with blanks ("P1 ", "M  ") and typed without
// ("P1", "M"), so trailing blanks on either side do not count. The typed text
// itself when no kind has that code.
QString movementKindCode(const core::MemTable &tipoMov, const QString &typed);

// The in-memory tables of the case page. Every table is open (and empty)
// after construction except JvTipoMov, which is filled. Loading closes and
// refills the case tables; "<< Voltar" closes four of them (closeOnBack()).
// JvMovTrabalhadorBeforePost is installed: before a movement is stored, the
// description that the kind list (DblMotivoMov) shows for its Motivo, that
// is the DescMotivo of JvTipoMov's row with that code, is copied into it.
class CaseTables {
public:
    CaseTables();
    CaseTables(const CaseTables &) = delete;
    CaseTables &operator=(const CaseTables &) = delete;

    core::MemTable JVFerias;
    core::MemTable Jv13SalariosPagos;
    core::MemTable JvMovTrabalhador;
    core::MemTable JvTipoMov;
    core::MemTable JvDadosFinaceiros;
    core::MemTable JvOutrosDescontos;
    core::MemTable JvCodigosRubricasExt;

    // "<< Voltar": empties JVFerias, Jv13SalariosPagos, JvMovTrabalhador and
    // JvDadosFinaceiros (not JvOutrosDescontos, not JvTipoMov).
    void closeOnBack();
};

}  // namespace termination
