#include "Commands.h"
#include "TrctFromBase.h"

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

// Gathers the employee's TRCT as "  Termo Rescisão" does and prints the
// record (field, display text), the summarised table and the two line lists.
int runTrct(const QStringList &args, Io &io)
{
    Args reader(args);
    const bool dump = reader.flag(QStringLiteral("dump"));
    std::unique_ptr<TrctFromBase> t = prepareTrctFromBase(reader, io);
    reader.positional(0);
    if (!dump)
        throw UsageError{QStringLiteral("informe --dump")};
    if (!t)
        return Failure;

    const core::MemTable &record = t->data.JvTermoRescisao();
    for (const core::FieldDef &field : record.fields())
        io.out << field.name << "\t" << t->data.displayText(field.name) << "\n";
    dumpTable(t->summary.JvVerbasResc_Resumido(), io);
    dumpTable(t->data.JvTermoRescisao_VerbasResc(), io);
    dumpTable(t->data.JvTermoRescisao_Deducoes(), io);
    return Ok;
}

}  // namespace cli
