#pragma once

#include <QString>
#include <QStringList>

namespace check {

// True when `block` appears in `lines` as consecutive lines.
bool hasBlock(const QStringList &lines, const QStringList &block);
// True when some line contains `text`.
bool mentions(const QStringList &lines, const QString &text);
// Output of "xmllint --noout" on the file; empty when well-formed. Fails
// loudly (returns a message) when xmllint cannot run.
QString xmllintErrors(const QString &path);
// The text of the first element named `element` (any namespace) as xmllint
// parses it, references resolved. A null text when xmllint fails.
QString xmllintText(const QString &path, const QString &element);

}  // namespace check
