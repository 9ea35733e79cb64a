#include "EventBuilder.h"

#include "CauseMap.h"
#include "EventChecks.h"
#include "EventIds.h"
#include "NoticeProjection.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/TaxIds.h"
#include "trct/TrctDataSet.h"

#include <QHash>

namespace esocial {

namespace {

using termination::CaseInputs;
using termination::Record;

QString digitsOf(QString text)
{
    text = text.trimmed();
    for (const char *mark : {".", "/", "-"})
        text.remove(QLatin1String(mark));
    return text;
}

// Lines 100 to 118 of the form are deductions; 50 to 99 earnings.
bool isDeductionLine(const QString &code)
{
    return code.section(QLatin1Char('.'), 0, 0).toInt() >= 100;
}

class Composer {
public:
    Composer(const CaseInputs &inputs, const Record &employee, const Record &branch, const EventSettings &settings)
        : m_inputs(inputs), m_employee(employee), m_branch(branch), m_settings(settings)
    {
        m_who = QStringLiteral("funcionário %1 (%2)")
                    .arg(employee.text(QStringLiteral("CODFUN")), employee.text(QStringLiteral("NOME")).trimmed());
    }

    void refuse(const QString &text) { m_result.refusals << m_who + QStringLiteral(": ") + text; }
    bool refused() const { return !m_result.refusals.isEmpty(); }
    S2299 &event() { return m_result.event; }
    ComposedEvent result() const { return m_result; }

    void employer()
    {
        const QString cnpj = digitsOf(m_branch.text(QStringLiteral("CGC")));
        if (cnpj.isEmpty())
            return refuse(QStringLiteral("CNPJ do empregador ausente (CGC da filial)"));
        if (!core::isValidCnpj(cnpj))
            return refuse(QStringLiteral("CNPJ do empregador inválido (CGC da filial): %1").arg(cnpj));
        event().cnpjRoot = cnpj.left(8);
        event().estabCnpj = cnpj;
        event().codLotacao = m_settings.lotacao.isEmpty() && m_branch.has(QStringLiteral("CODIGO"))
            ? m_branch.text(QStringLiteral("CODIGO")).trimmed()
            : m_settings.lotacao;
    }

    void worker()
    {
        QString cpf = digitsOf(m_employee.text(QStringLiteral("NR_CPF")));
        if (cpf.isEmpty() || cpf.count(QLatin1Char('0')) == cpf.size())
            refuse(QStringLiteral("CPF do trabalhador ausente (NR_CPF)"));
        else if (cpf.size() > 11 || !core::isValidCpf(cpf.rightJustified(11, QLatin1Char('0'))))
            refuse(QStringLiteral("CPF do trabalhador inválido (NR_CPF): %1").arg(cpf));
        else
            event().cpfTrab = cpf.rightJustified(11, QLatin1Char('0'));

        const QString field = m_settings.registrationField;
        if (!m_employee.has(field))
            return refuse(QStringLiteral("o campo da matrícula, %1, não existe no cadastro (CADFUN)").arg(field));
        event().matricula = m_employee.text(field).trimmed();
        if (event().matricula.isEmpty())
            refuse(QStringLiteral("matrícula ausente (%1)").arg(field));
    }

    void termination()
    {
        S2299 &e = event();
        e.dtDeslig = m_employee.date(QStringLiteral("DT_AFAST"));
        if (!e.dtDeslig.isValid())
            refuse(QStringLiteral("data de afastamento ausente (DT_AFAST)"));
        const QString cause = m_inputs.text(QStringLiteral("i_TPCausaAfastamento")).left(3);
        if (cause.trimmed().isEmpty())
            refuse(QStringLiteral("causa do afastamento ausente (i_TPCausaAfastamento)"));
        else if (e.dtDeslig.isValid()) {
            const MotiveChoice motive = motiveFor(cause, e.dtDeslig);
            if (motive.code.isEmpty())
                refuse(motive.refusal);
            e.mtvDeslig = motive.code;
        }

        const QString noticeText = m_inputs.text(QStringLiteral("i_DTAvisoPrevio"));
        const std::optional<QDate> notice = core::tryParseDate(noticeText);
        if (!notice)
            return refuse(QStringLiteral("data do aviso prévio inválida (i_DTAvisoPrevio): %1").arg(noticeText));
        e.dtAvPrv = *notice;
        const QDate admission = m_employee.date(QStringLiteral("DT_ADMIS"));
        if (e.dtAvPrv.isValid() && e.dtDeslig.isValid()
            && (e.dtAvPrv > e.dtDeslig || (admission.isValid() && e.dtAvPrv < admission)))
            refuse(QStringLiteral("a data do aviso prévio (%1) deve estar entre a admissão e o afastamento")
                       .arg(core::formatDate(e.dtAvPrv)));
    }

    void notice(const core::Money &indemnified)
    {
        S2299 &e = event();
        e.indPagtoAPI = indemnified > core::Money();
        if (!e.indPagtoAPI || !e.dtDeslig.isValid())
            return;
        const QDate start = e.dtAvPrv.isValid() ? e.dtAvPrv : e.dtDeslig;
        int days = lawfulNoticeDays(m_employee.date(QStringLiteral("DT_ADMIS")), start);
        if (m_inputs.itemIndex(QStringLiteral("i_TPCalculoMediasVariaveisAvisoPrevio")) == 1) {
            const QString duration = m_inputs.text(QStringLiteral("i_NRDuracaoAvisoPrevio")).trimmed();
            bool ok = false;
            days = duration.toInt(&ok);
            if (!ok || days <= 0 || days > 999)
                return refuse(QStringLiteral("duração do aviso prévio convencionado inválida "
                                             "(i_NRDuracaoAvisoPrevio): \"%1\"")
                                  .arg(duration));
        }
        e.dtProjFimAPI = projectedNoticeEnd(start, days);
    }

