#include "TrctWindow.h"

#include "trct/TrctGathering.h"

#include "core/Messages.h"

#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QPointer>

namespace trct::ui {

void openTermoRescisao(shell::WindowHost &host, TrctDataSet &data, const TrctSource &source, const ShowPreview &preview)
{
    const core::Outcome<GatherResult> gathered = gatherTrct(source, data, host.messages());
    if (gathered.refused()) {
        for (const QString &text : gathered.told())
            host.messages().error(text);
        return;
    }
    QPointer<TfoTermoRescContTrabalho> window = new TfoTermoRescContTrabalho(
        data, host.messages(), host.session().settings().helpHost, preview, host.mainWindow());
    if (!gathered->vacation.start.isEmpty() || !gathered->vacation.end.isEmpty())
        window->setVacationPeriod(gathered->vacation.start, gathered->vacation.end);
    window->setPayrollLeftovers(gathered->proposals, gathered->unrelated);
    window->exec();
}

}  // namespace trct::ui
