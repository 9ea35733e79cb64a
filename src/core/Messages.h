#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace core {

// The operator's message and input boxes. The program installs the boxes
// of the screen; tests install ScriptedMessages and answer them.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void error(const QString &text) = 0;        // error box, OK
    virtual bool question(const QString &text) = 0;     // Yes (true) / No
    virtual void information(const QString &text) = 0;  // information box, OK
    // Input box; cancelling gives `proposed`.
    virtual QString input(const QString &title, const QString &prompt, const QString &proposed) = 0;
    // A box for a secret (a password) whose typing is not shown; a null text
    // when cancelled, and where no box can ask (the default).
    virtual QString secret(const QString &title, const QString &prompt)
    {
        Q_UNUSED(title);
        Q_UNUSED(prompt);
        return QString();
    }
};

// The boxes in use. Until something is installed, messages go to the
// standard error output and every question is answered No.
Messages &messages();
// Installs `boxes` (not owned; nullptr restores the default). Returns the
// previous one.
Messages *installMessages(Messages *boxes);

// Runs an event handler as the old program did: a failure it does not catch
// stops it and is shown to the operator with its own text; what it did
// before stays done. Returns false when it failed.
bool runHandler(const std::function<void()> &handler);

// Answers the boxes from a script and records what was shown, for tests.
class ScriptedMessages : public Messages {
public:
    struct Shown {
        enum Kind { Error, Question, Information, Input } kind;
        QString text;  // the prompt of an input box
    };

    ScriptedMessages();            // installs itself
    ~ScriptedMessages() override;  // restores the previous boxes

    // Answers, in order. A question or an input box with no answer left gets
    // No / the proposed answer.
    void answerQuestions(std::initializer_list<bool> answers);
    void answerInputs(const QStringList &answers);  // a null QString cancels

    const QVector<Shown> &shown() const { return m_shown; }
    QStringList errors() const;
    QStringList informations() const;
    void clear() { m_shown.clear(); }

    void error(const QString &text) override;
    bool question(const QString &text) override;
    void information(const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &proposed) override;
    // Answered from the input answers too; none left gives a null text.
    QString secret(const QString &title, const QString &prompt) override;

private:
    Messages *m_previous = nullptr;
    QVector<Shown> m_shown;
    QList<bool> m_questionAnswers;
    QStringList m_inputAnswers;
};

}  // namespace core
