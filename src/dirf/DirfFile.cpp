#include "dirf/DirfFile.h"

#include "core/CodePage.h"
#include "core/DateText.h"
#include "core/MemTable.h"
#include "core/OutputFile.h"
#include "core/TaxIds.h"
#include "dirf/LayoutCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace dirf {

QString checkInputs(const DeclarationInputs &in, const std::optional<Responsible> &responsible)
{
    if (in.chkRetificadora
        && (in.eNumReciboRetifica.isEmpty() || in.eNumReciboRetifica == QString::fromUtf8(kReciboPlaceholder)))
        return QStringLiteral("Para declaração retificadora, informe o numero do recibo a retificar...");
    if (in.DblResponsavel.isEmpty() || !responsible)
        return QStringLiteral("Selecione o responsavel pela declaração...");
    if (responsible->CPF.size() != 11)
        return QStringLiteral("Responsavel não possui cpf válido.. ajuste no cadastro da folha...");
    if (in.eCpfDeclarante.size() != 11)
        return QStringLiteral("Cpf do declarante não foi preenchido...");
    if (in.chkResp_SitEspecial) {
        if (core::isBlankDate(in.eResp_DataSitEspecial))
            return QStringLiteral("Data de situação especial não informados...");
        // The date is written by position: a text that is no date would
        // give a record the tax authority's program rejects.
        if (!core::tryParseDate(in.eResp_DataSitEspecial))
            return QStringLiteral("A data de situação especial \"%1\" não é uma data válida (dd/mm/aaaa)...")
                .arg(in.eResp_DataSitEspecial);
    }
    if (in.CbxNaturezaDeclarante.isEmpty())
        return QStringLiteral("Não selecionou natureza do declarante...");
    // The payroll checked lengths only; the declaration program checks the digits.
    if (!core::isValidCpf(responsible->CPF))
        return QStringLiteral("O CPF \"%1\" do responsável %2 não é válido (dígitos verificadores): ajuste no cadastro "
                              "da folha...")
            .arg(responsible->CPF, responsible->Nome);
    return checkDeclarationValues(in);
}

QString checkDeclarationValues(const DeclarationInputs &in)
{
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    if (in.chkRetificadora && !twelveDigits.match(receiptDigits(in.eNumReciboRetifica)).hasMatch())
        return QStringLiteral("O recibo a retificar \"%1\" deve ter os 12 dígitos do recibo da declaração entregue...")
            .arg(in.eNumReciboRetifica);
    if (!in.eCpfDeclarante.isEmpty() && !core::isValidCpf(in.eCpfDeclarante))
        return QStringLiteral("O CPF do declarante \"%1\" não é válido (11 dígitos, com os dígitos verificadores)...")
            .arg(in.eCpfDeclarante);
    const QString nature = in.CbxNaturezaDeclarante.left(1);
    if (!in.CbxNaturezaDeclarante.isEmpty()
        && std::none_of(naturezaItems().begin(), naturezaItems().end(),
                        [&nature](const QString &item) { return item.startsWith(nature); }))
        return QStringLiteral("A natureza do declarante \"%1\" não é um dos códigos oficiais (0, 1, 2, 3, 4 ou 8)...")
            .arg(in.CbxNaturezaDeclarante);
    static const QRegularExpression structure(QStringLiteral("^[A-Z0-9]{7}$"));
    if (!structure.match(in.eIdentificadorEstrutura).hasMatch())
        return QStringLiteral("O identificador de estrutura \"%1\" deve ter sete letras maiúsculas ou dígitos, como "
                              "B3VH8RQ...")
            .arg(in.eIdentificadorEstrutura);
    const std::optional<int> base = parseYear(in.eAnoBase);
    const std::optional<int> reference = parseYear(in.eAnoReferencia);
    if (!base || !reference || *reference != *base + 1)
        return QStringLiteral("O ano de referência \"%1\" deve ser o ano seguinte ao ano base %2...")
            .arg(in.eAnoReferencia, in.eAnoBase);
    if (in.chkResp_SitEspecial) {
        const std::optional<QDate> date = core::tryParseDate(in.eResp_DataSitEspecial);
        if (date && date->isValid()
            && ((date->year() != *base && date->year() != *reference) || *date > QDate::currentDate()))
            return QStringLiteral(
                       "A data de situação especial %1 deve estar no ano base ou no ano de referência, e não "
                       "no futuro...")
                .arg(in.eResp_DataSitEspecial);
    }
    return QString();
}

