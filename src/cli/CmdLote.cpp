#include "BatchEsocial.h"
#include "BatchSummary.h"
#include "CaseFromBase.h"
#include "CommandMessages.h"
#include "Commands.h"
#include "TrctFromBase.h"

#include "core/OutputFile.h"
#include "homolognet/GenerateFile.h"
#include "homolognet/MonthItems.h"
#include "homolognet/Progress.h"
#include "payroll/DatabaseError.h"
#include "report/PdfOutput.h"
#include "shell/EmployeeList.h"
#include "trct/TrctDataSet.h"
#include "trct/TrctGathering.h"
#include "trct/TrctPreview.h"
#include "trct/TrctReports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace cli {

namespace {

struct Dismissal {
    QString code;
    QString name;
    QString date;  // dd/mm/yyyy
    QString cause;
};

// The inputs a batch may set for every employee: not those the loading
// computes from each employee's payroll, nor the file name.
void checkBatchInput(const QString &assignment)
{
    const QString name = assignment.section(QLatin1Char('='), 0, 0);
    const termination::ControlDef *control = termination::findControl(name);
    if (control
        && (control->loading == termination::Loading::Computed || control->kind == termination::ControlKind::DataField
            || name == QLatin1String("eArqXml")))
        throw UsageError{QStringLiteral("%1 vale para um funcionário só (a carga o calcula para cada um, ou é o "
                                        "arquivo); não pode ser dado ao lote")
                             .arg(name)};
    termination::CaseInputs scratch;
    const QString problem = scratch.applyAssignment(assignment);
    if (!problem.isEmpty())
        throw UsageError{problem};
}

QVector<Dismissal> dismissalsOf(CliBase &base, const QString &month)
{
    shell::AbrirQueryFuncionario(base.QFunc(), QString(), QString(), QStringLiteral("CODFUN"));
    QVector<Dismissal> list;
    for (int row = 0; row < base.QFunc().rowCount(); ++row) {
        base.QFunc().setRecNo(row);
        const QDate date = base.QFunc().date(QStringLiteral("DT_AFAST"));
        if (!date.isValid() || date.toString(QStringLiteral("MM/yyyy")) != month)
            continue;
        list.append({base.QFunc().text(QStringLiteral("CODFUN")), base.QFunc().text(QStringLiteral("NOME")),
                     date.toString(QStringLiteral("dd/MM/yyyy")), base.QFunc().text(QStringLiteral("CAUS_RESC"))});
    }
    std::sort(list.begin(), list.end(), [](const Dismissal &a, const Dismissal &b) { return a.code < b.code; });
    return list;
}

std::optional<trct::Model> modelOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return modelOption(QStringLiteral("trct"), text);
}

// The loaded case's TRCT gathered with the default kinds and, with a
// layout, written as PDF with the default title. Returns the net amount's
// text, empty when the gathering refused (its messages join the findings).
QString gatherTrct(const termination::CaseInputs &inputs, const termination::LoadedCase &loaded, const QString &folder,
                   const std::optional<trct::Model> &model, const QString &pdf, Io &io, BatchRow &row)
{
    trct::TrctDataSet data;
    CommandMessages boxes(io, &row.findings);
    const trct::TrctSource source{inputs, loaded.shown, loaded.employee, folder};
    const trct::GatherResult gathered = trct::gatherTrct(source, data, boxes);
    if (gathered.status != trct::GatherStatus::Gathered)
        return QString();
    const QString net = data.money(QString::fromLatin1(trct::kNetAmount)).format00();
    for (const trct::OperatorProposal &proposal : gathered.proposals)
        row.leftToOperator << trct::describeProposal(proposal);
    for (const trct::UnrelatedEntry &entry : gathered.unrelated)
        row.unrelated << trct::describeEntry(entry);
    for (const QString &warning : operatorWarnings(data, gathered.proposals, gathered.unrelated))
        io.err << row.employeeCode << ": " << warning << "\n";
    if (!model)
        return net;
    trct::OperatorInputs quantities;
    quantities.setText(QStringLiteral("eFeriasVencidasInicial"), gathered.vacation.start);
    quantities.setText(QStringLiteral("eFeriasVencidasFinal"), gathered.vacation.end);
    trct::TrctSummary summary(data);
    const trct::PreviewRequest request = trct::preparePreview(data, summary, quantities, *model,
                                                              QString::fromUtf8(trct::kDefaultTitle));
    const trct::TrctDocument built = trct::buildTrctDocument(*model, data, summary, request.title);
    const QString problem = built.refusal.isEmpty() ? report::writePdf(built.document, pdf, request.title)
                                                    : built.refusal;
    if (problem.isEmpty())
        row.files << QFileInfo(pdf).fileName();
    else
        row.findings << problem;
    return net;
}

}  // namespace