    void alimony()
    {
        const QString text = m_inputs.text(QStringLiteral("i_PCPensaoAlimenticiaFGTS"));
        const std::optional<core::Money> percent = core::numberTextValue(text, 2);
        if (!percent || percent->isNegative() || *percent > core::Money::fromInteger(100))
            return refuse(QStringLiteral("percentual da pensão alimentícia do FGTS inválido "
                                         "(i_PCPensaoAlimenticiaFGTS): \"%1\"")
                              .arg(text));
        if (percent->isZero())
            return;
        event().pensAlim = 1;
        event().percAliment = *percent;
    }

    // One detVerbas per pay item of the month, in the order the payroll
    // lists them; amounts of several entries (kinds) of one item add up.
    void payItems(const QVector<trct::TrctEntry> &entries)
    {
        QVector<PayItem> items;
        QHash<QString, int> index;
        for (const trct::TrctEntry &entry : entries) {
            auto found = index.constFind(entry.payItem);
            if (found == index.constEnd()) {
                found = index.insert(entry.payItem, items.size());
                items.append({entry.payItem, m_settings.rubricTable, core::Money(), core::Money(),
                              isDeductionLine(entry.code), entry.description});
            }
            PayItem &item = items[*found];
            item.vrRubr += entry.value;
            if (entry.quantity > core::Money())
                item.qtdRubr = item.qtdRubr.value_or(core::Money()) + entry.quantity;
        }
        for (PayItem &item : items) {
            item.vrRubr = item.vrRubr.roundedTo(2, core::Rounding::HalfAwayFromZero);
            if (item.qtdRubr) {
                item.qtdRubr = item.qtdRubr->roundedTo(2, core::Rounding::HalfAwayFromZero);
                if (item.qtdRubr->isZero())
                    item.qtdRubr.reset();
            }
            if (item.vrRubr.isNegative())
                refuse(QStringLiteral("a rubrica %1 (%2) soma %3 no mês; o evento só aceita valores positivos")
                           .arg(item.codRubr, item.description, item.vrRubr.formatGrouped2()));
            else if (!item.vrRubr.isZero())
                event().items.append(item);
        }
        if (!event().items.isEmpty())
            event().ideDmDev = QStringLiteral("RESC%1%2")
                                   .arg(m_employee.text(QStringLiteral("CODFUN")).trimmed(),
                                        event().dtDeslig.toString(QStringLiteral("yyyyMM")));
    }

    void sumCheck(const core::Money &trctNet)
    {
        const core::Money net = itemsNet(event());
        const core::Money expected = trctNet.roundedTo(2, core::Rounding::HalfAwayFromZero);
        if (net != expected)
            m_result.notes << m_who
                    + QStringLiteral(": as rubricas do evento somam %1 (proventos menos descontos) e o líquido do TRCT "
                                     "é %2, para os mesmos tipos de folha; confira as linhas 67 e 117 e os códigos "
                                     "do TRCT que não são linhas do termo")
                          .arg(net.formatGrouped2(), expected.formatGrouped2());
    }

private:
    const CaseInputs &m_inputs;
    const Record &m_employee;
    const Record &m_branch;
    const EventSettings &m_settings;
    QString m_who;
    ComposedEvent m_result;
};

}  // namespace

EventSettings eventSettings(int environment, const QString &lotacao, const QString &rubricTable,
                            const QString &registrationField)
{
    EventSettings settings;
    settings.environment = environment == 1 ? 1 : 2;
    settings.lotacao = lotacao;
    if (!rubricTable.isEmpty())
        settings.rubricTable = rubricTable;
    if (!registrationField.isEmpty())
        settings.registrationField = registrationField;
    return settings;
}

PayrollFacts payrollFacts(const QVector<trct::TrctEntry> &entries)
{
    trct::TrctDataSet data;
    data.startRecord();
    trct::addEntries(data, entries);
    data.JvTermoRescisao().post();
    PayrollFacts facts;
    facts.entries = entries;
    facts.trctNet = data.money(QString::fromLatin1(trct::kNetAmount));
    facts.indemnifiedNotice = data.money(QStringLiteral("69_Rub_AvisoPrevioIndenizado"))
        + data.money(QStringLiteral("69_1_Rub_AvisoPrevioProp"));
    return facts;
}

PayrollFacts readPayrollFacts(const QString &companyFolder, const QString &employeeCode, const QStringList &kinds,
                              const QString &terminationDate)
{
    return payrollFacts(trct::readTrctEntries(companyFolder, employeeCode, kinds, terminationDate));
}

QString programVersion()
{
    return QStringLiteral("Quiravo " QUIRAVO_VERSION);
}

ComposedEvent composeEvent(const CaseInputs &inputs, const Record &employee, const Record &branch,
                           const PayrollFacts &facts, const EventSettings &settings, EventIds &ids)
{
    Composer c(inputs, employee, branch, settings);
    S2299 &e = c.event();
    e.tpAmb = settings.environment;
    e.indRetif = settings.receipt.isEmpty() ? 1 : 2;
    e.nrRecibo = settings.receipt;
    e.verProc = programVersion();
    c.employer();
    c.worker();
    c.termination();
    c.notice(facts.indemnifiedNotice);
    c.alimony();
    c.payItems(facts.entries);
    if (!e.cnpjRoot.isEmpty())
        e.id = ids.next(e.cnpjRoot);
    // What is missing is said once; the schema's rules judge what is there.
    if (c.refused())
        return c.result();
    for (const QString &finding : checkEvent(e))
        c.refuse(finding);
    c.sumCheck(facts.trctNet);
    return c.result();
}

}  // namespace esocial
