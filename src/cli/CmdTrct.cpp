#include "Commands.h"
#include "TrctFromBase.h"

#include "report/PdfOutput.h"
#include "trct/TrctReports.h"

#include <QFileInfo>

namespace cli {

namespace {

void dumpTable(const core::MemTable &table, Io &io)
{
    io.out << "\n# " << table.name() << "\n";
    QStringList header;
    for (const core::FieldDef &field : table.fields())
        header << field.name;
    io.out << header.join(QLatin1Char('\t')) << "\n";
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (const core::FieldDef &field : table.fields())
            cells << trct::displayTextAt(table, row, field.name);
        io.out << cells.join(QLatin1Char('\t')) << "\n";
    }
}

}  // namespace

QString writeTrctPdf(const TrctFromBase &t, const QString &file)
{
    if (t.model == trct::Model::Resumido)
        return report::writePdf(trct::buildResumidoReport(t.data, t.summary, t.request.title), file, t.request.title);
    const trct::NormalReport normal = trct::buildNormalReport(trct::normalTemplatePath(), t.data, t.request.title);
    if (!normal.refusal.isEmpty())
        return normal.refusal;
    return report::writePdf(normal.document, file, t.request.title);
}

// Gathers the employee's TRCT as "  Termo Rescisão" does and either prints
// the record (field, display text), the summarised table and the two line
// lists, or writes the chosen layout as PDF.
int runTrct(Args &reader, Io &io)
{
    // --mostrar or --pdf, one of them (the declaration sees to that).
    const QString pdf = reader.option(QStringLiteral("pdf"));
    std::unique_ptr<TrctFromBase> t = prepareTrctFromBase(reader, io);
    reader.positional(0);
    if (!t)
        return Failure;
    if (!pdf.isEmpty()) {
        const QString file = QFileInfo(pdf).absoluteFilePath();
        const QString problem = writeTrctPdf(*t, file);
        if (!problem.isEmpty()) {
            io.err << "quiravo-cli: " << problem << "\n";
            return Failure;
        }
        io.out << file << "\n";
        return Ok;
    }

    const core::MemTable &record = t->data.JvTermoRescisao();
    for (const core::FieldDef &field : record.fields())
        io.out << field.name << "\t" << t->data.displayText(field.name) << "\n";
    dumpTable(t->summary.JvVerbasResc_Resumido(), io);
    dumpTable(t->data.JvTermoRescisao_VerbasResc(), io);
    dumpTable(t->data.JvTermoRescisao_Deducoes(), io);
    return Ok;
}

}  // namespace cli