QString testMonthRefusal(const QString &month)
{
    static const QRegularExpression twoDigits(QStringLiteral("^(0[1-9]|1[0-2])$"));
    if (month.isEmpty() || twoDigits.match(month).hasMatch())
        return QString();
    return QStringLiteral("O mês de teste \"%1\" não é um mês de 01 a 12: informe dois dígitos ou deixe em branco.")
        .arg(month);
}

QString receiptDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c == u'.' || c == u'-' || c == u'/' || c == u' ')
            continue;  // as the receipt is printed: 12.34.56.78.90-12
        digits += c;
    }
    static const QRegularExpression onlyDigits(QStringLiteral("^\\d*$"));
    return onlyDigits.match(digits).hasMatch() ? digits : text;
}

std::optional<core::Money> parseThreshold(const QString &text, QString *error)
{
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^\\s*-?(\\d+(,\\d*)?|,\\d+)\\s*$"));
    const std::optional<core::Money> value = form.match(text).hasMatch() ? core::Money::parse(text.trimmed())
                                                                         : std::nullopt;
    if ((!value || value->isNegative()) && error) {
        *error = QStringLiteral("O teto mínimo \"%1\" não é um valor válido: informe o valor sem ponto, com vírgula "
                                "nos centavos e sem sinal, por exemplo 22487,25. Nada foi gravado.")
                     .arg(text);
    }
    return value && !value->isNegative() ? value : std::nullopt;
}

BeneficiaryTotals beneficiaryTotals(const core::MemTable &t, const QVector<int> &rows)
{
    BeneficiaryTotals totals;
    totals.rendTributavel = total(t, rows, RendTributavel);
    totals.impostoRetido = total(t, rows, ImpostoRetido);
    totals.isentos = total(t, rows, Isentos_IndenizaOuRescisa);
    totals.soma = totals.rendTributavel + totals.impostoRetido + totals.isentos + total(t, rows, PrevOficial)
        + total(t, rows, PrevPrivadaComFapi) + total(t, rows, Dependentes) + total(t, rows, PensaoAlimenticia);
    return totals;
}

bool isBeneficiary(const BeneficiaryTotals &t, const std::optional<core::Money> &threshold)
{
    const core::Money zero;
    if (threshold && *threshold > t.rendTributavel && t.impostoRetido == zero)
        return false;
    if (t.soma <= zero)
        return false;
    return !threshold || t.rendTributavel >= *threshold || t.impostoRetido > zero || t.isentos > zero;
}

QVector<Beneficiary> beneficiaries(const core::MemTable &list, const core::MemTable &table,
                                   const std::optional<core::Money> &threshold)
{
    const QHash<QString, QVector<int>> rows = rowsByCpf(table);
    QVector<Beneficiary> found;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (!list.valueAt(row, QStringLiteral("Enviar")).toBool())
            continue;
        const QString cpf = list.valueAt(row, QStringLiteral("Cpf")).toString();
        const QVector<int> own = rows.value(cpf);
        if (isBeneficiary(beneficiaryTotals(table, own), threshold))
            found.append({cpf, list.valueAt(row, QStringLiteral("Nome")).toString().left(60), own});
    }
    return found;
}

const QVector<MonthlyRecord> &monthlyRecords()
{
    // The layout's order, as a real declaration shows it. RTDS exists from
    // the 2024 declaration on.
    static const QVector<MonthlyRecord> records = {
        {"RTRT", RendTributavel},
        {"RTPO", PrevOficial},
        {"RTPP", PrevPrivadaComFapi, "INFPC"},
        {"RTDP", Dependentes},
        {"RTPA", PensaoAlimenticia, "INFPA"},
        {"RTDS", DescontoSimplificado, nullptr, 2024},
        {"RTIRF", ImpostoRetido},
        {"RIIRP", Isentos_IndenizaOuRescisa},
    };
    return records;
}

namespace {

// Separators an operator types in a phone number.
QString phoneDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c != u' ' && c != u'-' && c != u'.' && c != u'(' && c != u')')
            digits += c;
    }
    return digits;
}

}  // namespace

