#include "Signature.h"

#include "Certificate.h"
#include "XmlSecLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <openssl/err.h>

namespace esocial {

namespace {

struct Document {
    xmlDocPtr doc = nullptr;
    explicit Document(const QByteArray &bytes)
        : doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING))
    {
    }
    ~Document()
    {
        if (doc)
            xmlFreeDoc(doc);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
};

struct SignatureContext {
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ~SignatureContext()
    {
        if (ctx)
            xmlSecDSigCtxDestroy(ctx);  // destroys the key it holds
    }
};

QString failure(const QString &what)
{
    ERR_clear_error();
    const QString detail = lastXmlSecError();
    return detail.isEmpty() ? what : what + QStringLiteral(" (") + detail + QLatin1Char(')');
}

}  // namespace

QByteArray signEvent(const QByteArray &unsignedXml, const SigningCertificate &certificate, QString &error)
{
    if (!ensureXmlSec()) {
        error = failure(QStringLiteral("a biblioteca de assinatura não iniciou"));
        return {};
    }
    Document document(unsignedXml);
    xmlNodePtr root = document.doc ? xmlDocGetRootElement(document.doc) : nullptr;
    if (!root) {
        error = QStringLiteral("o evento a assinar não é um XML legível");
        return {};
    }
    // Added to the document at once, so that it is freed with it whatever fails next.
    xmlNodePtr signature = xmlSecTmplSignatureCreate(document.doc, xmlSecTransformInclC14NId,
                                                     xmlSecTransformRsaSha256Id, nullptr);
    if (!signature || !xmlAddChild(root, signature)) {
        if (signature)
            xmlFreeNode(signature);
        error = failure(QStringLiteral("não foi possível montar a assinatura"));
        return {};
    }
    xmlNodePtr reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, BAD_CAST "",
                                                           nullptr);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    if (!reference || !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId)
        || !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId) || !keyInfo
        || !xmlSecTmplKeyInfoAddX509Data(keyInfo)) {
        error = failure(QStringLiteral("não foi possível montar a assinatura"));
        return {};
    }

    SignatureContext context;
    if (!context.ctx) {
        error = failure(QStringLiteral("não foi possível assinar o evento"));
        return {};
    }
    context.ctx->signKey = xmlSecKeyDuplicate(static_cast<xmlSecKeyPtr>(certificate.xmlSecKey()));
    if (!context.ctx->signKey || xmlSecDSigCtxSign(context.ctx, signature) < 0) {
        error = failure(QStringLiteral("não foi possível assinar o evento"));
        return {};
    }
    xmlChar *text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(document.doc, &text, &size, "UTF-8");
    QByteArray signedXml(reinterpret_cast<const char *>(text), size);
    xmlFree(text);
    if (signedXml.isEmpty())
        error = QStringLiteral("não foi possível gravar o evento assinado na memória");
    return signedXml;
}

bool verifyEvent(const QByteArray &signedXml, const QByteArray &certificatePem, QString &error)
{
    if (!ensureXmlSec()) {
        error = failure(QStringLiteral("a biblioteca de assinatura não iniciou"));
        return false;
    }
    Document document(signedXml);
    xmlNodePtr root = document.doc ? xmlDocGetRootElement(document.doc) : nullptr;
    xmlNodePtr signature = root ? xmlSecFindNode(root, xmlSecNodeSignature, xmlSecDSigNs) : nullptr;
    if (!signature) {
        error = QStringLiteral("o evento não tem assinatura");
        return false;
    }
    SignatureContext context;
    if (!context.ctx) {
        error = failure(QStringLiteral("não foi possível conferir a assinatura"));
        return false;
    }
    context.ctx->signKey = xmlSecCryptoAppKeyLoadMemory(
        reinterpret_cast<const xmlSecByte *>(certificatePem.constData()),
        static_cast<xmlSecSize>(certificatePem.size()), xmlSecKeyDataFormatCertPem, nullptr, nullptr, nullptr);
    if (!context.ctx->signKey) {
        error = failure(QStringLiteral("o certificado de conferência não pôde ser lido"));
        return false;
    }
    if (xmlSecDSigCtxVerify(context.ctx, signature) < 0) {
        error = failure(QStringLiteral("não foi possível conferir a assinatura"));
        return false;
    }
    if (context.ctx->status != xmlSecDSigStatusSucceeded) {
        error = QStringLiteral("a assinatura não confere");
        return false;
    }
    // The one reference must be the whole document.
    xmlSecDSigReferenceCtxPtr ref = static_cast<xmlSecDSigReferenceCtxPtr>(
        xmlSecPtrListGetItem(&context.ctx->signedInfoReferences, 0));
    if (xmlSecPtrListGetSize(&context.ctx->signedInfoReferences) != 1 || !ref || !ref->uri
        || xmlStrlen(ref->uri) != 0) {
        error = QStringLiteral("a assinatura não cobre o documento inteiro");
        return false;
    }
    ERR_clear_error();
    return true;
}

}  // namespace esocial
