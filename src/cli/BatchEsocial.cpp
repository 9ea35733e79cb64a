#include "BatchEsocial.h"

#include "esocial/EventIds.h"
#include "esocial/GenerateEvent.h"
#include "trct/TrctGathering.h"

#include <QDir>

namespace cli {

QString BatchEsocial::fileNameOf(const QString &employeeCode)
{
    return employeeCode + QString::fromLatin1(esocial::kEventFileSuffix);
}

void BatchEsocial::write(const termination::CaseInputs &inputs, const termination::LoadedCase &loaded,
                         const QString &companyFolder, const QString &folder, bool force, BatchRow &row)
{
    const QString name = fileNameOf(row.employeeCode);
    esocial::EventJob job{inputs,
                          loaded,
                          companyFolder,
                          trct::parseKinds(QString::fromLatin1(trct::kDefaultKinds)),
                          m_options.settings,
                          esocial::EventIds::program()};
    job.certificate = m_options.certificate.get();
    job.schema = m_options.schema.get();
    job.now = QDateTime::currentDateTimeUtc();
    job.fileName = QDir(folder).filePath(name);
    job.confirmOverwrite = [force](const QString &) { return force; };
    const esocial::EventOutcome outcome = esocial::generateEvent(job);
    QStringList column;
    switch (outcome.status) {
    case esocial::EventStatus::Written:
        row.files << name;
        column << name;
        break;
    case esocial::EventStatus::Refused: row.findings << outcome.refusals; break;
    case esocial::EventStatus::Failed: row.findings << outcome.message; break;
    case esocial::EventStatus::Invalid:
    case esocial::EventStatus::Declined: break;  // the validation's findings are already listed
    }
    row.esocial = (column + outcome.refusals + outcome.notes).join(QLatin1String(" | "));
}

}  // namespace cli
