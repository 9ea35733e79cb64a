#include "SchemaCheck.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

namespace esocial {

struct EventSchema::Parsed {
    xmlSchemaPtr schema = nullptr;
    ~Parsed()
    {
        if (schema)
            xmlSchemaFree(schema);
    }
};

namespace {

constexpr char kSchemaFile[] = "evtDeslig.xsd";

void collect(void *data, xmlErrorPtr error)
{
    if (!error)
        return;
    auto *list = static_cast<QStringList *>(data);
    const QString message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    QString where;
    if (error->node && static_cast<xmlNodePtr>(error->node)->type == XML_ELEMENT_NODE)
        where = QStringLiteral("elemento %1, ")
                    .arg(QString::fromUtf8(reinterpret_cast<const char *>(static_cast<xmlNodePtr>(error->node)->name)));
    list->append(QStringLiteral("%1linha %2: %3").arg(where).arg(error->line).arg(message));
}

}  // namespace

std::unique_ptr<EventSchema> EventSchema::load(const QString &folder, QString &error)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(kSchemaFile));
    if (!QFile::exists(path)) {
        error = QStringLiteral("a pasta de esquemas do eSocial \"%1\" não tem %2")
                    .arg(QDir::toNativeSeparators(folder), QString::fromLatin1(kSchemaFile));
        return nullptr;
    }
    QStringList problems;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
    if (!parser) {
        error = QStringLiteral("o esquema \"%1\" não pôde ser aberto").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    xmlSchemaSetParserStructuredErrors(parser, collect, &problems);
    auto result = std::unique_ptr<EventSchema>(new EventSchema);
    result->m_parsed = std::make_unique<Parsed>();
    result->m_parsed->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!result->m_parsed->schema) {
        error = QStringLiteral("o esquema \"%1\" não pôde ser lido: %2")
                    .arg(QDir::toNativeSeparators(path), problems.join(QStringLiteral("; ")));
        return nullptr;
    }
    return result;
}

EventSchema::~EventSchema() = default;

QStringList EventSchema::validate(const QByteArray &xml, bool unsignedEvent) const
{
    QStringList problems;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        const xmlError *last = xmlGetLastError();
        problems << QStringLiteral("o evento não é um XML bem formado: %1")
                        .arg(QString::fromUtf8(last && last->message ? last->message : "").trimmed());
        xmlResetLastError();
        return problems;
    }
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(m_parsed->schema);
    if (!context) {
        xmlFreeDoc(doc);
        return {QStringLiteral("não foi possível validar o evento")};
    }
    xmlSchemaSetValidStructuredErrors(context, collect, &problems);
    xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(doc);
    if (unsignedEvent)
        problems.removeIf([](const QString &p) {
            return p.startsWith(QLatin1String("elemento eSocial,")) && p.contains(QLatin1String("Signature"))
                && p.contains(QLatin1String("Missing child element"));
        });
    return problems;
}

}  // namespace esocial
