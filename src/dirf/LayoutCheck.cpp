#include "dirf/LayoutCheck.h"

#include "dirf/LayoutRules.h"

#include "core/CodePage.h"
#include "core/TaxIds.h"

#include <QDate>
#include <QSet>

namespace dirf {

namespace {

using namespace layout;

struct Record {
    int line = 0;
    QString id;
    QStringList fields;  // after the identifier
    const RecordRule *rule = nullptr;
};

// One pass over the records, keeping what the rules of nesting need.
class Walker {
public:
    explicit Walker(QVector<LayoutFinding> &findings) : m_findings(findings) { }

    void take(const Record &r);
    void finish(int lastLine);

private:
    void add(int line, int field, const QString &record, const QString &message)
    {
        m_findings.append({line, field, record, message});
    }
    void checkFields(const Record &r);
    void checkHeader(const Record &r);
    void checkDeclarant(const Record &r);
    void openBeneficiary(const Record &r);
    void closeBeneficiary();
    void closeCode();
    void closeOperator();
    void value(const Record &r);
    void pendingParent(const Record *next);

    QVector<LayoutFinding> &m_findings;
    Place m_previous = Place::None;
    int m_referenceYear = 0;
    int m_baseYear = 0;
    QString m_planFlag;
    bool m_ended = false;
    bool m_afterEndReported = false;
    bool m_seenPse = false;

    // The IDREC open now and the beneficiaries under it.
    int m_codeLine = 0;
    int m_codeBeneficiaries = 0;
    QSet<QString> m_codes;
    QSet<QString> m_beneficiaryIds;

    // The beneficiary open now.
    Record m_beneficiary;
    bool m_inBeneficiary = false;
    int m_rank = 0;
    int m_values = 0;
    bool m_hasRtpa = false;
    bool m_hasRtpp = false;
    QSet<QString> m_seenValues;
    QSet<QString> m_recipients;
    QSet<QString> m_entities;
    Record m_parent;  // an INFPA or INFPC waiting for its RTPA or RTPP
    bool m_parentOpen = false;

