#pragma once

#include "core/Outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace maintenance {

// The company's change journal as the history shows it (the window and the
// command line alike): one line per change, newest first.

struct HistoryLine {
    qint64 id = 0;
    QStringList cells;      // in the order of historyColumns()
    bool undoable = false;  // applied, and not itself undone or changed since
};

// "Nº", "Data e hora", "Usuário", "Programa", "Tabela", "Registro",
// "Campo", "Antes", "Depois", "Situação".
const QStringList &historyColumns();

// The changes of `folder`, only those of `table` when given and from
// `since` on when valid; refused when the journal cannot be read.
core::Outcome<QVector<HistoryLine>> historyLines(const QString &folder, const QString &table = {},
                                                 const QDate &since = {});

// Undoes change `id` (payroll::undoChange); refused, nothing written, with
// the payroll's message.
core::Outcome<core::Done> undoHistoryLine(const QString &folder, qint64 id);

}  // namespace maintenance
