#include "core/Locale.h"
#include "dirf/ui/uGeraDirf.h"
#include "esocial/ui/S2299Window.h"
#include "maintenance/ui/uEditarFuncionario.h"
#include "maintenance/ui/uEditarRubricas.h"
#include "maintenance/ui/uHistorico.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/ui/QtMessages.h"
#include "shell/ui/uQuiravo.h"
#include "termination/ui/uCasePage.h"
#include "trct/TrctDataSet.h"
#include "trct/TrctGathering.h"
#include "trct/ui/TrctPrintPreview.h"
#include "trct/ui/TrctWindow.h"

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

    // The main window hosts the pages and the subsystems' windows. Each
    // window library offers a function that opens its window over a
    // shell::WindowHost; it is registered here for its action with
    // foQuiravo.setWindow(shell::WindowAction::..., open). An action with no
    // window tells the operator it is not available.
    // The TRCT tables belong to the main window: the form gathered last stays
    // until the next gathering, whatever TRCT window showed it.
    trct::TrctDataSet trctData;
    shell::TfoQuiravo foQuiravo(session);
    auto *casePage = new termination::ui::CasePage(foQuiravo);
    foQuiravo.setCasePage(casePage, [casePage] { casePage->JvXPButton2Click(); });
    foQuiravo.setWindow(shell::WindowAction::Trct, [casePage, &trctData](shell::WindowHost &host) {
        shell::Session &current = host.session();
        const trct::TrctSource source{casePage->caseInputs(), casePage->caseShown(),
                                      termination::Record::current(current.QFunc(), QStringLiteral("CADFUN")),
                                      current.companyFolder()};
        trct::ui::openTermoRescisao(host, trctData, source, trct::ui::printPreview(host.messages()));
    });
    foQuiravo.setWindow(shell::WindowAction::EsocialS2299, [casePage](shell::WindowHost &host) {
        esocial::ui::generateS2299(host, casePage->caseInputs(), casePage->loadedCase());
    });
    foQuiravo.setWindow(shell::WindowAction::Dirf, &dirf::ui::openGeraDirf);
    foQuiravo.setWindow(shell::WindowAction::EmployeeEditor, maintenance::ui::openEditarFuncionario);
    foQuiravo.setWindow(shell::WindowAction::PayItemRelations, maintenance::ui::openEditarRubricas);
    foQuiravo.setWindow(shell::WindowAction::ChangeHistory, maintenance::ui::openHistorico);
    foQuiravo.show();
    const int result = app.exec();
    core::installMessages(nullptr);
    return result;
}
