#include "dirf/DirfFile.h"

#include "core/CodePage.h"
#include "core/DateText.h"
#include "core/MemTable.h"
#include "core/OutputFile.h"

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
    return QString();
}

std::optional<core::Money> parseThreshold(const QString &text, QString *error)
{
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^\\s*-?(\\d+(,\\d*)?|,\\d+)\\s*$"));
    const std::optional<core::Money> value = form.match(text).hasMatch() ? core::Money::parse(text.trimmed())
                                                                         : std::nullopt;
    if (!value && error) {
        *error = QStringLiteral("O teto mínimo \"%1\" não é um valor válido: informe o valor sem ponto, com vírgula "
                                "nos centavos, por exemplo 22487,25. Nada foi gravado.")
                     .arg(text);
    }
    return value;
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
    // The layout's order. (The old program wrote RTPP and RTPA before RTDP
    // and RTIRF and RTDS last, which the tax authority's program may refuse.)
    static const QVector<MonthlyRecord> records = {
        {"RTRT", RendTributavel},    {"RTPO", PrevOficial},
        {"RTDP", Dependentes},       {"RTDS", DescontoSimplificado},
        {"RTIRF", ImpostoRetido},    {"RTPP", PrevPrivadaComFapi},
        {"RTPA", PensaoAlimenticia}, {"RIIRP", Isentos_IndenizaOuRescisa},
    };
    return records;
}

QString dddRefusal(const Responsible &r)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$"));
    if (r.DDDFone.isEmpty() || digits.match(r.DDDFone).hasMatch())
        return QString();
    return QStringLiteral("O DDD \"%1\" do responsável %2 não é um número: ajuste no cadastro da folha. Nada foi "
                          "gravado.")
        .arg(r.DDDFone, r.Nome);
}

namespace {

QString record(const QStringList &fields)
{
    QString line;
    for (const QString &f : fields)
        line += f + QLatin1Char('|');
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

}  // namespace

QStringList dirfLines(const DeclarationSource &s, const QVector<Beneficiary> &beneficiaries)
{
    const DeclarationInputs &in = s.inputs;
    const core::MemTable &table = *s.TmpValoresExportar;
    QStringList lines;
    lines << record({QStringLiteral("DIRF"), in.eAnoReferencia, in.eAnoBase, sn(in.chkRetificadora),
                     in.chkRetificadora ? in.eNumReciboRetifica : QString(), in.eIdentificadorEstrutura});
    const Responsible &r = *s.responsible;
    lines << record(
        {QStringLiteral("RESPO"), r.CPF, r.Nome, areaCode(r.DDDFone), r.Fone, QString(), QString(), r.E_Mail});
    lines << record({QStringLiteral("DECPJ"), s.branch.CGC, s.branch.NOME, in.CbxNaturezaDeclarante.left(1),
                     in.eCpfDeclarante, sn(in.chkSocioSCP), sn(in.chkDeclaranteDespCredJud),
                     sn(in.chkDeclaranteInstAdmIntermFundoClubeInvest), sn(in.chkDeclaranteRendPagosResDomExterior),
                     sn(in.chkDeclarantePlanoPrivSaudeAsstSaude), sn(in.chkPagamentoOlimp2016), QStringLiteral("N"),
                     sn(in.chkResp_SitEspecial),
                     in.chkResp_SitEspecial ? compactDate(in.eResp_DataSitEspecial) : QString()});
    lines << QStringLiteral("IDREC|0561|");

    for (const Beneficiary &b : beneficiaries) {
        lines << record({QStringLiteral("BPFDEC"), b.cpf, b.nome, QString(), QStringLiteral("N"), QStringLiteral("N")});
        for (const MonthlyRecord &m : monthlyRecords()) {
            if (total(table, b.rows, m.field) <= core::Money())
                continue;
            QStringList fields{QString::fromLatin1(m.name)};
            const int column = table.fieldIndex(exportFieldName(m.field));
            for (int row : b.rows)
                fields << table.valueAt(row, column).toString();
            lines << record(fields);
        }
    }

    if (in.chkDeclarantePlanoPrivSaudeAsstSaude && s.somaTotalPSE > core::Money()) {
        lines << QStringLiteral("PSE|");
        lines << record({QStringLiteral("OPSE"), s.branch.CGC, s.branch.NOME, in.nCodAMS_PSE});
        for (const Beneficiary &b : beneficiaries) {
            const core::Money pse = total(table, b.rows, PSE_ValorPagoAnoTitular);
            if (pse > core::Money())
                lines << record({QStringLiteral("TPSE"), b.cpf, b.nome, exportText(pse)});
        }
    }
    lines << QStringLiteral("FIMDirf|");
    return lines;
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

FileResult generateDirf(const DeclarationSource &s, const QString &targetPath)
{
    FileResult result;
    const QString check = checkInputs(s.inputs, s.responsible);
    if (!check.isEmpty()) {
        result.status = FileStatus::CheckFailed;
        result.message = check;
        return result;
    }
    QString refused;
    const std::optional<core::Money> threshold = parseThreshold(s.inputs.eTetoMinimo, &refused);
    if (!refused.isEmpty()) {
        result.message = refused;
        return result;
    }
    const QVector<Beneficiary> found = beneficiaries(*s.JvFuncionarios, *s.TmpValoresExportar, threshold);
    if (found.isEmpty()) {
        result.status = FileStatus::NoBeneficiary;
        result.message = noBeneficiaryMessage();
        return result;
    }
    result.message = dddRefusal(*s.responsible);
    if (!result.message.isEmpty())
        return result;

    QByteArray bytes;
    for (const QString &line : dirfLines(s, found)) {
        bool ok = true;
        bytes += core::encode(line, core::CodePage::Windows1252, &ok);
        if (!ok) {
            result.message = QStringLiteral("A linha \"%1\" tem caracteres que o código de página Windows-1252 não "
                                            "representa; corrija o cadastro. Nada foi gravado.")
                                 .arg(line);
            return result;
        }
        bytes += "\r\n";
    }

    const QString refusal = core::OutputFile::refusal(targetPath);
    if (!refusal.isEmpty()) {
        result.message = refusal;
        return result;
    }
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        result.message = QStringLiteral("Não foi possível criar a pasta \"%1\"; nada foi gravado.").arg(folder);
        return result;
    }
    core::OutputFile file(targetPath);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit()) {
        result.message = file.errorString();
        file.cancel();
        return result;
    }
    result.status = FileStatus::Written;
    result.beneficiaries = int(found.size());
    result.message = successMessage(targetPath);
    return result;
}

}  // namespace dirf