    // The health-plan block.
    int m_pseLine = 0;
    int m_operators = 0;
    int m_operatorLine = 0;
    int m_holders = 0;
    QSet<QString> m_holderIds;
};

void Walker::checkFields(const Record &r)
{
    const QVector<FieldRule> &fields = r.rule->fields;
    if (r.fields.size() != fields.size()) {
        add(r.line, 0, r.id,
            QStringLiteral("o registro %1 tem %2 campos depois do identificador; o leiaute pede %3 (um \"|\" dentro "
                           "de um campo desloca todos os seguintes)")
                .arg(r.id)
                .arg(r.fields.size())
                .arg(fields.size()));
        return;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldRule &rule = fields[i];
        const QString &v = r.fields[i];
        const int number = int(i) + 2;
        const QString name = QString::fromUtf8(rule.name);
        if (v.isEmpty()) {
            if (rule.required)
                add(r.line, number, r.id, QStringLiteral("%1: vazio; o leiaute exige este campo").arg(name));
            continue;
        }
        const QString problem = fieldProblem(rule, v);
        if (!problem.isEmpty())
            add(r.line, number, r.id, name + QStringLiteral(": ") + problem);
    }
    if (r.rule->place == Place::Value && fields.size() == 13
        && std::all_of(r.fields.begin(), r.fields.end(), [](const QString &f) { return f.isEmpty(); }))
        add(r.line, 0, r.id,
            QStringLiteral("o registro %1 não tem nenhum valor; um registro vazio não é escrito").arg(r.id));
}

void Walker::checkHeader(const Record &r)
{
    if (r.fields.size() != 5)
        return;
    m_referenceYear = core::isDigits(r.fields[0], 4, 4) ? r.fields[0].toInt() : 0;
    m_baseYear = core::isDigits(r.fields[1], 4, 4) ? r.fields[1].toInt() : 0;
    if (m_referenceYear && m_baseYear && m_baseYear != m_referenceYear - 1)
        add(r.line, 3, r.id,
            QStringLiteral("ano-calendário %1: deve ser o ano anterior ao de referência (%2)")
                .arg(m_baseYear)
                .arg(m_referenceYear - 1));
    if (r.fields[2] == u"S" && r.fields[3].isEmpty())
        add(r.line, 5, r.id, QStringLiteral("número do recibo: uma declaração retificadora informa o recibo"));
    if (r.fields[2] == u"N" && !r.fields[3].isEmpty())
        add(r.line, 5, r.id, QStringLiteral("número do recibo: só uma declaração retificadora informa recibo"));
    const QString known = knownStructure(m_referenceYear);
    if (!known.isEmpty() && r.fields[4] != known)
        add(r.line, 6, r.id,
            QStringLiteral("identificador de estrutura \"%1\": o da declaração %2 é %3")
                .arg(r.fields[4])
                .arg(m_referenceYear)
                .arg(known));
}

void Walker::checkDeclarant(const Record &r)
{
    if (r.fields.size() != 13)
        return;
    m_planFlag = r.fields[8];
    const bool special = r.fields[11] == u"S";
    const QString &date = r.fields[12];
    if (special && date.isEmpty())
        add(r.line, 14, r.id, QStringLiteral("data do evento: a situação especial exige a data"));
    if (!special && !date.isEmpty())
        add(r.line, 14, r.id, QStringLiteral("data do evento: só a situação especial tem data"));
    const QDate when = compactDate(date);
    if (special && when.isValid() && m_referenceYear && when.year() != m_referenceYear && when.year() != m_baseYear)
        add(r.line, 14, r.id,
            QStringLiteral("data do evento \"%1\": deve estar no ano-calendário ou no ano de referência").arg(date));
}

void Walker::openBeneficiary(const Record &r)
{
    m_beneficiary = r;
    m_inBeneficiary = true;
    m_rank = 0;
    m_values = 0;
    m_hasRtpa = m_hasRtpp = false;
    m_seenValues.clear();
    m_recipients.clear();
    m_entities.clear();
    ++m_codeBeneficiaries;
    const QString id = r.fields.value(0);
    if (!id.isEmpty() && m_beneficiaryIds.contains(id))
        add(r.line, 2, r.id, QStringLiteral("o beneficiário %1 já foi declarado neste código de receita").arg(id));
    m_beneficiaryIds.insert(id);
}

void Walker::closeBeneficiary()
{
    if (!m_inBeneficiary)
        return;
    pendingParent(nullptr);
    const Record &b = m_beneficiary;
    if (m_values == 0)
        add(b.line, 0, b.id, QStringLiteral("beneficiário %1 sem nenhum registro de valores").arg(b.fields.value(0)));
    if (b.id == u"BPFDEC" && b.fields.size() == 5) {
        if ((b.fields[3] == u"S") != m_hasRtpa)
            add(b.line, 5, b.id,
                m_hasRtpa ? QStringLiteral("indicador de pensão alimentícia: há RTPA, deve ser S")
                          : QStringLiteral("indicador de pensão alimentícia: S sem nenhum RTPA"));
        if ((b.fields[4] == u"S") != m_hasRtpp)
            add(b.line, 6, b.id,
                m_hasRtpp ? QStringLiteral("indicador de previdência complementar: há RTPP, deve ser S")
                          : QStringLiteral("indicador de previdência complementar: S sem nenhum RTPP"));
    }
    m_inBeneficiary = false;
}

void Walker::closeCode()
{
    closeBeneficiary();
    if (m_codeLine && m_codeBeneficiaries == 0)
        add(m_codeLine, 0, QStringLiteral("IDREC"), QStringLiteral("código de receita sem nenhum beneficiário"));
    m_codeLine = 0;
}

void Walker::closeOperator()
{
    if (m_operatorLine && m_holders == 0)
        add(m_operatorLine, 0, QStringLiteral("OPSE"), QStringLiteral("operadora sem nenhum titular (TPSE)"));
    m_operatorLine = 0;
}

// An INFPA is followed by its RTPA and an INFPC by its RTPP, nothing between.
void Walker::pendingParent(const Record *next)
{
    if (!m_parentOpen)
        return;
    const QString child = m_parent.id == u"INFPA" ? QStringLiteral("RTPA") : QStringLiteral("RTPP");
    if (!next || next->id != child)
        add(m_parent.line, 0, m_parent.id,
            QStringLiteral("o registro %1 deve ser seguido do seu %2").arg(m_parent.id, child));
    m_parentOpen = false;
}

void Walker::value(const Record &r)
{
    const bool parent = r.id == u"INFPA" || r.id == u"INFPC";
    const bool child = r.id == u"RTPA" || r.id == u"RTPP";
    const bool childOfOpenParent = child && m_parentOpen
        && ((r.id == u"RTPA" && m_parent.id == u"INFPA") || (r.id == u"RTPP" && m_parent.id == u"INFPC"));
    pendingParent(&r);
    if (child && !childOfOpenParent)
        add(r.line, 0, r.id,
            QStringLiteral("o registro %1 precisa do seu %2 logo antes")
                .arg(r.id, r.id == u"RTPA" ? QStringLiteral("INFPA") : QStringLiteral("INFPC")));

    if (r.rule->fromYear && m_referenceYear && m_referenceYear < r.rule->fromYear)
        add(r.line, 0, r.id,
            QStringLiteral("o registro %1 só existe a partir da declaração %2 (esta é de %3)")
                .arg(r.id)
                .arg(r.rule->fromYear)
                .arg(m_referenceYear));
    if (r.rule->rank < m_rank)
        add(r.line, 0, r.id,
            QStringLiteral("o registro %1 está fora da ordem do leiaute (RTRT, RTPO, RTPP, RTDP, RTPA, RTDS, RTIRF, "
                           "isentos)")
                .arg(r.id));
    m_rank = std::max(m_rank, r.rule->rank);

    if (parent) {
        m_parent = r;
        m_parentOpen = true;
        QSet<QString> &seen = r.id == u"INFPA" ? m_recipients : m_entities;
        const QString id = r.fields.value(0);
        if (seen.contains(id))
            add(r.line, 2, r.id, QStringLiteral("%1 repetido neste beneficiário").arg(id));
        seen.insert(id);
        return;
    }
    ++m_values;
    m_hasRtpa = m_hasRtpa || r.id == u"RTPA";
    m_hasRtpp = m_hasRtpp || r.id == u"RTPP";
    if (!child) {
        if (m_seenValues.contains(r.id))
            add(r.line, 0, r.id, QStringLiteral("o registro %1 repete-se neste beneficiário").arg(r.id));
        m_seenValues.insert(r.id);
    }
}

void Walker::take(const Record &r)
{
    if (m_ended) {
        if (!m_afterEndReported)
            add(r.line, 0, r.id, QStringLiteral("há registros depois do FIMDirf"));
        m_afterEndReported = true;
        return;
    }
    if (!r.rule) {
        add(r.line, 1, r.id, QStringLiteral("\"%1\" não é um registro do leiaute").arg(r.id));
        return;
    }
    checkFields(r);
    const Place place = r.rule->place;
    if (!mayFollow(m_previous, place))
        add(r.line, 0, r.id, QStringLiteral("fora do lugar: o registro %1 %2").arg(r.id, whatMayPrecede(place)));

    switch (place) {
    case Place::Header: checkHeader(r); break;
    case Place::Declarant: checkDeclarant(r); break;
    case Place::Code:
        closeCode();
        m_codeLine = r.line;
        m_codeBeneficiaries = 0;
        m_beneficiaryIds.clear();
        if (m_codes.contains(r.fields.value(0)))
            add(r.line, 2, r.id, QStringLiteral("código de receita %1 repetido").arg(r.fields.value(0)));
        m_codes.insert(r.fields.value(0));
        break;
    case Place::Beneficiary:
        closeBeneficiary();
        openBeneficiary(r);
        break;
    case Place::Value:
        if (m_inBeneficiary)
            value(r);
        break;
    case Place::PseHead:
        closeCode();
        if (m_seenPse)
            add(r.line, 0, r.id, QStringLiteral("o bloco PSE repete-se"));
        m_seenPse = true;
        m_pseLine = r.line;
        m_operators = 0;
        if (m_planFlag != u"S")
            add(r.line, 0, r.id,
                QStringLiteral("há bloco PSE, mas o DECPJ não marca o plano privado de assistência à saúde"));
        break;
    case Place::PseOperator:
        closeOperator();
        ++m_operators;
        m_operatorLine = r.line;
        m_holders = 0;
        m_holderIds.clear();
        break;
    case Place::PseHolder:
        ++m_holders;
        if (m_holderIds.contains(r.fields.value(0)))
            add(r.line, 2, r.id, QStringLiteral("titular %1 repetido nesta operadora").arg(r.fields.value(0)));
        m_holderIds.insert(r.fields.value(0));
        break;
    case Place::End:
        closeCode();
        closeOperator();
        if (m_pseLine && m_operators == 0)
            add(m_pseLine, 0, QStringLiteral("PSE"), QStringLiteral("bloco PSE sem nenhuma operadora (OPSE)"));
        m_ended = true;
        break;
    case Place::Responsible:
    case Place::PseDependant:
    case Place::None: break;
    }
    m_previous = place;
}

void Walker::finish(int lastLine)
{
    if (!m_ended) {
        closeCode();
        add(lastLine, 0, QString(), QStringLiteral("falta o registro FIMDirf no fim do arquivo"));
    }
}

bool undefinedInWindows1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

QVector<LayoutFinding> checkDirfLayout(const QByteArray &bytes)
{
    QVector<LayoutFinding> findings;
    if (bytes.isEmpty()) {
        findings.append({0, 0, QString(), QStringLiteral("o arquivo está vazio")});
        return findings;
    }
    // Lines and their ends, and the bytes Windows-1252 has no character for.
    QVector<QByteArray> lines;
    qsizetype start = 0;
    bool badByteReported = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const int lineNumber = int(lines.size()) + 1;
        if (c == '\r' || c == '\n') {
            const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            if (!crlf)
                findings.append({lineNumber, 0, QString(),
                                 QStringLiteral("a linha termina com %1 sozinho; toda linha termina com CR LF")
                                     .arg(c == '\r' ? QStringLiteral("CR") : QStringLiteral("LF"))});
            lines.append(bytes.mid(start, i - start));
            if (crlf)
                ++i;
            start = i + 1;
            badByteReported = false;
        } else if ((undefinedInWindows1252(c) || c < 0x20 || c == 0x7F) && !badByteReported) {
            findings.append({lineNumber, 0, QString(),
                             QStringLiteral("o byte 0x%1 não é um caractere do código de página Windows-1252 que o "
                                            "leiaute admite")
                                 .arg(c, 2, 16, QLatin1Char('0'))});
            badByteReported = true;
        }
    }
    if (start < bytes.size()) {
        findings.append({int(lines.size()) + 1, 0, QString(), QStringLiteral("a última linha não termina com CR LF")});
        lines.append(bytes.mid(start));
    }

