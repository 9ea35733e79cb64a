#include "Commands.h"
#include "PagesAndSignatures.h"
#include "TrctFromBase.h"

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

// Gathers the employee's TRCT as "  Termo Rescisão" does and either prints
// the record (field, display text), the summarised table and the two line
// lists, or writes the chosen layout as PDF.
int runTrct(Args &reader, Io &io)
{
    // --mostrar or --pdf, one of them (the declaration sees to that).
    const QString pdf = reader.option(QStringLiteral("pdf"));
    core::Outcome<std::unique_ptr<TrctFromBase>> prepared = prepareTrctFromBase(reader, io);
    reader.positional(0);
    if (prepared.refused())
        return exitCode(io, prepared);
    const std::unique_ptr<TrctFromBase> &t = prepared.value();
    if (!pdf.isEmpty()) {
        for (const QString &warning : trct::operatorWarnings(t->data, t->proposals, t->unrelated))
            io.err << "quiravo-cli: " << warning << "\n";
        const QString file = QFileInfo(pdf).absoluteFilePath();
        const QString problem = trctPdfWriter()(t->model, t->data, t->summary, t->request.title, file);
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
    // What the form leaves to the operator, so that nobody loses sight of it.
    io.out << "\n# Linhas da folha deixadas ao operador (não somadas; confirme)\n";
    io.out << "Linha\tCampo\tValor\tNo termo\n";
    for (const trct::OperatorProposal &proposal : t->proposals)
        io.out << proposal.code << "\t" << proposal.field << "\t" << proposal.amount.formatGrouped2() << "\t"
               << t->data.displayText(proposal.field) << "\n";
    io.out << "\n# Lançamentos do mês sem linha do TRCT (fora do termo)\n";
    io.out << "Evento\tDescrição\tTipo folha\tCódigo TRCT\tValor\n";
    for (const trct::UnrelatedEntry &entry : t->unrelated)
        io.out << entry.payItem << "\t" << entry.description << "\t" << entry.kind << "\t" << entry.trctCode << "\t"
               << entry.value.formatGrouped2() << "\n";
    return Ok;
}

}  // namespace cli
