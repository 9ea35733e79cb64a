#include "TrctReports.h"

#include "TrctPageMarks.h"
#include "TrctSummary.h"

#include "report/PdfOutput.h"
#include "report/TemplateLayout.h"
#include "report/TemplateReader.h"

#include "core/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace trct {

namespace {

report::MemTableDataSet::DisplayFunction rulesOf(const core::MemTable &table)
{
    return [&table](int row, const QString &field) { return displayTextAt(table, row, field); };
}

report::MemTableDataSet::DisplayFunction printRulesOfRecord(const core::MemTable &table)
{
    return [&table](int row, const QString &field) { return printedTextAt(table, row, field); };
}

}  // namespace

QString printedTextAt(const core::MemTable &table, int row, const QString &field)
{
    const QString shown = displayTextAt(table, row, field);
    static const QStringList dates = {"19_EmpregadoDataNasc", "24_EmpregadoDataAdmissao", "25_EmpregadoDataAvisoPrev",
                                      "26_EmpregadoDataAfast"};
    static const QStringList percentages = {"28_EmpregadoPerPensAlimentTRCT", "29_EmpregadoPerPensAlimentFGTS"};
    // Empty, not null: a null text would give the field back to the default display.
    const QString blank = QString::fromLatin1("");
    // A date box left empty holds only its mask ("  /  /    ").
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (dates.contains(field) && !shown.contains(digit))
        return blank;
    // The official form leaves an unused box blank.
    if (percentages.contains(field)) {
        const std::optional<core::Money> value = core::numberTextValue(shown.trimmed(), 4);
        if (value && value->isZero())
            return blank;
    }
    return shown;
}

TrctReportSources::TrctReportSources(const TrctDataSet &data)
    : m_record(QString::fromLatin1(kRecordDataSet), data.JvTermoRescisao(), printRulesOfRecord(data.JvTermoRescisao())),
      m_earnings(QString::fromLatin1(kEarningsDataSet), data.JvTermoRescisao_VerbasResc(),
                 rulesOf(data.JvTermoRescisao_VerbasResc())),
      m_deductions(QString::fromLatin1(kDeductionsDataSet), data.JvTermoRescisao_Deducoes(),
                   rulesOf(data.JvTermoRescisao_Deducoes())),
      m_sources{&m_record, &m_earnings, &m_deductions}
{
}

QString normalTemplatePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kTemplateFile));
}

core::Outcome<TrctDocument> buildNormalReport(const QString &templateFile, const TrctDataSet &data,
                                              const QString &title)
{
    TrctDocument result;
    report::TemplateLoad load = report::loadTemplate(templateFile);
    if (load.status == report::TemplateLoad::Refused)
        return core::Refusal{load.error, {}};
    if (load.status == report::TemplateLoad::Missing)
        return result;
    report::AjustaTextoMemoFastReport(load.report, QString::fromLatin1(kTitleMemo), title);
    result.ignored = load.report.ignored;
    const TrctReportSources sources(data);
    const report::PageMarks marks = trctPageMarks(sources.record(), title);
    result.document = report::layoutTemplate(load.report, sources.sources(), result.ignored, marks);
    return result;
}

report::Document buildResumidoReport(const TrctDataSet &data, const TrctSummary &summary, const QString &title)
{
    const TrctReportSources sources(data);
    const core::MemTable &table = summary.JvVerbasResc_Resumido();
    const report::MemTableDataSet resumido(table.name(), table, rulesOf(table));
    ResumidoCaptions captions;
    captions.RLTituloRescCRT = title;
    captions.RL_154_ValorExtensoLiqRec = data.JvTermoRescisao().isEmpty()
        ? QString()
        : displayTextAt(data.JvTermoRescisao(), 0, QString::fromLatin1(kNetAmountInWords));
    return buildResumidoReport(sources.record(), resumido, captions);
}

core::Outcome<TrctDocument> buildTrctDocument(Model model, const TrctDataSet &data, const TrctSummary &summary,
                                              const QString &title, const QString &templateFile)
{
    if (model == Model::Resumido) {
        TrctDocument result;
        result.document = buildResumidoReport(data, summary, title);
        return result;
    }
    return buildNormalReport(templateFile, data, title);
}

QString writeTrctPdf(Model model, const TrctDataSet &data, const TrctSummary &summary, const QString &title,
                     const QString &file)
{
    const core::Outcome<TrctDocument> built = buildTrctDocument(model, data, summary, title);
    return built.refused() ? built.refusal() : report::writePdf(built->document, file, title);
}

}  // namespace trct
