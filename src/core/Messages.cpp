#include "Messages.h"

#include <QTextStream>

#include <exception>

namespace core {

namespace {

class StandardErrorMessages : public Messages {
public:
    void error(const QString &text) override { print(QStringLiteral("Erro"), text); }
    bool question(const QString &text) override
    {
        print(QStringLiteral("Pergunta (respondida Não)"), text);
        return false;
    }
    void information(const QString &text) override { print(QStringLiteral("Informação"), text); }
    QString input(const QString &, const QString &, const QString &proposed) override { return proposed; }

private:
    static void print(const QString &kind, const QString &text)
    {
        QTextStream err(stderr);
        err << kind << ": " << text << Qt::endl;
    }
};

StandardErrorMessages &standardErrorMessages()
{
    static StandardErrorMessages boxes;
    return boxes;
}

Messages *&installed()
{
    static Messages *current = nullptr;
    return current;
}

}  // namespace

Messages &messages()
{
    Messages *current = installed();
    return current ? *current : standardErrorMessages();
}

Messages *installMessages(Messages *boxes)
{
    Messages *previous = installed();
    installed() = boxes;
    return previous;
}

bool runHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        messages().error(QString::fromUtf8(e.what()));
    } catch (...) {
        messages().error(QStringLiteral("Erro inesperado."));
    }
    return false;
}

ScriptedMessages::ScriptedMessages()
{
    m_previous = installMessages(this);
}

ScriptedMessages::~ScriptedMessages()
{
    installMessages(m_previous);
}

void ScriptedMessages::answerQuestions(std::initializer_list<bool> answers)
{
    for (bool answer : answers)
        m_questionAnswers << answer;
}

void ScriptedMessages::answerInputs(const QStringList &answers)
{
    m_inputAnswers << answers;
}

QStringList ScriptedMessages::errors() const
{
    QStringList texts;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Error)
            texts << s.text;
    }
    return texts;
}

QStringList ScriptedMessages::informations() const
{
    QStringList texts;
    for (const Shown &s : m_shown) {
        if (s.kind == Shown::Information)
            texts << s.text;
    }
    return texts;
}

void ScriptedMessages::error(const QString &text)
{
    m_shown.append({Shown::Error, text});
}

bool ScriptedMessages::question(const QString &text)
{
    m_shown.append({Shown::Question, text});
    return m_questionAnswers.isEmpty() ? false : m_questionAnswers.takeFirst();
}

void ScriptedMessages::information(const QString &text)
{
    m_shown.append({Shown::Information, text});
}

QString ScriptedMessages::input(const QString &, const QString &prompt, const QString &proposed)
{
    m_shown.append({Shown::Input, prompt});
    if (m_inputAnswers.isEmpty())
        return proposed;
    const QString answer = m_inputAnswers.takeFirst();
    return answer.isNull() ? proposed : answer;
}

QString ScriptedMessages::secret(const QString &, const QString &prompt)
{
    m_shown.append({Shown::Input, prompt});
    return m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.takeFirst();
}

}  // namespace core
