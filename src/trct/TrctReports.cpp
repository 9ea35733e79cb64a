#include "TrctReports.h"

#include "TrctSummary.h"

#include "report/TemplateLayout.h"
#include "report/TemplateReader.h"

#include <QCoreApplication>
#include <QDir>

namespace trct {

namespace {

report::MemTableDataSet::DisplayFunction rulesOf(const core::MemTable &table)
{
    return [&table](int row, const QString &field) { return displayTextAt(table, row, field); };
}

}  // namespace

TrctReportSources::TrctReportSources(const TrctDataSet &data)
    : m_record(QString::fromLatin1(kRecordDataSet), data.JvTermoRescisao(), rulesOf(data.JvTermoRescisao())),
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

NormalReport buildNormalReport(const QString &templateFile, const TrctDataSet &data, const QString &title)
{
    NormalReport result;
    report::TemplateLoad load = report::loadTemplate(templateFile);
    if (load.status == report::TemplateLoad::Refused) {
        result.refusal = load.error;
        return result;
    }
    if (load.status == report::TemplateLoad::Missing)
        return result;
    report::AjustaTextoMemoFastReport(load.report, QString::fromLatin1(kTitleMemo), title);
    result.ignored = load.report.ignored;
    const TrctReportSources sources(data);
    result.document = report::layoutTemplate(load.report, sources.sources(), result.ignored);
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

}  // namespace trct
