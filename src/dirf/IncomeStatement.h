#pragma once

#include "dirf/Collection.h"
#include "dirf/DirfInputs.h"
#include "dirf/ThirdParties.h"

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace core {
class MemTable;
}

namespace payroll {
class Query;
}

namespace dirf {

// The employee's annual income statement ("Comprovante de Rendimentos
// Pagos e de Imposto sobre a Renda Retido na Fonte"), due every February
// also in the years without a DIRF file. Its amounts are the sums of the
// thirteen month rows the DIRF collection leaves in TmpValoresExportar,
// each rounded once to cents.

// Income tax is due when paid: the cash basis is the statement's own; the
// competence basis is the operator's choice, and the statement says which.
enum class StatementBasis { Cash, Competence };

struct StatementAmounts {
    // 3. Rendimentos tributáveis, deduções e imposto retido (months 1 to 12)
    core::Money rendimentos;              // 01 RendTributavel
    core::Money previdenciaOficial;       // 02 PrevOficial
    core::Money previdenciaComplementar;  // 03 PrevPrivadaComFapi
    core::Money pensaoAlimenticia;        // 04 PensaoAlimenticia
    core::Money impostoRetido;            // 05 ImpostoRetido
    // 4. Rendimentos isentos: 07, the exempt indemnities of a termination (all thirteen rows)
    core::Money indenizacoesRescisao;  // Isentos_IndenizaOuRescisa
    // 5. Tributação exclusiva (month 13)
    core::Money decimoTerceiro;         // 01 RendTributavel less PrevOficial, Dependentes, PensaoAlimenticia
    core::Money impostoDecimoTerceiro;  // 02 ImpostoRetido
    core::Money outrosExclusivos;       // 03 none in the payroll
    // 7. Informações complementares
    core::Money planoSaude;            // PSE_ValorPagoAnoTitular, all thirteen rows
    core::Money pensaoDecimoTerceiro;  // PensaoAlimenticia of month 13, deducted in 5.01

    // Whether the statement would show nothing but zeros.
    bool isEmpty() const;
};

// The amounts of one person from its rows of TmpValoresExportar (found by
// their month, "1" to "13").
StatementAmounts statementAmounts(const core::MemTable &TmpValoresExportar, const QVector<int> &rows);

struct IncomeStatement {
    int anoBase = 0;
    StatementBasis basis = StatementBasis::Cash;
    Branch payer;  // CGC and NOME of the branch
    QString cpf;   // 11 digits
    QString nome;
    StatementAmounts amounts;
    std::optional<AlimonyRecipient> alimentando;  // when the person pays alimony and it is known
    PensionEntity previdencia;                    // when there is private pension
    HealthPlanOperator operadora;                 // when there are health-plan payments
    QString informacoes;                          // free text from the operator
    QString responsavel;                          // the responsible person's name (may be empty)
    QDate data;                                   // date of issue
};

// What every statement of one run shares.
struct StatementInputs {
    int anoBase = 0;
    StatementBasis basis = StatementBasis::Cash;
    Branch payer;
    ThirdParties parties;
    QString informacoes;
    QString responsavel;
    QDate data;
};

struct StatementSet {
    QVector<IncomeStatement> statements;  // in list order (ascending CPF)
    QStringList withoutValues;            // "CPF NOME" of the selected people left out
};

// One statement per selected person of JvFuncionarios with any value in the
// year; both registrations of a person are in its rows already.
StatementSet incomeStatements(const StatementInputs &inputs, const core::MemTable &JvFuncionarios,
                              const core::MemTable &TmpValoresExportar);

struct StatementRun {
    StatementSet set;
    QVector<LeftOutEntry> leftOut;  // what the collection could not place
};

// The statements of a base as the command line makes them: the employee
// list of the year from QFunc (pointed at the company folder), narrowed to
// `only` when given, collected on the inputs' basis with the health-plan
// amounts, then one statement per person with values. A CPF of `only` not
// on the list refuses (nothing collected), and so does a table that cannot
// be read, with the payroll's message.
core::Outcome<StatementRun> statementsOfBase(payroll::Query &QFunc, const QString &companyFolder,
                                             const StatementInputs &inputs, const QString &only);

// The lines of box 7: the basis, the health plan with its operator, the
// alimony with its recipient, the private pension entity, the free text.
QStringList complementaryLines(const IncomeStatement &statement);

// The window's question when the values were collected on the competence
// basis, and its message when no selected person has values.
QString competenceQuestion();
QString noStatementMessage(int anoBase);

// Why a base year cannot have statements (a year that has not begun);
// empty when it can.
QString statementYearRefusal(int anoBase, const QDate &today);

// Why the operator's free text cannot go into box 7; empty when it can.
QString freeTextRefusal(const QString &text);
inline constexpr int kFreeTextLimit = 600;

// "<CPF>-<NAME>.pdf": the CPF's digits, the name folded to ASCII letters
// and digits with "_" between words, at most 60 of them; a name with none
// gives "<CPF>.pdf".
QString statementFileName(const QString &cpf, const QString &nome);
// The one file of all statements: "<CNPJ>-INFORMES-<YEAR>.pdf" (the CNPJ's digits).
QString allStatementsFileName(const QString &cgc, int anoBase);

}  // namespace dirf
