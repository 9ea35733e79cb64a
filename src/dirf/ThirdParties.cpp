#include "dirf/ThirdParties.h"

#include "dirf/DirfBase.h"

#include "core/OutputFile.h"
#include "core/TaxIds.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace dirf {

const AlimonyRecipient *ThirdParties::recipientOf(const QString &cpfTrabalhador) const
{
    for (const AlimonyRecipient &r : recipients) {
        if (r.cpfTrabalhador == cpfTrabalhador)
            return &r;
    }
    return nullptr;
}

void ThirdParties::setRecipient(const AlimonyRecipient &recipient)
{
    for (AlimonyRecipient &r : recipients) {
        if (r.cpfTrabalhador == recipient.cpfTrabalhador) {
            r = recipient;
            return;
        }
    }
    recipients.append(recipient);
}

const QStringList &relationCodes()
{
    static const QStringList codes = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("06"),
                                      QStringLiteral("08"), QStringLiteral("10")};
    return codes;
}

QDate birthDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid() && t.size() == 8)
        date = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return date;
}

QString recipientProblem(const AlimonyRecipient &r)
{
    const QString who = QStringLiteral("O alimentando do funcionário de CPF %1").arg(r.cpfTrabalhador);
    if (!core::isValidCpf(r.cpf))
        return who + QStringLiteral(" tem CPF \"%1\" inválido (11 dígitos, com os dígitos verificadores).").arg(r.cpf);
    const QDate born = birthDate(r.nascimento);
    if (!born.isValid() || born > QDate::currentDate())
        return who + QStringLiteral(" tem data de nascimento \"%1\" inválida (dd/mm/aaaa).").arg(r.nascimento);
    if (r.nome.trimmed().isEmpty())
        return who + QStringLiteral(" está sem nome.");
    if (r.nome.size() > 60)
        return who + QStringLiteral(" tem nome com mais de 60 caracteres.");
    if (!relationCodes().contains(r.relacao))
        return who
            + QStringLiteral(" tem relação de dependência \"%1\" fora da tabela oficial (%2).")
                  .arg(r.relacao, relationCodes().join(QStringLiteral(", ")));
    return QString();
}

QString pensionEntityProblem(const PensionEntity &e)
{
    if (!core::isValidCnpj(e.cnpj))
        return QStringLiteral("O CNPJ \"%1\" da entidade de previdência complementar é inválido (14 dígitos, com os "
                              "dígitos verificadores).")
            .arg(e.cnpj);
    if (e.nome.trimmed().isEmpty())
        return QStringLiteral("Informe o nome da entidade de previdência complementar.");
    return QString();
}

QString operatorProblem(const HealthPlanOperator &op)
{
    if (!core::isValidCnpj(op.cnpj))
        return QStringLiteral("O CNPJ \"%1\" da operadora do plano de saúde é inválido (14 dígitos, com os dígitos "
                              "verificadores).")
            .arg(op.cnpj);
    if (op.nome.trimmed().isEmpty())
        return QStringLiteral("Informe o nome da operadora do plano de saúde.");
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    if (!sixDigits.match(op.ans).hasMatch())
        return QStringLiteral("O registro ANS \"%1\" da operadora do plano de saúde deve ter seis dígitos.")
            .arg(op.ans);
    return QString();
}

AlimonyRecipient parseRecipient(const QString &text, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 5) {
        *error = QStringLiteral("--pensionista \"%1\": use CPF_TRABALHADOR:CPF:NASCIMENTO:NOME:RELACAO").arg(text);
        return {};
    }
    return {parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), parts[3].trimmed(), parts[4].trimmed()};
}

PensionEntity parsePensionEntity(const QString &text, QString *error)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        *error = QStringLiteral("--previdencia \"%1\": use CNPJ:NOME").arg(text);
        return {};
    }
    return {text.left(colon).trimmed(), text.mid(colon + 1).trimmed()};
}

HealthPlanOperator parseOperator(const QString &text, QString *error)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const qsizetype last = text.lastIndexOf(QLatin1Char(':'));
    if (first < 0 || last == first) {
        *error = QStringLiteral("--pse \"%1\": use CNPJ:NOME:ANS (o CNPJ e o nome da operadora e o seu registro ANS)")
                     .arg(text);
        return {};
    }
    return {text.left(first).trimmed(), text.mid(first + 1, last - first - 1).trimmed(), text.mid(last + 1).trimmed()};
}

QString thirdPartiesFile(const QString &companyFolder)
{
    return QDir(companyFolder).filePath(QStringLiteral("quiravo-dirf.json"));
}

ThirdParties loadThirdParties(const QString &companyFolder, QString *error)
{
    ThirdParties parties;
    const QString path = thirdPartiesFile(companyFolder);
    if (!QFileInfo::exists(path))
        return parties;
    QString why;
    const QByteArray bytes = readRegularFile(path, 16 * 1024 * 1024, &why);
    const QJsonDocument doc = why.isEmpty() ? QJsonDocument::fromJson(bytes) : QJsonDocument();
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("O arquivo \"%1\" dos alimentandos e operadoras da DIRF não pôde ser lido; "
                                    "informe-os de novo.")
                         .arg(path);
        return parties;
    }
    const QJsonObject root = doc.object();
    for (const QJsonValue &v : root.value(QStringLiteral("alimentandos")).toArray()) {
        const QJsonObject o = v.toObject();
        parties.recipients.append(
            {o.value(QStringLiteral("cpfTrabalhador")).toString(), o.value(QStringLiteral("cpf")).toString(),
             o.value(QStringLiteral("nascimento")).toString(), o.value(QStringLiteral("nome")).toString(),
             o.value(QStringLiteral("relacao")).toString()});
    }
    const QJsonObject prev = root.value(QStringLiteral("previdencia")).toObject();
    parties.previdencia = {prev.value(QStringLiteral("cnpj")).toString(),
                           prev.value(QStringLiteral("nome")).toString()};
    const QJsonObject op = root.value(QStringLiteral("operadora")).toObject();
    parties.operadora = {op.value(QStringLiteral("cnpj")).toString(), op.value(QStringLiteral("nome")).toString(),
                         op.value(QStringLiteral("ans")).toString()};
    return parties;
}

bool saveThirdParties(const QString &companyFolder, const ThirdParties &parties, QString *error)
{
    QJsonArray recipients;
    for (const AlimonyRecipient &r : parties.recipients) {
        recipients.append(QJsonObject{{QStringLiteral("cpfTrabalhador"), r.cpfTrabalhador},
                                      {QStringLiteral("cpf"), r.cpf},
                                      {QStringLiteral("nascimento"), r.nascimento},
                                      {QStringLiteral("nome"), r.nome},
                                      {QStringLiteral("relacao"), r.relacao}});
    }
    const QJsonObject root{
        {QStringLiteral("alimentandos"), recipients},
        {QStringLiteral("previdencia"),
         QJsonObject{{QStringLiteral("cnpj"), parties.previdencia.cnpj},
                     {QStringLiteral("nome"), parties.previdencia.nome}}},
        {QStringLiteral("operadora"),
         QJsonObject{{QStringLiteral("cnpj"), parties.operadora.cnpj},
                     {QStringLiteral("nome"), parties.operadora.nome},
                     {QStringLiteral("ans"), parties.operadora.ans}}},
    };
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    core::OutputFile file(thirdPartiesFile(companyFolder));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace dirf
