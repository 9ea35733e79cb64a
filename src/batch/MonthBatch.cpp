#include "MonthBatch.h"

#include "EmployeeCase.h"

#include "core/Messages.h"
#include "esocial/EventIds.h"
#include "esocial/GenerateEvent.h"
#include "homolognet/GenerateFile.h"
#include "homolognet/MonthItemsInPlace.h"
#include "homolognet/Progress.h"
#include "payroll/Database.h"
#include "shell/EmployeeList.h"
#include "termination/CaseInputs.h"
#include "trct/TrctDataSet.h"
#include "trct/TrctGathering.h"
#include "trct/TrctPreview.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace batch {

namespace {

QString xmlName(const QString &code)
{
    return code + QStringLiteral(".xml");
}

QString trctName(const QString &code)
{
    return code + QStringLiteral("-TRCT.pdf");
}

QString eventName(const QString &code)
{
    return code + QString::fromLatin1(esocial::kEventFileSuffix);
}

// The boxes of a case in a batch: errors join the row's findings,
// information is a warning, questions are answered No, input boxes take
// their proposed answer. Nobody is there to answer.
class RowMessages : public core::Messages {
public:
    RowMessages(BatchRow &row, const BatchProgress &progress) : m_row(row), m_progress(progress) { }
    void error(const QString &text) override { m_row.findings << text; }
    bool question(const QString &) override { return false; }
    void information(const QString &text) override
    {
        if (m_progress.warning)
            m_progress.warning(m_row.employeeCode, text);
    }
    QString input(const QString &, const QString &, const QString &proposed) override { return proposed; }

private:
    BatchRow &m_row;
    const BatchProgress &m_progress;
};

// The case's TRCT gathered with the default kinds and, with a layout,
// written as PDF with the default title. Returns the net amount's text,
// empty when the gathering refused (its messages join the findings).
QString gatherTrct(const termination::CaseInputs &inputs, const termination::LoadedCase &loaded,
                   const QString &companyFolder, const BatchRequest &request, const BatchProgress &progress,
                   BatchRow &row)
{
    trct::TrctDataSet data;
    RowMessages boxes(row, progress);
    const trct::TrctSource source{inputs, loaded.shown, loaded.employee, companyFolder};
    const core::Outcome<trct::GatherResult> gathered = trct::gatherTrct(source, data, boxes);
    if (gathered.refused()) {
        row.findings << gathered.told();
        return QString();
    }
    const QString net = data.money(QString::fromLatin1(trct::kNetAmount)).format00();
    for (const trct::OperatorProposal &proposal : gathered->proposals)
        row.leftToOperator << trct::describeProposal(proposal);
    for (const trct::UnrelatedEntry &entry : gathered->unrelated)
        row.unrelated << trct::describeEntry(entry);
    if (progress.warning)
        for (const QString &warning : trct::operatorWarnings(data, gathered->proposals, gathered->unrelated))
            progress.warning(row.employeeCode, warning);
    if (!request.trct)
        return net;
    trct::OperatorInputs quantities;
    quantities.setText(QStringLiteral("eFeriasVencidasInicial"), gathered->vacation.start);
    quantities.setText(QStringLiteral("eFeriasVencidasFinal"), gathered->vacation.end);
    trct::TrctSummary summary(data);
    const trct::Model model = request.trct->model;
    const trct::PreviewRequest preview = trct::preparePreview(data, summary, quantities, model,
                                                              QString::fromUtf8(trct::kDefaultTitle));
    const QString pdf = QDir(request.outputFolder).filePath(trctName(row.employeeCode));
    const QString problem = request.trct->writePdf(model, data, summary, preview.title, pdf);
    if (problem.isEmpty())
        row.files << trctName(row.employeeCode);
    else
        row.findings << problem;
    return net;
}

// The employee's S-2299 in the output folder; the file joins row.files, a
// refusal or failure row.findings, and the summary's column says which
// (with what does not add up to the TRCT's net).
void writeEvent(const termination::CaseInputs &inputs, const termination::LoadedCase &loaded,
                const QString &companyFolder, const BatchRequest &request, BatchRow &row)
{
    const BatchEvents &events = *request.events;
    const QString name = eventName(row.employeeCode);
    esocial::EventJob job{inputs,          loaded,
                          companyFolder,   trct::parseKinds(QString::fromLatin1(trct::kDefaultKinds)),
                          events.settings, esocial::EventIds::program()};
    job.signer = events.signer;
    job.schema = events.schema;
    job.now = QDateTime::currentDateTimeUtc();
    job.fileName = QDir(request.outputFolder).filePath(name);
    const bool replace = request.replace;
    job.confirmOverwrite = [replace](const QString &) { return replace; };
    const core::Outcome<esocial::EventResult> outcome = esocial::generateEvent(job);
    if (outcome.refused()) {
        row.findings << outcome.refusal();
        row.esocial = outcome.findings().join(QLatin1String(" | "));  // the event's notes
        return;
    }
    QStringList column;
    switch (outcome->status) {
    case esocial::EventStatus::Written:
        row.files << name;
        column << name;
        break;
    case esocial::EventStatus::Stopped: row.findings << outcome->refusals; break;
    case esocial::EventStatus::Invalid:
    case esocial::EventStatus::Declined: break;  // the validation's findings are already listed
    }
    row.esocial = (column + outcome->refusals + outcome->notes).join(QLatin1String(" | "));
}

void runCase(shell::Session &session, const BatchRequest &request, const BatchProgress &progress, BatchRow &row)
{
    termination::CaseInputs inputs;
    termination::CaseTables tables;
    termination::LoadedCase loaded;
    const core::Outcome<core::Done> loading = loadEmployeeCase(session, row.employeeCode, inputs, tables, loaded);
    row.findings << loading.told();
    if (loading.refused())
        return;
    if (loading.hasFindings() && !request.acceptLoadErrors) {
        row.findings << QStringLiteral("a carga do caso teve erros: férias ou 13º salários podem faltar "
                                       "(--aceitar-erros-de-carga segue assim mesmo)");
        return;
    }
    for (const QString &assignment : request.overrides)
        inputs.applyAssignment(assignment);
    const QString xml = QDir(request.outputFolder).filePath(xmlName(row.employeeCode));
    inputs.setText(QStringLiteral("eArqXml"), xml);
    const QString companyFolder = session.companyFolder();
    homolognet::HomolognetCase homolognetCase{inputs, tables, loaded.branch, loaded.shown,
                                              homolognet::monthItemsInPlace(companyFolder, row.employeeCode)};
    homolognet::GenerationHooks hooks;
    const bool replace = request.replace;
    hooks.confirm = [replace](const QString &) { return replace; };
    // Every finding of the validation is listed, those it let through too.
    hooks.validated = [&row](const termination::ValidationResult &validation) { row.findings << validation.findings; };
    homolognet::Progress quiet;
    const core::Outcome<homolognet::Generation> xmlFile = homolognet::generateFile(homolognetCase, xml, quiet, hooks);
    const bool written = !xmlFile.refused() && xmlFile->written();
    if (written)
        row.files << xmlName(row.employeeCode);
    if (xmlFile.refused())
        row.findings << xmlFile.refusal();

    row.netAmount = gatherTrct(inputs, loaded, companyFolder, request, progress, row);
    if (request.events && written)
        writeEvent(inputs, loaded, companyFolder, request, row);
}

QVector<Dismissal> readDismissals(shell::Session &session, const QString &month)
{
    payroll::Query &QFunc = session.QFunc();
    shell::AbrirQueryFuncionario(QFunc, QString(), QString(), QStringLiteral("CODFUN"));
    QVector<Dismissal> list;
    for (int row = 0; row < QFunc.rowCount(); ++row) {
        QFunc.setRecNo(row);
        const QDate date = QFunc.date(QStringLiteral("DT_AFAST"));
        if (!date.isValid() || date.toString(QStringLiteral("MM/yyyy")) != month)
            continue;
        list.append({QFunc.text(QStringLiteral("CODFUN")), QFunc.text(QStringLiteral("NOME")),
                     date.toString(QStringLiteral("dd/MM/yyyy")), QFunc.text(QStringLiteral("CAUS_RESC"))});
    }
    std::sort(list.begin(), list.end(), [](const Dismissal &a, const Dismissal &b) { return a.code < b.code; });
    return list;
}

}  // namespace