    Walker walker(findings);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNumber = int(n) + 1;
        const QString text = core::decode(lines[n], core::CodePage::Windows1252);
        if (text.isEmpty()) {
            findings.append({lineNumber, 0, QString(), QStringLiteral("linha vazia")});
            continue;
        }
        Record r;
        r.line = lineNumber;
        r.fields = text.split(QLatin1Char('|'));
        r.id = r.fields.takeFirst();
        if (text.endsWith(QLatin1Char('|')))
            r.fields.removeLast();  // what follows the last "|"
        else
            findings.append({lineNumber, 0, r.id, QStringLiteral("a linha não termina com \"|\"")});
        r.rule = ruleFor(r.id);
        walker.take(r);
    }
    walker.finish(int(lines.size()));
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LayoutFinding &a, const LayoutFinding &b) { return a.line < b.line; });
    return findings;
}

QString describe(const LayoutFinding &f)
{
    QString where = f.line > 0 ? QStringLiteral("Linha %1").arg(f.line) : QStringLiteral("Arquivo");
    if (!f.record.isEmpty())
        where += QStringLiteral(" (%1)").arg(f.record);
    if (f.field > 0)
        where += QStringLiteral(", campo %1").arg(f.field);
    return where + QStringLiteral(": ") + f.message;
}

QString layoutRefusal(const QVector<LayoutFinding> &findings, int shown)
{
    QString text = QStringLiteral("O arquivo da DIRF não segue o leiaute da Receita Federal e não foi gravado:");
    for (qsizetype i = 0; i < findings.size() && i < shown; ++i)
        text += QStringLiteral("\n") + describe(findings[i]);
    if (findings.size() > shown)
        text += QStringLiteral("\n... e mais %1.").arg(findings.size() - shown);
    return text;
}

}  // namespace dirf
