#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace dirf {

// Who else the declaration names, which the payroll base does not hold: the
// operator types them once and Quiravo keeps them in a file of its own
// beside the company's tables, so the next declaration proposes them again.

// The person who receives an employee's alimony (INFPA).
struct AlimonyRecipient {
    QString cpfTrabalhador;  // the employee who pays it
    QString cpf;
    QString nascimento;  // dd/mm/yyyy
    QString nome;
    QString relacao;  // code of the official table: 03, 04, 06, 08, 10
};

// The private pension entity of RTPP (INFPC).
struct PensionEntity {
    QString cnpj;
    QString nome;
    bool isEmpty() const { return cnpj.isEmpty() && nome.isEmpty(); }
};

// The collective health plan's operator (OPSE).
struct HealthPlanOperator {
    QString cnpj;
    QString nome;
    QString ans;  // registration at the national health agency, six digits
    bool isEmpty() const { return cnpj.isEmpty() && nome.isEmpty() && ans.isEmpty(); }
};

struct ThirdParties {
    QVector<AlimonyRecipient> recipients;  // one per employee
    PensionEntity previdencia;
    HealthPlanOperator operadora;

    const AlimonyRecipient *recipientOf(const QString &cpfTrabalhador) const;
    // Adds or replaces the employee's recipient.
    void setRecipient(const AlimonyRecipient &recipient);
};

// The official codes of the relation between the payer and the recipient.
const QStringList &relationCodes();

// Why a value cannot go into the declaration, naming it; empty when it can.
QString recipientProblem(const AlimonyRecipient &recipient);
QString pensionEntityProblem(const PensionEntity &entity);
QString operatorProblem(const HealthPlanOperator &op);

// dd/mm/yyyy or AAAAMMDD as the date; null when it is neither.
QDate birthDate(const QString &text);

// The CLI's colon-separated forms: CPF_TRABALHADOR:CPF:NASCIMENTO:NOME:RELACAO,
// CNPJ:NOME and CNPJ:NOME:ANS. `error` set when the text has the wrong shape.
AlimonyRecipient parseRecipient(const QString &text, QString *error);
PensionEntity parsePensionEntity(const QString &text, QString *error);
HealthPlanOperator parseOperator(const QString &text, QString *error);

// The file in the company folder.
QString thirdPartiesFile(const QString &companyFolder);
// What the file holds; empty when there is none. A damaged file reads as
// empty with `error` set.
ThirdParties loadThirdParties(const QString &companyFolder, QString *error = nullptr);
// Writes the file through the safe writer; false with `error` set.
bool saveThirdParties(const QString &companyFolder, const ThirdParties &parties, QString *error);

}  // namespace dirf
