#include "ChildProcess.h"

#include <QByteArray>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace childprocess {

QString run(const std::function<QString()> &work, int seconds)
{
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("não foi possível criar o canal com o processo filho");
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("não foi possível criar o processo filho");
    if (child == 0) {
        close(channel[0]);
        alarm(unsigned(seconds));
        QString failure;
        try {
            failure = work();
        } catch (...) {
            failure = QStringLiteral("exceção não tratada no caso");
        }
        const QByteArray text = failure.toUtf8();
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t n = write(channel[1], text.constData() + written, std::size_t(text.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        _exit(0);
    }
    close(channel[1]);
    QByteArray text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGALRM)
            return QStringLiteral("não terminou em %1 s").arg(seconds);
        return QStringLiteral("morreu com o sinal %1").arg(WTERMSIG(status));
    }
    return QString::fromUtf8(text);
}

}  // namespace childprocess
