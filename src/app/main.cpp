#include "core/Locale.h"
#include "shell/ui/QtMessages.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/ui/uQuiravo.h"
#include "termination/ui/uCasePage.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quiravo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quiravo"));
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion")))
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(core::regionalLocale());

    shell::QtMessages boxes;
    core::installMessages(&boxes);

    // --config FILE names another settings file, as in quiravo-cli.
    QString configFile;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--config"));
    if (at > 0 && at + 1 < args.size())
        configFile = args.at(at + 1);
    const QString programFolder = QApplication::applicationDirPath();
    shell::Session session(shell::Settings::load(shell::Settings::locate(configFile, programFolder), programFolder));

    shell::TfoQuiravo foQuiravo(session);
    termination::ui::installCasePage(foQuiravo);
    foQuiravo.show();
    const int result = app.exec();
    core::installMessages(nullptr);
    return result;
}