// Every employee dismissed in the month, in code order: the case loaded and
// validated, its Homolognet file written, the TRCT gathered (and with
// --trct written as PDF), and a summary.
int runLote(Args &reader, Io &io)
{
    const QString month = reader.option(QStringLiteral("mes"));
    const QString outDir = reader.option(QStringLiteral("saida"));
    const QStringList overrides = reader.options(QStringLiteral("entrada"));
    const bool force = reader.flag(QStringLiteral("substituir"));
    const bool acceptLoadErrors = reader.flag(QStringLiteral("aceitar-erros-de-carga"));
    const std::optional<trct::Model> model = modelOf(reader.option(QStringLiteral("trct")));
    const bool esocial = reader.flag(QStringLiteral("esocial"));
    for (const char *option : {"ambiente", "certificado", "senha-arquivo", "sem-assinatura"})
        if (!esocial && reader.given(QString::fromLatin1(option)))
            throw UsageError{QStringLiteral("--%1 vale só com --esocial").arg(QString::fromLatin1(option))};
    if (!QRegularExpression(QStringLiteral("^(0[1-9]|1[0-2])/[0-9]{4}$")).match(month).hasMatch())
        throw UsageError{QStringLiteral("informe --mes MM/AAAA (por exemplo 09/2023)")};
    for (const QString &assignment : overrides)
        checkBatchInput(assignment);
    CliBase base;
    openBase(reader, base);
    std::optional<BatchEsocial> events;
    if (esocial)
        events.emplace(readEventOptions(reader, base.settings(), io));
    reader.positional(0);

    const QVector<Dismissal> dismissals = dismissalsOf(base, month);
    const QDir out = outputFolder(outDir, QStringLiteral("--out"));
    const QString summaryPath = out.filePath(QStringLiteral("resumo.csv"));
    QStringList present;
    for (const Dismissal &d : dismissals) {
        QStringList names{d.code + QStringLiteral(".xml")};
        if (model)
            names << d.code + QStringLiteral("-TRCT.pdf");
        if (esocial)
            names << BatchEsocial::fileNameOf(d.code);
        for (const QString &name : names)
            if (QFileInfo::exists(out.filePath(name)))
                present << name;
    }
    if (QFileInfo::exists(summaryPath))
        present << QStringLiteral("resumo.csv");
    if (!present.isEmpty() && !force) {
        io.err << "quiravo-cli: a pasta " << out.path() << " já tem " << present.join(QStringLiteral(", "))
               << "; nada foi gravado (use --force para substituir)\n";
        return Failure;
    }

    QVector<BatchRow> rows;
    int complete = 0;
    for (int i = 0; i < dismissals.size(); ++i) {
        const Dismissal &d = dismissals.at(i);
        BatchRow row{d.code, d.name, d.date, d.cause, {}, {}, {}, {}, {}, {}};
        termination::CaseInputs inputs;
        termination::CaseTables tables;
        termination::LoadedCase loaded;
        termination::LoadStatus status = termination::LoadStatus::EmployeeGone;
        try {
            status = loadEmployeeCase(base, d.code, inputs, tables, loaded,
                                      [&row](const QString &m) { row.findings << m; });
        } catch (const std::exception &e) {
            row.findings << QString::fromUtf8(e.what());
        }
        if (status == termination::LoadStatus::Loaded && !loaded.loadErrors.isEmpty() && !acceptLoadErrors) {
            row.findings << QStringLiteral("a carga do caso teve erros: férias ou 13º salários podem faltar "
                                           "(--aceitar-erros-de-carga segue assim mesmo)");
            status = termination::LoadStatus::EmployeeGone;
        }
        if (status == termination::LoadStatus::Loaded) {
            for (const QString &assignment : overrides)
                inputs.applyAssignment(assignment);
            const QString xml = out.filePath(d.code + QStringLiteral(".xml"));
            inputs.setText(QStringLiteral("eArqXml"), xml);
            payroll::Query QDadosSalarios;
            homolognet::HomolognetCase homolognetCase{inputs, tables, loaded.branch, loaded.shown,
                                                      homolognet::monthQueryOf(QDadosSalarios, base.folder, d.code)};
            homolognet::GenerationHooks hooks;
            hooks.confirm = [force](const QString &) { return force; };
            homolognet::Progress quiet;
            const homolognet::GenerationResult result = homolognet::generateFile(homolognetCase, xml, quiet, hooks);
            row.findings << result.validation.findings;
            if (result.status == homolognet::GenerationStatus::Written)
                row.files << QFileInfo(xml).fileName();
            else if (result.status == homolognet::GenerationStatus::Failed)
                row.findings << result.message;

            row.netAmount = gatherTrct(inputs, loaded, base.folder, model,
                                       out.filePath(d.code + QStringLiteral("-TRCT.pdf")), io, row);
            if (events && result.status == homolognet::GenerationStatus::Written)
                events->write(inputs, loaded, base.folder, out.path(), force, row);
        }
        const bool done = row.findings.isEmpty() && row.files.size() == 1 + (model ? 1 : 0) + (esocial ? 1 : 0);
        complete += done;
        io.err << "[" << (i + 1) << "/" << dismissals.size() << "] " << d.code << " " << d.name << ": "
               << (done ? QStringLiteral("ok") : QStringLiteral("%1 pendência(s)").arg(row.findings.size()))
               << (row.files.isEmpty() ? QString() : QStringLiteral(" (") + row.files.join(QStringLiteral(", ")) + ")")
               << "\n";
        io.err.flush();
        rows.append(row);
    }

    core::OutputFile summary(summaryPath);
    if (!summary.open() || summary.write(batchSummaryText(rows, esocial)) < 0 || !summary.commit()) {
        io.err << "quiravo-cli: " << summary.errorString() << "\n";
        return Failure;
    }
    io.out << "lote " << month << ": " << dismissals.size() << " funcionário(s) desligado(s), " << complete
           << " completo(s), " << (dismissals.size() - complete) << " com pendências; resumo em " << summaryPath
           << "\n";
    return complete == dismissals.size() ? Ok : Findings;
}

}  // namespace cli
