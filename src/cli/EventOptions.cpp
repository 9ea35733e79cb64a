#include "EventOptions.h"
#include "PagesAndSignatures.h"

#include "core/SystemFiles.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace cli {

namespace {

// The first line of a small regular file: a password kept for a script.
QByteArray passwordFromFile(const QString &path)
{
    const core::FileKind kind = core::fileKind(path);
    if (kind == core::FileKind::Missing)
        fail(QStringLiteral("o arquivo da senha \"%1\" não foi encontrado").arg(path));
    if (kind != core::FileKind::Regular)
        fail(
            QStringLiteral("o arquivo da senha \"%1\" é %2, não um arquivo comum").arg(path, core::fileKindText(kind)));
    QFile file(path);
    if (QFileInfo(path).size() > 4096 || !file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("o arquivo da senha \"%1\" não pôde ser lido (até 4 KiB)").arg(path));
    QByteArray line = file.read(4097);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray password(Args &reader, const QString &certificate)
{
    const QString file = reader.option(QStringLiteral("senha-arquivo"));
    if (!file.isEmpty())
        return passwordFromFile(file);
    if (qEnvironmentVariableIsSet(esocial::kPasswordVariable))
        return qgetenv(esocial::kPasswordVariable);
    const std::optional<QByteArray> typed = core::readSecretLine(
        QStringLiteral("Senha do certificado %1: ").arg(certificate));
    if (!typed)
        fail(QStringLiteral("a senha do certificado não foi dada: use --senha-arquivo ARQ ou a variável %1 (a senha "
                            "nunca vai na linha de comando)")
                 .arg(QString::fromLatin1(esocial::kPasswordVariable)));
    return *typed;
}

}  // namespace

EventOptions readEventOptions(Args &reader, const shell::Settings &settings, Io &io)
{
    EventOptions options;
    const shell::EsocialSettings &configured = settings.esocial;
    options.settings = esocial::eventSettings(configured.environment, configured.lotacao, configured.rubricTable,
                                              configured.registrationField);

    const QString environment = reader.option(QStringLiteral("ambiente"));
    if (!environment.isEmpty()) {
        if (environment != QLatin1String("1") && environment != QLatin1String("2"))
            throw UsageError{QStringLiteral("--ambiente é 1 (produção) ou 2 (produção restrita)")};
        options.settings.environment = environment.toInt();
    }
    const bool unsignedEvents = reader.flag(QStringLiteral("sem-assinatura"));
    const QString given = reader.option(QStringLiteral("certificado"));
    if (unsignedEvents && (!given.isEmpty() || reader.given(QStringLiteral("senha-arquivo"))))
        throw UsageError{QStringLiteral("--sem-assinatura não se usa com --certificado nem com --senha-arquivo")};

    if (!settings.esocial.schemaFolder.isEmpty()) {
        QString error;
        options.schema = esocial::EventSchema::load(settings.esocial.schemaFolder, error);
        if (!options.schema)
            fail(error);
    }
    if (unsignedEvents) {
        io.err << "quiravo-cli: evento sem assinatura, para um transmissor que assina\n";
        return options;
    }
    const QString certificate = given.isEmpty() ? settings.esocial.certificate : QFileInfo(given).absoluteFilePath();
    if (certificate.isEmpty())
        fail(QStringLiteral("nenhum certificado: informe --certificado ARQ.pfx (ou Certificado em [eSocial] da "
                            "configuração), ou --sem-assinatura; nada foi gravado"));
    QByteArray secret = password(reader, certificate);
    QString refusal;
    options.signer = openCertificate(certificate, secret, refusal);
    secret.fill('\0');
    if (!options.signer)
        fail(refusal + QStringLiteral("; nada foi gravado"));
    return options;
}

}  // namespace cli
