#include "GenerateEvent.h"

#include "EventSigner.h"
#include "SchemaCheck.h"

#include "core/OutputFile.h"

#include <QDir>
#include <QFileInfo>

namespace esocial {

QString defaultEventFileName(const QString &folder, const QString &employeeCode)
{
    return QDir(folder).filePath(employeeCode.trimmed() + QString::fromLatin1(kEventFileSuffix));
}

namespace {

EventResult stopped(EventResult result, const QStringList &why)
{
    result.status = EventStatus::Stopped;
    result.refusals += why;
    return result;
}

core::Outcome<EventResult> generate(const EventJob &job)
{
    EventResult result;
    result.validation = termination::validateCase(job.inputs, job.loaded.branch, job.loaded.shown);
    if (result.validation.errosValidacao > 0) {
        result.status = EventStatus::Invalid;
        return result;
    }
    const QString notWritable = core::OutputFile::refusal(job.fileName);
    if (!notWritable.isEmpty())
        return core::Refusal{notWritable, {}};

    const PayrollFacts facts = readPayrollFacts(job.companyFolder, job.loaded.employee.text(QStringLiteral("CODFUN")),
                                                job.kinds,
                                                job.loaded.shown.value(QStringLiteral("DbeDataAfastaFuncionario")));
    const ComposedEvent composed = composeEvent(job.inputs, job.loaded.employee, job.loaded.branch, facts, job.settings,
                                                job.ids);
    result.notes = composed.notes;
    if (!composed.refusals.isEmpty())
        return stopped(result, composed.refusals);

    QByteArray xml = writeUnsigned(composed.event);
    if (job.signer) {
        const QString refusal = job.signer->refusalFor(composed.event.cnpjRoot, job.now);
        if (!refusal.isEmpty())
            return stopped(result, {refusal});
        QString error;
        xml = job.signer->sign(xml, error);
        if (xml.isEmpty())
            return core::Refusal{error, result.notes};
    }
    if (job.schema) {
        QStringList problems = job.schema->validate(xml, !job.signer);
        if (!problems.isEmpty()) {
            for (QString &p : problems)
                p.prepend(QStringLiteral("o evento não passa no esquema do eSocial: "));
            return stopped(result, problems);
        }
    }

    if (QFileInfo::exists(job.fileName)
        && !(job.confirmOverwrite && job.confirmOverwrite(QStringLiteral("O arquivo já existe, deseja recriar?")))) {
        result.status = EventStatus::Declined;
        return result;
    }
    core::OutputFile file(job.fileName);
    if (!file.open() || file.write(xml) < 0 || !file.commit())
        return core::Refusal{file.errorString(), result.notes};
    result.status = EventStatus::Written;
    result.fileName = job.fileName;
    return result;
}

}  // namespace

core::Outcome<EventResult> generateEvent(const EventJob &job)
{
    return core::guarded([&] { return generate(job); });
}

}  // namespace esocial
