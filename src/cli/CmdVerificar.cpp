#include "CliBase.h"
#include "Commands.h"

#include "health/BaseHealth.h"

#include <QMap>

namespace cli {

// What will go wrong with the company base, as a tab-separated report with
// a count per severity at the end. Writes nothing.
int runVerificar(Args &reader, Io &io)
{
    CliBase base;
    openBase(reader, base);
    reader.positional(0);

    const core::Outcome<QVector<health::Finding>> checked = health::checkBase(base.folder);
    if (checked.refused())
        return exitCode(io, checked);
    const QVector<health::Finding> &findings = checked.value();
    io.out << "SEVERIDADE\tTABELA\tCHAVE\tPROBLEMA\n";
    QMap<health::Severity, int> counts;
    for (const health::Finding &f : findings) {
        io.out << health::severityName(f.severity) << "\t" << f.table << "\t" << f.key << "\t" << f.problem << "\n";
        ++counts[f.severity];
    }
    io.out << "# " << counts.value(health::Severity::Error) << " erro(s), " << counts.value(health::Severity::Warning)
           << " aviso(s), " << counts.value(health::Severity::Info) << " informação(ões)\n";
    return exitCode(io, checked);
}

}  // namespace cli
