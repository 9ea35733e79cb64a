#include "GenerateEvent.h"

#include "Certificate.h"
#include "SchemaCheck.h"
#include "Signature.h"

#include "core/OutputFile.h"
#include "payroll/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

namespace esocial {

QString defaultEventFileName(const QString &folder, const QString &employeeCode)
{
    return QDir(folder).filePath(employeeCode.trimmed() + QString::fromLatin1(kEventFileSuffix));
}

namespace {

EventOutcome failed(EventOutcome outcome, const QString &message)
{
    outcome.status = EventStatus::Failed;
    outcome.message = message;
    return outcome;
}

EventOutcome refused(EventOutcome outcome, const QStringList &why)
{
    outcome.status = EventStatus::Refused;
    outcome.refusals += why;
    return outcome;
}

}  // namespace

EventOutcome generateEvent(const EventJob &job)
{
    EventOutcome outcome;
    outcome.validation = termination::validateCase(job.inputs, job.loaded.branch, job.loaded.shown);
    if (outcome.validation.errosValidacao > 0) {
        outcome.status = EventStatus::Invalid;
        return outcome;
    }
    const QString notWritable = core::OutputFile::refusal(job.fileName);
    if (!notWritable.isEmpty())
        return failed(outcome, notWritable);

    PayrollFacts facts;
    try {
        facts = readPayrollFacts(job.companyFolder, job.loaded.employee.text(QStringLiteral("CODFUN")), job.kinds,
                                 job.loaded.shown.value(QStringLiteral("DbeDataAfastaFuncionario")));
    } catch (const payroll::DatabaseError &e) {
        return failed(outcome, QString::fromUtf8(e.what()));
    }
    const ComposedEvent composed = composeEvent(job.inputs, job.loaded.employee, job.loaded.branch, facts, job.settings,
                                                job.ids);
    outcome.notes = composed.notes;
    if (!composed.refusals.isEmpty())
        return refused(outcome, composed.refusals);

    QByteArray xml = writeUnsigned(composed.event);
    if (job.certificate) {
        const QString refusal = job.certificate->refusalFor(composed.event.cnpjRoot, job.now);
        if (!refusal.isEmpty())
            return refused(outcome, {refusal});
        QString error;
        xml = signEvent(xml, *job.certificate, error);
        if (xml.isEmpty())
            return failed(outcome, error);
    }
    if (job.schema) {
        QStringList problems = job.schema->validate(xml, !job.certificate);
        if (!problems.isEmpty()) {
            for (QString &p : problems)
                p.prepend(QStringLiteral("o evento não passa no esquema do eSocial: "));
            return refused(outcome, problems);
        }
    }

    if (QFileInfo::exists(job.fileName)
        && !(job.confirmOverwrite && job.confirmOverwrite(QStringLiteral("O arquivo já existe, deseja recriar?")))) {
        outcome.status = EventStatus::Declined;
        return outcome;
    }
    core::OutputFile file(job.fileName);
    if (!file.open() || file.write(xml) < 0 || !file.commit())
        return failed(outcome, file.errorString());
    outcome.status = EventStatus::Written;
    outcome.message = job.fileName;
    return outcome;
}

}  // namespace esocial
