#include "Settings.h"

#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace shell {

namespace {

using Section = QHash<QString, QString>;  // lower-case key -> value

QString cleanValue(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return value;
}

// A plain INI reader: Qt's own would take the backslashes of a Windows path
// for escapes. Section and key names are case-insensitive; ";" and "#" start
// comment lines.
QHash<QString, Section> readIni(const QByteArray &content)
{
    QHash<QString, Section> sections;
    QString current;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        sections[current].insert(line.left(equals).trimmed().toLower(), cleanValue(line.mid(equals + 1)));
    }
    return sections;
}

}  // namespace

Settings Settings::load(const QString &iniFile, const QString &programFolder)
{
    Settings settings;
    settings.iniFile = iniFile;
    settings.programFolder = programFolder;
    const core::FileKind kind = iniFile.isEmpty() ? core::FileKind::Missing : core::fileKind(iniFile);
    if (kind == core::FileKind::Missing) {
        settings.problem = QStringLiteral("arquivo de configuração não encontrado: %1").arg(iniFile);
        return settings;
    }
    const auto refuse = [&settings, &iniFile](const QString &why) {
        settings.problem = QStringLiteral("arquivo de configuração não lido: %1 (%2)").arg(iniFile, why);
        settings.refused = true;
        return settings;
    };
    // Checked before opening: opening a FIFO waits for a writer.
    if (kind != core::FileKind::Regular)
        return refuse(QStringLiteral("é %1, não um arquivo comum").arg(core::fileKindText(kind)));
    const QString tooLarge = QStringLiteral("tem mais de %1 MiB").arg(kMaxFileSize / (1024 * 1024));
    if (QFileInfo(iniFile).size() > kMaxFileSize)
        return refuse(tooLarge);
    QFile file(iniFile);
    core::clearSystemError();
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("ilegível: %1").arg(core::systemErrorText(core::lastSystemError())));
    const QByteArray content = file.read(kMaxFileSize + 1);  // it may have grown since
    if (content.size() > kMaxFileSize)
        return refuse(tooLarge);
    const QHash<QString, Section> ini = readIni(content);
    settings.folhaPath = ini.value(QStringLiteral("folha")).value(QStringLiteral("path"));
    settings.helpHost = ini.value(QStringLiteral("ajuda")).value(QStringLiteral("host"));
    const QDir iniFolder = QFileInfo(iniFile).absoluteDir();
    const Section drives = ini.value(QStringLiteral("drives"));
    for (auto it = drives.cbegin(); it != drives.cend(); ++it) {
        const QString letter = it.key().endsWith(':') ? it.key().chopped(1) : it.key();
        if (letter.size() != 1 || !letter.at(0).isLetter() || it.value().isEmpty())
            continue;
        // A local folder: a backslash written out of Windows habit still separates.
        QString folder = it.value();
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        settings.drives.map(letter.at(0), iniFolder.absoluteFilePath(folder));
    }
    const Section esocial = ini.value(QStringLiteral("esocial"));
    const auto path = [&settings, &iniFolder](const QString &text) {
        if (text.isEmpty())
            return QString();
        if (DriveMap::isDrivePath(text))
            return settings.drives.resolve(text);
        QString local = text;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return iniFolder.absoluteFilePath(local);
    };
    settings.esocial.certificate = path(esocial.value(QStringLiteral("certificado")));
    settings.esocial.schemaFolder = path(esocial.value(QStringLiteral("esquemas")));
    settings.esocial.environment = esocial.value(QStringLiteral("ambiente")) == QLatin1String("1") ? 1 : 2;
    settings.esocial.lotacao = esocial.value(QStringLiteral("lotacao"));
    settings.esocial.rubricTable = esocial.value(QStringLiteral("tabelarubricas"));
    settings.esocial.registrationField = esocial.value(QStringLiteral("matricula"));
    return settings;
}

QString Settings::locate(const QString &explicitFile, const QString &programFolder)
{
    if (!explicitFile.isEmpty())
        return QFileInfo(explicitFile).absoluteFilePath();
    const QString fromEnvironment = qEnvironmentVariable("QUIRAVO_CONFIG");
    if (!fromEnvironment.isEmpty())
        return QFileInfo(fromEnvironment).absoluteFilePath();
    return QDir(programFolder).filePath(QStringLiteral("quiravo.ini"));
}

}  // namespace shell
