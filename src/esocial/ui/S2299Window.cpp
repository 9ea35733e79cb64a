#include "S2299Window.h"

#include "esocial/Certificate.h"
#include "esocial/EventIds.h"
#include "esocial/GenerateEvent.h"
#include "esocial/SchemaCheck.h"
#include "trct/TrctGathering.h"

#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QDir>
#include <QFileInfo>

namespace esocial::ui {

namespace {

// The folder of the Homolognet file's name, where the operator keeps the
// case's files; the program's "Arquivos" when the name is empty.
QString outputFolder(const termination::CaseInputs &inputs, const shell::Settings &settings)
{
    const QString xml = inputs.text(QStringLiteral("eArqXml"));
    if (!xml.trimmed().isEmpty())
        return QFileInfo(xml).absolutePath();
    return QDir(settings.programFolder).filePath(QStringLiteral("Arquivos"));
}

QString outcomeText(const EventResult &result)
{
    QString text = QStringLiteral("Evento S-2299 gerado com sucesso...\r\r") + result.fileName;
    if (!result.notes.isEmpty())
        text += QStringLiteral("\r\rAtenção: ") + result.notes.join(QStringLiteral("\r"));
    return text;
}

}  // namespace

void generateS2299(shell::WindowHost &host, const termination::CaseInputs &inputs,
                   const termination::LoadedCase &loaded)
{
    core::Messages &boxes = host.messages();
    const shell::Settings &settings = host.session().settings();
    const QString title = QString::fromUtf8(kTitle);
    const QString fileName = boxes.input(
        title, QStringLiteral("Nome do arquivo :"),
        defaultEventFileName(outputFolder(inputs, settings), loaded.employee.text(QStringLiteral("CODFUN"))));
    const QStringList kinds = trct::parseKinds(boxes.input(QString::fromUtf8(trct::kKindsTitle),
                                                           QString::fromUtf8(trct::kKindsPrompt),
                                                           QString::fromLatin1(trct::kDefaultKinds)));
    if (kinds.isEmpty()) {
        boxes.error(QStringLiteral("Nenhum tipo de folha foi informado (por exemplo: 'F','D','I'); o evento não foi "
                                   "gerado."));
        return;
    }

    std::unique_ptr<EventSchema> schema;
    if (!settings.esocial.schemaFolder.isEmpty()) {
        QString error;
        schema = EventSchema::load(settings.esocial.schemaFolder, error);
        if (!schema) {
            boxes.error(error);
            return;
        }
    }

    std::unique_ptr<SigningCertificate> certificate;
    const QString pfx = settings.esocial.certificate;
    if (pfx.isEmpty()) {
        if (!boxes.question(QStringLiteral("Nenhum certificado digital está configurado (Certificado em [eSocial] "
                                           "do quiravo.ini). Gerar o evento sem assinatura, para um transmissor "
                                           "que assina?")))
            return;
    } else {
        QByteArray password = qgetenv(kPasswordVariable);
        if (!qEnvironmentVariableIsSet(kPasswordVariable)) {
            const QString typed = boxes.secret(
                title, QStringLiteral("Senha do certificado %1 :").arg(QDir::toNativeSeparators(pfx)));
            if (typed.isNull())
                return;
            password = typed.toUtf8();
        }
        QString refusal;
        certificate = SigningCertificate::open(pfx, password, refusal);
        password.fill('\0');
        if (!certificate) {
            boxes.error(refusal + QStringLiteral("; nada foi gravado."));
            return;
        }
    }

    const shell::EsocialSettings &configured = settings.esocial;
    EventJob job{
        inputs,
        loaded,
        host.session().companyFolder(),
        kinds,
        eventSettings(configured.environment, configured.lotacao, configured.rubricTable, configured.registrationField),
        EventIds::program()};
    job.signer = certificate.get();
    job.schema = schema.get();
    job.now = QDateTime::currentDateTimeUtc();
    job.fileName = fileName;
    job.confirmOverwrite = [&boxes](const QString &question) { return boxes.question(question); };
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const core::Outcome<EventResult> outcome = generateEvent(job);
    if (outcome.refused()) {
        boxes.error(outcome.refusal());
        return;
    }
    switch (outcome->status) {
    case EventStatus::Written: boxes.information(outcomeText(outcome.value())); break;
    case EventStatus::Invalid:
        boxes.error(QStringLiteral("O caso tem erros de validação; o evento não foi gerado.\r\r")
                    + outcome->validation.findings.join(QStringLiteral("\r")));
        break;
    case EventStatus::Stopped:
        boxes.error(QStringLiteral("O evento S-2299 não foi gerado; nada foi gravado.\r\r")
                    + outcome->refusals.join(QStringLiteral("\r")));
        break;
    case EventStatus::Declined: break;
    }
}

}  // namespace esocial::ui
