#include "dirf/DirfBase.h"

#include "payroll/Dataset.h"
#include "shell/Settings.h"

#include "core/SystemFiles.h"

#include <QFile>
#include <QFileInfo>

namespace dirf {

void openResponsibles(payroll::Query &q, const QString &folder)
{
    q.close();
    q.setFolder(folder);
    q.setSql({QStringLiteral("SELECT *FROM Responsa"), QStringLiteral("order by nome")});
    q.open();
}

std::optional<Responsible> chooseResponsible(payroll::Dataset &q, const QString &nome)
{
    if (nome.isEmpty() || !q.isOpen() || !q.locate(QStringLiteral("Nome"), nome))
        return std::nullopt;
    const auto field = [&q](const char *name) {
        const QString f = QString::fromLatin1(name);
        return q.fieldIndex(f) < 0 ? QString() : q.text(f);
    };
    return Responsible{field("Nome"), field("CPF"), field("DDDFone"), field("Fone"), field("E_Mail")};
}

Branch branchOf(const payroll::Dataset &q)
{
    if (!q.isOpen() || q.isEmpty())
        return {};
    return {q.text(QStringLiteral("CODIGO")), q.text(QStringLiteral("CGC")), q.text(QStringLiteral("NOME"))};
}

int branchNumber(const Branch &branch)
{
    return branch.CODIGO.trimmed().toInt();
}

QByteArray readRegularFile(const QString &path, qint64 maxBytes, QString *error)
{
    const core::FileKind kind = core::fileKind(path);
    if (kind == core::FileKind::Missing) {
        *error = QStringLiteral("o arquivo \"%1\" não existe").arg(path);
        return {};
    }
    if (kind != core::FileKind::Regular) {
        *error = QStringLiteral("\"%1\" é %2, não um arquivo comum").arg(path, core::fileKindText(kind));
        return {};
    }
    QFile file(path);
    core::clearSystemError();
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("não foi possível ler \"%1\": %2")
                     .arg(path, core::systemErrorText(core::lastSystemError()));
        return {};
    }
    const QByteArray bytes = file.read(maxBytes + 1);  // it may have grown since
    if (bytes.size() > maxBytes) {
        *error = QStringLiteral("o arquivo \"%1\" tem mais de %2 MiB").arg(path).arg(maxBytes / (1024 * 1024));
        return {};
    }
    return bytes;
}

QString outputPath(const shell::Settings &settings, const QString &eArq, QString *error)
{
    const QString text = eArq.trimmed();
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Informe o nome do arquivo da DIRF.");
        return QString();
    }
    if (shell::DriveMap::isDrivePath(text) || QFileInfo(text).isAbsolute()) {
        const QString path = settings.drives.resolve(text);
        if (path.isEmpty() && error)
            *error = QStringLiteral("A unidade do arquivo \"%1\" não está configurada em [Drives] de %2.")
                         .arg(text, settings.iniFile);
        return path;
    }
    return QFileInfo(text).absoluteFilePath();
}

}  // namespace dirf
