#include "Event.h"

#include <QXmlStreamWriter>

namespace esocial {

namespace {

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Two decimals with a point, as the schema's decimal types want them.
QString decimal(const core::Money &amount)
{
    return amount.roundedTo(2, core::Rounding::HalfAwayFromZero).formatDecimalPoint();
}

class Writer {
public:
    explicit Writer(QByteArray &bytes) : m_xml(&bytes) { }

    QXmlStreamWriter &xml() { return m_xml; }
    void start(const char *name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void end() { m_xml.writeEndElement(); }
    void value(const char *name, const QString &text) { m_xml.writeTextElement(QString::fromLatin1(name), text); }
    void value(const char *name, int number) { value(name, QString::number(number)); }

private:
    QXmlStreamWriter m_xml;
};

void writePayItems(Writer &w, const S2299 &e)
{
    w.start("verbasResc");
    w.start("dmDev");
    w.value("ideDmDev", e.ideDmDev);
    w.start("infoPerApur");
    w.start("ideEstabLot");
    w.value("tpInsc", 1);
    w.value("nrInsc", e.estabCnpj);
    w.value("codLotacao", e.codLotacao);
    for (const PayItem &item : e.items) {
        w.start("detVerbas");
        w.value("codRubr", item.codRubr);
        w.value("ideTabRubr", item.ideTabRubr);
        if (item.qtdRubr)
            w.value("qtdRubr", decimal(*item.qtdRubr));
        w.value("vrRubr", decimal(item.vrRubr));
        w.value("indApurIR", 0);
        w.end();
    }
    w.end();  // ideEstabLot
    w.end();  // infoPerApur
    w.end();  // dmDev
    w.end();  // verbasResc
}

}  // namespace

QByteArray writeUnsigned(const S2299 &e)
{
    QByteArray bytes;
    Writer w(bytes);
    w.xml().setAutoFormatting(false);
    w.xml().writeStartDocument(QStringLiteral("1.0"));
    w.xml().writeDefaultNamespace(QString::fromLatin1(kNamespace));
    w.start("eSocial");
    w.start("evtDeslig");
    w.xml().writeAttribute(QStringLiteral("Id"), e.id);

    w.start("ideEvento");
    w.value("indRetif", e.indRetif);
    if (e.indRetif == 2)
        w.value("nrRecibo", e.nrRecibo);
    w.value("tpAmb", e.tpAmb);
    w.value("procEmi", 1);
    w.value("verProc", e.verProc);
    w.end();

    w.start("ideEmpregador");
    w.value("tpInsc", 1);
    w.value("nrInsc", e.cnpjRoot);
    w.end();

    w.start("ideVinculo");
    w.value("cpfTrab", e.cpfTrab);
    w.value("matricula", e.matricula);
    w.end();

    w.start("infoDeslig");
    w.value("mtvDeslig", e.mtvDeslig);
    w.value("dtDeslig", isoDate(e.dtDeslig));
    if (e.dtAvPrv.isValid())
        w.value("dtAvPrv", isoDate(e.dtAvPrv));
    w.value("indPagtoAPI", e.indPagtoAPI ? QStringLiteral("S") : QStringLiteral("N"));
    if (e.indPagtoAPI)
        w.value("dtProjFimAPI", isoDate(e.dtProjFimAPI));
    w.value("pensAlim", e.pensAlim);
    if (e.percAliment)
        w.value("percAliment", decimal(*e.percAliment));
    if (!e.items.isEmpty())
        writePayItems(w, e);
    w.end();  // infoDeslig

    w.end();  // evtDeslig
    w.end();  // eSocial
    w.xml().writeEndDocument();
    return bytes;
}

core::Money itemsNet(const S2299 &event)
{
    core::Money net;
    for (const PayItem &item : event.items)
        net += item.discount ? -item.vrRubr : item.vrRubr;
    return net;
}

}  // namespace esocial