core::Outcome<QVector<Dismissal>> dismissalsOf(shell::Session &session, const QString &month)
{
    return core::guarded([&] { return readDismissals(session, month); });
}

QString batchInputProblem(const QString &assignment)
{
    const QString name = assignment.section(QLatin1Char('='), 0, 0);
    const termination::ControlDef *control = termination::findControl(name);
    if (control
        && (control->loading == termination::Loading::Computed || control->kind == termination::ControlKind::DataField
            || name == QLatin1String("eArqXml")))
        return QStringLiteral("%1 vale para um funcionário só (a carga o calcula para cada um, ou é o arquivo); não "
                              "pode ser dado ao lote")
            .arg(name);
    termination::CaseInputs scratch;
    return scratch.applyAssignment(assignment);
}

QStringList existingOutputs(const BatchRequest &request, const QVector<Dismissal> &dismissals)
{
    const QDir out(request.outputFolder);
    QStringList present;
    for (const Dismissal &d : dismissals) {
        QStringList names{xmlName(d.code)};
        if (request.trct)
            names << trctName(d.code);
        if (request.events)
            names << eventName(d.code);
        for (const QString &name : names)
            if (QFileInfo::exists(out.filePath(name)))
                present << name;
    }
    if (QFileInfo::exists(out.filePath(QString::fromLatin1(kSummaryFile))))
        present << QString::fromLatin1(kSummaryFile);
    return present;
}

core::Outcome<BatchResult> runMonthBatch(shell::Session &session, const BatchRequest &request,
                                         const QVector<Dismissal> &dismissals, const BatchProgress &progress)
{
    return core::guarded([&]() -> core::Outcome<BatchResult> {
        BatchResult result;
        QStringList incomplete;
        const int filesPerCase = 1 + (request.trct ? 1 : 0) + (request.events ? 1 : 0);
        // Every case reads its employee's pay entries: one pass gathers them all.
        QStringList codes;
        for (const Dismissal &d : dismissals)
            codes << d.code;
        payroll::Database::at(session.companyFolder())
            ->expectFilters(QStringLiteral("Ocorrenc"), QStringLiteral("CODFUN"), codes);
        for (int i = 0; i < dismissals.size(); ++i) {
            const Dismissal &d = dismissals.at(i);
            BatchRow row{d.code, d.name, d.date, d.cause, {}, {}, {}, {}, {}, {}};
            runCase(session, request, progress, row);
            const bool complete = row.findings.isEmpty() && row.files.size() == filesPerCase;
            result.complete += complete;
            if (!complete)
                incomplete << QStringLiteral("%1 %2: %3")
                                  .arg(row.employeeCode, row.name,
                                       row.findings.isEmpty() ? QStringLiteral("nem todos os arquivos foram gravados")
                                                              : row.findings.join(QStringLiteral("; ")));
            if (progress.employeeDone)
                progress.employeeDone(i, int(dismissals.size()), row, complete);
            result.rows.append(row);
        }
        return {result, incomplete};
    });
}

}  // namespace batch
