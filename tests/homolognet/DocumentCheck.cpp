#include "DocumentCheck.h"

#include <QProcess>

namespace check {

bool hasBlock(const QStringList &lines, const QStringList &block)
{
    for (qsizetype start = 0; start + block.size() <= lines.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < block.size() && all; ++i)
            all = lines.at(start + i) == block.at(i);
        if (all)
            return true;
    }
    return false;
}

bool mentions(const QStringList &lines, const QString &text)
{
    for (const QString &line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

QString xmllintErrors(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint não executou: ") + lint.errorString();
    const QString output = QString::fromLocal8Bit(lint.readAllStandardError() + lint.readAllStandardOutput());
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("xmllint falhou") : output;
    return output;
}

QString xmllintText(const QString &path, const QString &element)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--xpath"), QStringLiteral("string(//*[local-name()='%1'])").arg(element), path});
    if (!lint.waitForFinished(30000) || lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return {};
    QByteArray text = lint.readAllStandardOutput();
    if (text.endsWith('\n'))
        text.chop(1);  // xmllint ends its answer with a line break of its own
    return QString::fromUtf8(text);
}

}  // namespace check