QString dddRefusal(const Responsible &r)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!r.DDDFone.isEmpty() && !digits.match(r.DDDFone).hasMatch())
        return QStringLiteral("O DDD \"%1\" do responsável %2 não é um número: ajuste no cadastro da folha. Nada foi "
                              "gravado.")
            .arg(r.DDDFone, r.Nome);
    const QString ddd = r.DDDFone.isEmpty() ? QString() : QString::number(r.DDDFone.trimmed().toLongLong());
    if (ddd.size() != 2 || ddd.startsWith(u'0'))
        return QStringLiteral("O DDD \"%1\" do responsável %2 deve ter dois dígitos: ajuste no cadastro da folha. Nada "
                              "foi gravado.")
            .arg(r.DDDFone, r.Nome);
    if (!core::isDigits(phoneDigits(r.Fone), 8, 9))
        return QStringLiteral("O telefone \"%1\" do responsável %2 deve ter 8 ou 9 dígitos: ajuste no cadastro da "
                              "folha. Nada foi gravado.")
            .arg(r.Fone, r.Nome);
    return QString();
}

namespace {

// A record as it is built: each field with what the operator calls it, and
// whose record it is, so that a field that cannot be written is named.
struct OutField {
    const char *label;
    QString value;
};
struct OutRecord {
    QString who;
    QVector<OutField> fields;  // the identifier first
};

QString lineOf(const OutRecord &r)
{
    QString line;
    for (const OutField &f : r.fields)
        line += f.value + QLatin1Char('|');
    return line;
}

QString sn(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

QString areaCode(const QString &ddd)
{
    return ddd.isEmpty() ? QString() : QString::number(ddd.trimmed().toLongLong());
}

// dd/mm/yyyy as yyyymmdd, by position.
QString compactDate(const QString &text)
{
    return text.mid(6, 4) + text.mid(3, 2) + text.left(2);
}

QString employee(const Beneficiary &b)
{
    return QStringLiteral("do funcionário %1 (CPF %2)").arg(b.nome, b.cpf);
}

OutRecord idOnly(const char *id, const QString &who = QString())
{
    return {who, {{"identificador", QString::fromLatin1(id)}}};
}

void addValues(QVector<OutRecord> &out, const DeclarationSource &s, const Beneficiary &b, int referenceYear)
{
    const core::MemTable &table = *s.TmpValoresExportar;
    const QString who = employee(b);
    for (const MonthlyRecord &m : monthlyRecords()) {
        if ((m.fromYear && referenceYear < m.fromYear) || total(table, b.rows, m.field) <= core::Money())
            continue;
        if (m.parent && QLatin1String(m.parent) == u"INFPA") {
            const AlimonyRecipient *r = s.parties.recipientOf(b.cpf);
            const QDate born = r ? birthDate(r->nascimento) : QDate();
            out.append({QStringLiteral("do alimentando ") + who,
                        {{"identificador", QStringLiteral("INFPA")},
                         {"CPF do alimentando", r ? r->cpf : QString()},
                         {"data de nascimento do alimentando", born.toString(QStringLiteral("yyyyMMdd"))},
                         {"nome do alimentando", r ? r->nome : QString()},
                         {"relação de dependência", r ? r->relacao : QString()}}});
        } else if (m.parent) {
            out.append({QStringLiteral("da entidade de previdência complementar ") + who,
                        {{"identificador", QStringLiteral("INFPC")},
                         {"CNPJ da entidade", s.parties.previdencia.cnpj},
                         {"nome da entidade", s.parties.previdencia.nome}}});
        }
        OutRecord record = idOnly(m.name, who);
        const int column = table.fieldIndex(exportFieldName(m.field));
        for (int row : b.rows)
            record.fields.append({"valor do mês", table.valueAt(row, column).toString()});
        out.append(record);
    }
}

QVector<OutRecord> buildRecords(const DeclarationSource &s, const QVector<Beneficiary> &beneficiaries)
{
    const DeclarationInputs &in = s.inputs;
    const core::MemTable &table = *s.TmpValoresExportar;
    const int referenceYear = parseYear(in.eAnoReferencia).value_or(0);
    const QString declaration = QStringLiteral("da declaração");
    QVector<OutRecord> out;
    out.append({declaration,
                {{"identificador", QStringLiteral("Dirf")},
                 {"ano de referência", in.eAnoReferencia},
                 {"ano base", in.eAnoBase},
                 {"retificadora", sn(in.chkRetificadora)},
                 {"recibo a retificar", in.chkRetificadora ? receiptDigits(in.eNumReciboRetifica) : QString()},
                 {"identificador de estrutura", in.eIdentificadorEstrutura}}});
    const Responsible &r = *s.responsible;
    const QString responsible = QStringLiteral("do responsável %1").arg(r.Nome);
    out.append({responsible,
                {{"identificador", QStringLiteral("RESPO")},
                 {"CPF", r.CPF},
                 {"nome", r.Nome},
                 {"DDD", areaCode(r.DDDFone)},
                 {"telefone", phoneDigits(r.Fone)},
                 {"ramal", QString()},
                 {"fax", QString()},
                 {"e-mail", r.E_Mail}}});
    const QString declarant = QStringLiteral("do declarante");
    out.append(
        {declarant,
         {{"identificador", QStringLiteral("DECPJ")},
          {"CNPJ", s.branch.CGC},
          {"nome da filial", s.branch.NOME},
          {"natureza do declarante", in.CbxNaturezaDeclarante.left(1)},
          {"CPF do declarante", in.eCpfDeclarante},
          {"SCP", sn(in.chkSocioSCP)},
          {"depositário judicial", sn(in.chkDeclaranteDespCredJud)},
          {"fundo ou clube", sn(in.chkDeclaranteInstAdmIntermFundoClubeInvest)},
          {"residentes no exterior", sn(in.chkDeclaranteRendPagosResDomExterior)},
          {"plano de saúde", sn(in.chkDeclarantePlanoPrivSaudeAsstSaude)},
          {"Jogos de 2016", sn(in.chkPagamentoOlimp2016)},
          {"indicador", QStringLiteral("N")},
          {"situação especial", sn(in.chkResp_SitEspecial)},
          {"data da situação especial", in.chkResp_SitEspecial ? compactDate(in.eResp_DataSitEspecial) : QString()}}});
    out.append(
        {declaration, {{"identificador", QStringLiteral("IDREC")}, {"código da receita", QStringLiteral("0561")}}});

    for (const Beneficiary &b : beneficiaries) {
        const bool alimony = total(table, b.rows, PensaoAlimenticia) > core::Money();
        const bool pension = total(table, b.rows, PrevPrivadaComFapi) > core::Money();
        out.append({employee(b),
                    {{"identificador", QStringLiteral("BPFDEC")},
                     {"CPF", b.cpf},
                     {"nome", b.nome},
                     {"data do laudo", QString()},
                     {"pensão alimentícia", sn(alimony)},
                     {"previdência complementar", sn(pension)}}});
        addValues(out, s, b, referenceYear);
    }

    if (in.chkDeclarantePlanoPrivSaudeAsstSaude && s.somaTotalPSE > core::Money()) {
        const QString op = QStringLiteral("da operadora do plano de saúde");
        out.append(idOnly("PSE", op));
        out.append({op,
                    {{"identificador", QStringLiteral("OPSE")},
                     {"CNPJ da operadora", s.parties.operadora.cnpj},
                     {"nome da operadora", s.parties.operadora.nome},
                     {"registro ANS", in.nCodAMS_PSE}}});
        for (const Beneficiary &b : beneficiaries) {
            const core::Money pse = total(table, b.rows, PSE_ValorPagoAnoTitular);
            if (pse > core::Money())
                out.append({employee(b),
                            {{"identificador", QStringLiteral("TPSE")},
                             {"CPF", b.cpf},
                             {"nome", b.nome},
                             {"valor do plano de saúde", exportText(pse)}}});
        }
    }
    out.append(idOnly("FIMDirf"));
    return out;
}

bool writesHealthPlan(const DeclarationSource &s)
{
    return s.inputs.chkDeclarantePlanoPrivSaudeAsstSaude && s.somaTotalPSE > core::Money();
}

}  // namespace

QStringList dirfLines(const DeclarationSource &s, const QVector<Beneficiary> &beneficiaries)
{
    QStringList lines;
    for (const OutRecord &r : buildRecords(s, beneficiaries))
        lines << lineOf(r);
    return lines;
}

QString thirdPartyRefusal(const DeclarationSource &s, const QVector<Beneficiary> &beneficiaries)
{
    const core::MemTable &table = *s.TmpValoresExportar;
    for (const Beneficiary &b : beneficiaries) {
        const QString who = QStringLiteral("O funcionário %1 (CPF %2)").arg(b.nome, b.cpf);
        if (total(table, b.rows, PensaoAlimenticia) > core::Money()) {
            const AlimonyRecipient *r = s.parties.recipientOf(b.cpf);
            if (!r)
                return who
                    + QStringLiteral(" tem pensão alimentícia, e a DIRF declara a quem foi paga: informe o alimentando "
                                     "(CPF, data de nascimento, nome e relação). Nada foi gravado.");
            const QString problem = recipientProblem(*r);
            if (!problem.isEmpty())
                return problem + QStringLiteral(" Nada foi gravado.");
        }
        if (total(table, b.rows, PrevPrivadaComFapi) > core::Money()) {
            if (s.parties.previdencia.isEmpty())
                return who
                    + QStringLiteral(" tem previdência privada, e a DIRF declara a entidade: informe o CNPJ e o nome "
                                     "da entidade de previdência complementar. Nada foi gravado.");
            const QString problem = pensionEntityProblem(s.parties.previdencia);
            if (!problem.isEmpty())
                return problem + QStringLiteral(" Nada foi gravado.");
        }
    }
    if (writesHealthPlan(s)) {
        const HealthPlanOperator op{s.parties.operadora.cnpj, s.parties.operadora.nome, s.inputs.nCodAMS_PSE};
        const QString problem = operatorProblem(op);
        if (!problem.isEmpty())
            return problem + QStringLiteral(" Nada foi gravado.");
    }
    return QString();
}

QString fieldRefusal(const DeclarationSource &s, const QVector<Beneficiary> &beneficiaries)
{
    for (const OutRecord &r : buildRecords(s, beneficiaries)) {
        for (const OutField &f : r.fields) {
            QString what;
            if (f.value.contains(QLatin1Char('|')))
                what = QStringLiteral("contém \"|\", que separa os campos do arquivo");
            else if (f.value.contains(QLatin1Char('\n')) || f.value.contains(QLatin1Char('\r')))
                what = QStringLiteral("contém uma quebra de linha");
            else {
                for (QChar c : f.value) {
                    if (!core::canEncode(c, core::CodePage::Windows1252) || c.unicode() < 0x20) {
                        what = QStringLiteral("contém o caractere \"%1\", que o código de página Windows-1252 do "
                                              "arquivo não tem")
                                   .arg(c);
                        break;
                    }
                }
            }
            if (!what.isEmpty())
                return QStringLiteral("O campo \"%1\" do registro %2 %3 (\"%4\") %5; corrija-o. Nada foi gravado.")
                    .arg(QString::fromUtf8(f.label), r.fields.first().value, r.who, f.value, what);
        }
    }
    return QString();
}

QString successMessage(const QString &path)
{
    return QStringLiteral("Arquivo gerado com sucesso! Confira na pasta :\n\n") + path;
}

QString noBeneficiaryMessage()
{
    return QStringLiteral("Nenhum funcionário entre os selecionados foi enquadrado para o lançamento da Dirf, e o "
                          "arquivo não será gerado!");
}

namespace {

core::Outcome<DirfWriting> writeDirf(const DeclarationSource &s, const QString &targetPath)
{
    const QString check = checkInputs(s.inputs, s.responsible);
    if (!check.isEmpty())
        return {DirfWriting{}, {check}};
    QString refused;
    const std::optional<core::Money> threshold = parseThreshold(s.inputs.eTetoMinimo, &refused);
    if (!refused.isEmpty())
        return core::Refusal{refused, {}};
    const QVector<Beneficiary> found = beneficiaries(*s.JvFuncionarios, *s.TmpValoresExportar, threshold);
    if (found.isEmpty())
        return {DirfWriting{true, 0, QString()}, {noBeneficiaryMessage()}};
    if (const QString ddd = dddRefusal(*s.responsible); !ddd.isEmpty())
        return core::Refusal{ddd, {}};
    // Whom the values were paid to, and fields that would break the layout:
    // the operator completes or corrects them.
    QString incomplete = thirdPartyRefusal(s, found);
    if (incomplete.isEmpty())
        incomplete = fieldRefusal(s, found);
    if (!incomplete.isEmpty())
        return {DirfWriting{}, {incomplete}};

    QByteArray bytes;
    for (const QString &line : dirfLines(s, found))
        bytes += core::encode(line, core::CodePage::Windows1252) + "\r\n";
    const QVector<LayoutFinding> findings = checkDirfLayout(bytes);
    if (!findings.isEmpty())
        return core::Refusal{layoutRefusal(findings), {}};

    const QString refusal = core::OutputFile::refusal(targetPath);
    if (!refusal.isEmpty())
        return core::Refusal{refusal, {}};
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(folder))
        return core::Refusal{QStringLiteral("Não foi possível criar a pasta \"%1\"; nada foi gravado.").arg(folder),
                             {}};
    core::OutputFile file(targetPath);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString why = file.errorString();
        file.cancel();
        return core::Refusal{why, {}};
    }
    return DirfWriting{false, int(found.size()), successMessage(targetPath)};
}

}  // namespace

core::Outcome<DirfWriting> generateDirf(const DeclarationSource &s, const QString &targetPath)
{
    return core::guarded([&] { return writeDirf(s, targetPath); });
}

}  // namespace dirf
