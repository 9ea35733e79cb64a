#include "TrctPreview.h"

#include "TrctDataSet.h"
#include "ValorPorExtenso.h"

#include "core/Messages.h"

namespace trct {

QString netAmountInWords(core::Money net)
{
    TValorPorExtenso ValorPorExtenso1;
    ValorPorExtenso1.setMoedaNoSingular(QStringLiteral("REAL"));
    ValorPorExtenso1.setMoedaNoPlural(QStringLiteral("REAIS"));
    ValorPorExtenso1.setTipoDoTexto(TValorPorExtenso::ttMaiuscula);
    if (net.isNegative()) {
        ValorPorExtenso1.setValor(net.abs());
        return ValorPorExtenso1.texto() + QStringLiteral(" A DEVER");
    }
    ValorPorExtenso1.setValor(net);
    return ValorPorExtenso1.texto();
}

PreviewRequest preparePreview(TrctDataSet &data, TrctSummary &summary, const OperatorInputs &inputs, Model model,
                              const QString &title)
{
    core::MemTable &record = data.JvTermoRescisao();
    PreviewRequest request;
    request.model = model;
    request.title = title;
    request.amountInWords = netAmountInWords(data.money(QString::fromLatin1(kNetAmount)));
    record.setValue(QString::fromLatin1(kNetAmountInWords), request.amountInWords);
    record.post();
    summary.prepare(inputs, model);
    return request;
}

PreviewRequest preparePreview(TrctDataSet &data, TrctSummary &summary, const OperatorInputs &inputs, Model model,
                              core::Messages &messages)
{
    // The words are stored before the title is asked, as the record is
    // posted first; the lists follow the answer.
    core::MemTable &record = data.JvTermoRescisao();
    const QString words = netAmountInWords(data.money(QString::fromLatin1(kNetAmount)));
    record.setValue(QString::fromLatin1(kNetAmountInWords), words);
    record.post();
    const QString title = messages.input(QString::fromUtf8(kTitleQuestion), QString::fromUtf8(kTitlePrompt),
                                         QString::fromUtf8(kDefaultTitle));
    return preparePreview(data, summary, inputs, model, title);
}

}  // namespace trct
