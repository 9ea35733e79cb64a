#pragma once

#include "CliCommand.h"

#include "core/Messages.h"

namespace cli {

// The operator's boxes for a command: errors and information go to stderr,
// questions are answered No, and each input box gets the answer given for
// its title (the proposed answer when none was given).
class CommandMessages : public core::Messages {
public:
    explicit CommandMessages(Io &io) : m_io(io) { }

    void answer(const QString &title, const QString &text) { m_answers.insert(title, text); }

    void error(const QString &text) override { m_io.err << "quiravo-cli: " << text << "\n"; }
    bool question(const QString &) override { return false; }
    void information(const QString &text) override { m_io.err << text << "\n"; }
    QString input(const QString &title, const QString &, const QString &proposed) override
    {
        return m_answers.value(title, proposed);
    }

private:
    Io &m_io;
    QHash<QString, QString> m_answers;
};

}  // namespace cli
