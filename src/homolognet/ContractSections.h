#pragma once

#include "homolognet/HomolognetCase.h"

namespace homolognet {

class LineWriter;
class Progress;

// The repeated sections of the contract and the list of external codes:
// holiday periods, 13th salaries, movements, the monthly pay history,
// deductions and other deductions, then (separately) the codes.
class ContractSections {
public:
    ContractSections(LineWriter &out, HomolognetCase &homolognetCase, Progress &progress)
        : m_out(out), m_case(homolognetCase), m_progress(progress)
    {
    }

    // Inside <Contrato>, after its own fields; advances JVP1 three times
    // (twice when there are no months).
    void writeSections();
    // After </Empregado>: the external codes used, when there are any.
    void writeCodes();

private:
    void writeFerias();
    void writeDecimosTerceiros();
    void writeMovimentacoes();
    void writeFinanceiro();
    void writeMonth();
    void writeOfficialItems(const QVector<MonthItem> &items, const QString &mesAno, const QString &tipoSalario);
    void writeExternalItems(const QVector<MonthItem> &items, const QString &mesAno);
    void writeDesconto();
    void writeOutros();
    void addCode(const QString &type, const QString &code, const QString &description);

    LineWriter &m_out;
    HomolognetCase &m_case;
    Progress &m_progress;
};

}  // namespace homolognet
