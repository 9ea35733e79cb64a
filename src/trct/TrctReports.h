#pragma once

#include "ResumidoReport.h"
#include "TrctDataSet.h"
#include "TrctSummary.h"

#include "core/Outcome.h"

#include "report/DataSet.h"
#include "report/Document.h"
#include "report/Issues.h"

#include <QString>

namespace trct {

inline constexpr char kTemplateFile[] = "NTRCT_VER_002.fr3";
inline constexpr char kTitleMemo[] = "mTituloResc";

// The three tables of the data set as the report engine reads them, under
// their data-set names, each field shown by the data set's display rules.
// Reads the tables in their current state; keep `data` alive as long.
class TrctReportSources {
public:
    explicit TrctReportSources(const TrctDataSet &data);
    const report::DataSources &sources() const { return m_sources; }
    const report::DataSet &record() const { return m_record; }

private:
    report::MemTableDataSet m_record;
    report::MemTableDataSet m_earnings;
    report::MemTableDataSet m_deductions;
    report::DataSources m_sources;
};

// The template file beside the executable.
QString normalTemplatePath();

// "1 - Normal": the template read afresh, the title put into the memo
// "mTituloResc" (AjustaTextoMemoFastReport), the pages built from the data
// set. A missing template gives an empty document and no message; one that
// cannot be used is refused with the reason.
struct TrctDocument {
    report::Document document;
    report::Issues ignored;  // what the template asks for and is not drawn
};
core::Outcome<TrctDocument> buildNormalReport(const QString &templateFile, const TrctDataSet &data,
                                              const QString &title);

// "2 - Resumido" from the data set and the summarised table; box 154 gets
// the record's ValorRescLiquido_Extenso.
report::Document buildResumidoReport(const TrctDataSet &data, const TrctSummary &summary, const QString &title);

// The pages of the chosen layout: what the preview shows, `trct --pdf` and
// `lote --trct` write. Only "1 - Normal" can refuse or ignore something.
core::Outcome<TrctDocument> buildTrctDocument(Model model, const TrctDataSet &data, const TrctSummary &summary,
                                              const QString &title, const QString &templateFile = normalTemplatePath());

// The chosen layout built and written as a PDF file (a PdfWriter): empty
// when written, else why.
QString writeTrctPdf(Model model, const TrctDataSet &data, const TrctSummary &summary, const QString &title,
                     const QString &file);

// A field of the record as the printed form shows it: its display text, but
// blank for a date box that holds only its mask and for a zero percentage
// (boxes 28 and 29), as the official form leaves unused boxes.
QString printedTextAt(const core::MemTable &table, int row, const QString &field);

}  // namespace trct
