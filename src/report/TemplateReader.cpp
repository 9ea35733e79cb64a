#include "TemplateReader.h"

#include "core/CodePage.h"
#include "core/SystemFiles.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace report {

namespace {

int continuationBytes(const QByteArray &bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes.at(k)) : 0; };
    const auto cont = [&](qsizetype k, uchar low = 0x80, uchar high = 0xBF) {
        const uchar c = at(k);
        return c >= low && c <= high;
    };
    const uchar lead = at(i);
    if (lead >= 0xC2 && lead <= 0xDF)
        return cont(i + 1) ? 1 : -1;
    if (lead == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 2 : -1;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 2 : -1;
    if (lead == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 2 : -1;
    if (lead == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 3 : -1;
    if (lead >= 0xF1 && lead <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 3 : -1;
    if (lead == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 3 : -1;
    return -1;
}

}  // namespace

QByteArray repairUtf8(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes.at(i));
        if (c < 0x80) {
            out.append(char(c));
            ++i;
            continue;
        }
        const int extra = continuationBytes(bytes, i);
        if (extra > 0) {
            out.append(bytes.mid(i, extra + 1));
            i += extra + 1;
        } else {
            out.append(core::decode(QByteArray(1, char(c)), core::CodePage::Windows1252).toUtf8());
            ++i;
        }
    }
    return out;
}

namespace {

// A form's template is tens of kilobytes, with a few dozen attributes per
// element and a few levels of elements; far past these it is no template,
// and the XML reader's time grows with the square of an element's
// attributes.
constexpr qint64 kLargestTemplateBytes = 8 * 1024 * 1024;
constexpr int kMostAttributes = 1000;
constexpr int kDeepestNesting = 100;

TemplateLoad refused(const QString &fileName, const QString &message)
{
    TemplateLoad load;
    load.status = TemplateLoad::Refused;
    load.report.fileName = fileName;
    load.error = message;
    return load;
}

// Counts attributes per element and the nesting of elements on the text,
// in one pass, before the XML reader sees it. Comments, CDATA, processing
// instructions and declarations are skipped; quoted values may hold any
// character. Malformed XML passes here and is refused by the reader.
QString structureProblem(const QString &text)
{
    const qsizetype n = text.size();
    const auto lineAt = [&](qsizetype at) { return QStringView(text).left(at).count(QLatin1Char('\n')) + 1; };
    const auto skipPast = [&](qsizetype from, QLatin1StringView end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? n : at + end.size();
    };
    int depth = 0;
    qsizetype i = 0;
    while ((i = text.indexOf(QLatin1Char('<'), i)) >= 0) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipPast(i + 4, QLatin1StringView("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            i = skipPast(i + 9, QLatin1StringView("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            i = skipPast(i + 2, QLatin1StringView("?>"));
        } else if (rest.startsWith(QLatin1String("<!"))) {
            i = skipPast(i + 2, QLatin1StringView(">"));
        } else if (rest.startsWith(QLatin1String("</"))) {
            depth = std::max(0, depth - 1);
            i = skipPast(i + 2, QLatin1StringView(">"));
        } else {
            int attributes = 0;
            QChar quote;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const QChar c = text.at(j);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    if (++attributes > kMostAttributes)
                        return QStringLiteral("o elemento da linha %1 tem mais de %2 atributos")
                            .arg(lineAt(i))
                            .arg(kMostAttributes);
                } else if (c == QLatin1Char('>')) {
                    break;
                }
            }
            if (j < n && text.at(j - 1) != QLatin1Char('/') && ++depth > kDeepestNesting)
                return QStringLiteral("os elementos passam de %1 níveis de aninhamento (linha %2)")
                    .arg(kDeepestNesting)
                    .arg(lineAt(i));
            i = j + 1;
        }
    }
    return {};
}

const QString kMemo = QStringLiteral("TfrxMemoView");
const QString kSysMemo = QStringLiteral("TfrxSysMemoView");
const QString kLine = QStringLiteral("TfrxLineView");
const QString kShape = QStringLiteral("TfrxShapeView");

std::optional<BandKind> bandKind(QStringView element)
{
    static const QHash<QString, BandKind> kinds{
        {QStringLiteral("TfrxReportTitle"), BandKind::ReportTitle},
        {QStringLiteral("TfrxPageHeader"), BandKind::PageHeader},
        {QStringLiteral("TfrxHeader"), BandKind::Header},
        {QStringLiteral("TfrxMasterData"), BandKind::MasterData},
        {QStringLiteral("TfrxFooter"), BandKind::Footer},
        {QStringLiteral("TfrxChild"), BandKind::Child},
        {QStringLiteral("TfrxPageFooter"), BandKind::PageFooter},
        {QStringLiteral("TfrxReportSummary"), BandKind::ReportSummary},
    };
    const auto it = kinds.constFind(element.toString());
    if (it == kinds.cend())
        return std::nullopt;
    return *it;
}

// Attributes that change nothing on paper, in any element.
bool isInert(const QString &key)
{
    static const QSet<QString> inert{
        QStringLiteral("name"),
        QStringLiteral("showhint"),
        QStringLiteral("hint"),
        QStringLiteral("restrictions"),
        QStringLiteral("font.charset"),
        QStringLiteral("tag"),
        QStringLiteral("tagstr"),
        QStringLiteral("cursor"),
        QStringLiteral("description"),
        QStringLiteral("dataset"),
        QStringLiteral("allowvectorexport"),
        QStringLiteral("outlinetext"),
        QStringLiteral("papersize"),
        QStringLiteral("bin"),
        QStringLiteral("binotherpages"),
        QStringLiteral("duplex"),
        QStringLiteral("largedesignheight"),
        QStringLiteral("editable"),
        QStringLiteral("frame.shadowwidth"),
        QStringLiteral("frame.shadowcolor"),
        QStringLiteral("width"),
        QStringLiteral("left"),
        QStringLiteral("uselaststyle"),
        QStringLiteral("textfill.backcolor"),
    };
    return inert.contains(key) || key.startsWith(QStringLiteral("highlight."));
}

// Attributes outside the subset that are harmless at these values (the
// format's defaults).
bool isDefault(const QString &key, const QString &value)
{
    static const QHash<QString, QString> defaults{
        {QStringLiteral("align"), QStringLiteral("banone")},
        {QStringLiteral("rotation"), QStringLiteral("0")},
        {QStringLiteral("charspacing"), QStringLiteral("0")},
        {QStringLiteral("linespacing"), QStringLiteral("2")},
        {QStringLiteral("paragraphgap"), QStringLiteral("0")},
        {QStringLiteral("underlines"), QStringLiteral("false")},
        {QStringLiteral("rtlreading"), QStringLiteral("false")},
        {QStringLiteral("wysiwyg"), QStringLiteral("true")},
        {QStringLiteral("autowidth"), QStringLiteral("false")},
        {QStringLiteral("suppressrepeated"), QStringLiteral("false")},
        {QStringLiteral("frame.dropshadow"), QStringLiteral("false")},
        {QStringLiteral("filltype"), QStringLiteral("ftbrush")},
        {QStringLiteral("duplicates"), QStringLiteral("dmshow")},
        {QStringLiteral("flowto"), QString()},
        {QStringLiteral("filter"), QString()},
        {QStringLiteral("columns"), QStringLiteral("0")},
        {QStringLiteral("columnwidth"), QStringLiteral("0")},
        {QStringLiteral("columngap"), QStringLiteral("0")},
        {QStringLiteral("keepchild"), QStringLiteral("false")},
        {QStringLiteral("keepfooter"), QStringLiteral("false")},
        {QStringLiteral("keepheader"), QStringLiteral("false")},
        {QStringLiteral("keeptogether"), QStringLiteral("false")},
        {QStringLiteral("reprintonnewpage"), QStringLiteral("false")},
        {QStringLiteral("allowsplit"), QStringLiteral("false")},
        {QStringLiteral("printchildifinvisible"), QStringLiteral("false")},
        {QStringLiteral("printonfirstpage"), QStringLiteral("true")},
        {QStringLiteral("printonlastpage"), QStringLiteral("true")},
        {QStringLiteral("resetpagenumbers"), QStringLiteral("false")},
        {QStringLiteral("printonparent"), QStringLiteral("false")},
        {QStringLiteral("mirrormargins"), QStringLiteral("false")},
        {QStringLiteral("endlessheight"), QStringLiteral("false")},
        {QStringLiteral("endlesswidth"), QStringLiteral("false")},
        {QStringLiteral("printonpreviouspage"), QStringLiteral("false")},
        {QStringLiteral("frame.typ"), QStringLiteral("0")},
        {QStringLiteral("color"), QStringLiteral("536870911")},
        {QStringLiteral("fill.backcolor"), QStringLiteral("536870911")},
    };
    const QString v = value.trimmed().toLower();
    const auto it = defaults.constFind(key);
    if (it != defaults.cend())
        return *it == v;
    static const QRegularExpression sideLine(QStringLiteral("^frame\\.(left|top|right|bottom)line\\.(\\w+)$"));
    const auto match = sideLine.match(key);
    if (match.hasMatch()) {
        const QString what = match.captured(2);
        return (what == QLatin1String("color") && v == QLatin1String("0"))
            || (what == QLatin1String("width") && v == QLatin1String("1"))
            || (what == QLatin1String("style") && v == QLatin1String("fssolid"));
    }
    return false;
}

// The attributes of one element; what is read is marked, the rest is
// reported by leftovers().
class Attributes {
public:
    explicit Attributes(const QXmlStreamAttributes &attributes)
    {
        for (const QXmlStreamAttribute &a : attributes) {
            const QString key = a.name().toString().toLower();
            m_keys.append(key);
            m_names.insert(key, a.name().toString());
            m_values.insert(key, a.value().toString());
        }
    }

    bool has(const QString &key) const { return m_values.contains(key.toLower()); }

    std::optional<QString> take(const QString &key)
    {
        const QString k = key.toLower();
        const auto it = m_values.constFind(k);
        if (it == m_values.cend())
            return std::nullopt;
        m_used.insert(k);
        return *it;
    }

    QString text(const QString &key, const QString &fallback = {}) { return take(key).value_or(fallback); }

    double number(const QString &key, double fallback)
    {
        const auto v = take(key);
        if (!v)
            return fallback;
        bool ok = false;
        // Numbers may be written with a decimal comma.
        const double d = QString(*v).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }

    bool boolean(const QString &key, bool fallback)
    {
        const auto v = take(key);
        if (!v)
            return fallback;
        return v->trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    // Unread attributes that matter, as "Name=value".
    QStringList leftovers() const
    {
        QStringList result;
        for (const QString &key : m_keys) {
            if (m_used.contains(key) || isInert(key) || isDefault(key, m_values.value(key)))
                continue;
            result << QStringLiteral("%1=\"%2\"").arg(m_names.value(key), m_values.value(key).left(40));
        }
        return result;
    }

    void consumeAll()
    {
        for (const QString &key : m_keys)
            m_used.insert(key);
    }

private:
    QStringList m_keys;
    QHash<QString, QString> m_names;
    QHash<QString, QString> m_values;
    QSet<QString> m_used;
};

// Windows colour: BGR integer, clNone and the system colours.
QColor parseColor(const QString &text, const QColor &fallback)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        static const QHash<QString, QColor> named{
            {QStringLiteral("clblack"), Qt::black},
            {QStringLiteral("clwhite"), Qt::white},
            {QStringLiteral("clnone"), QColor()},
            {QStringLiteral("clred"), QColor(255, 0, 0)},
            {QStringLiteral("clsilver"), QColor(192, 192, 192)},
            {QStringLiteral("clgray"), QColor(128, 128, 128)},
            {QStringLiteral("clbtnface"), QColor(240, 240, 240)},
            {QStringLiteral("clwindow"), Qt::white},
        };
        return named.value(text.trimmed().toLower(), fallback);
    }
    const quint32 bits = quint32(value);
    if (bits == 0x1FFFFFFF || bits == 0x20000000)  // clNone, clDefault
        return QColor();
    if (bits & 0x80000000) {
        // System colours: the usual light theme.
        switch (bits & 0xFF) {
        case 5: return Qt::white;               // clWindow
        case 15: return QColor(240, 240, 240);  // clBtnFace
        case 16: return QColor(160, 160, 160);  // clBtnShadow
        case 14: return Qt::white;              // clHighlightText
        default: return Qt::black;              // text colours
        }
    }
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

// A set saved either as a number or as "ftLeft,ftTop" / "[fsBold]".
int parseSet(const QString &text, const QHash<QString, int> &members)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        return n;
    int bits = 0;
    QString t = text;
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (const QString &part : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
        bits |= members.value(part.trimmed().toLower(), 0);
    return bits;
}

Qt::PenStyle penStyle(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("fsdash"))
        return Qt::DashLine;
    if (t == QLatin1String("fsdot"))
        return Qt::DotLine;
    if (t == QLatin1String("fsdashdot"))
        return Qt::DashDotLine;
    if (t == QLatin1String("fsdashdotdot"))
        return Qt::DashDotDotLine;
    return Qt::SolidLine;
}

class Reader {
public:
    Reader(const QString &text, const QString &fileName) : m_xml(text), m_fileName(fileName)
    {
        m_load.report.fileName = fileName;
    }

    TemplateLoad run()
    {
        if (!m_xml.readNextStartElement())
            return refuse(m_xml.hasError() ? xmlError() : QStringLiteral("o arquivo não tem conteúdo XML"));
        const QString root = m_xml.name().toString();
        if (root.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("o modelo herda de outro modelo, o que não é suportado"));
        if (root != QLatin1String("TfrxReport"))
            return refuse(QStringLiteral("o elemento principal é \"%1\", e não TfrxReport").arg(root));
        Attributes attributes(m_xml.attributes());
        if (!attributes.text(QStringLiteral("ParentReport")).trimmed().isEmpty())
            return refuse(QStringLiteral("o modelo herda de outro modelo, o que não é suportado"));
        if (hasScript(attributes.text(QStringLiteral("ScriptText.Text"))))
            return refuse(QStringLiteral("o modelo contém um script, o que não é suportado"));
        for (const QString &key : attributeNames(m_xml.attributes()))
            if (key.startsWith(QLatin1String("On"), Qt::CaseSensitive) && key.size() > 2 && key.at(2).isUpper())
                ignore(QStringLiteral("TfrxReport"), QStringLiteral("evento %1").arg(key));
        // The rest of the root's attributes are options of the old tool
        // (preview, print dialog, version) or its binary data (PropData).

        while (m_xml.readNextStartElement()) {
            const QString element = m_xml.name().toString();
            if (element == QLatin1String("Datasets"))
                readDatasets();
            else if (element == QLatin1String("Variables"))
                readVariables();
            else if (element == QLatin1String("TfrxReportPage"))
                readPage();
            else if (element == QLatin1String("TfrxDataPage"))
                m_xml.skipCurrentElement();
            else {
                ignore(nameOf(m_xml.attributes(), element), QStringLiteral("elemento %1 ignorado").arg(element));
                m_xml.skipCurrentElement();
            }
        }
        // Anything after the root's end tag is not read.
        if (m_xml.hasError())
            return refuse(xmlError());
        m_load.status = TemplateLoad::Loaded;
        return std::move(m_load);
    }

private:
    static QStringList attributeNames(const QXmlStreamAttributes &attributes)
    {
        QStringList names;
        for (const QXmlStreamAttribute &a : attributes)
            names << a.name().toString();
        return names;
    }

    static QString nameOf(const QXmlStreamAttributes &attributes, const QString &fallback)
    {
        const QString name = attributes.value(QLatin1String("Name")).toString();
        return name.isEmpty() ? fallback : name;
    }

    static bool hasScript(const QString &script)
    {
        // The tool saves an empty script as "begin end."
        QString t = script.simplified().toLower();
        t.remove(QLatin1Char(' '));
        return !t.isEmpty() && t != QLatin1String("beginend.");
    }

    QString xmlError() const
    {
        return QStringLiteral("o XML está malformado na linha %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
    }

    TemplateLoad refuse(const QString &reason)
    {
        return refused(m_fileName,
                       QStringLiteral("O modelo de relatório \"%1\" não pode ser usado: %2.").arg(m_fileName, reason));
    }

    void ignore(const QString &object, const QString &what) { m_load.report.ignored.add(object, what); }

    void reportLeftovers(const QString &object, const Attributes &attributes)
    {
        const QStringList left = attributes.leftovers();
        if (!left.isEmpty())
            ignore(object, QStringLiteral("atributos ignorados: %1").arg(left.join(QStringLiteral(", "))));
    }

    void readDatasets()
    {
        while (m_xml.readNextStartElement()) {
            const QString name = m_xml.attributes().value(QLatin1String("DataSetName")).toString();
            if (!name.isEmpty())
                m_load.report.dataSets << name;
            m_xml.skipCurrentElement();
        }
    }

    void readVariables()
    {
        while (m_xml.readNextStartElement()) {
            const QXmlStreamAttributes a = m_xml.attributes();
            const QString name = a.value(QLatin1String("Name")).toString();
            const QString value = a.value(QLatin1String("Value")).toString().trimmed();
            m_xml.skipCurrentElement();
            // A name starting with a blank is a category heading.
            if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
                continue;
            const std::optional<QString> literal = literalValue(value);
            if (literal)
                m_load.report.variables.insert(name.toLower(), *literal);
            else
                ignore(name, QStringLiteral("variável com expressão %1 ignorada").arg(value));
        }
    }

    static std::optional<QString> literalValue(const QString &value)
    {
        if (value.isEmpty())
            return QString();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            return value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        bool ok = false;
        value.toDouble(&ok);
        if (ok)
            return value;
        return std::nullopt;
    }

    TemplateFont readFont(Attributes &a, const TemplateFont &parent)
    {
        TemplateFont font = parent;
        font.name = a.text(QStringLiteral("Font.Name"), font.name);
        font.heightPx = a.number(QStringLiteral("Font.Height"), font.heightPx);
        if (const auto style = a.take(QStringLiteral("Font.Style")))
            font.style = parseSet(*style,
                                  {{QStringLiteral("fsbold"), 1},
                                   {QStringLiteral("fsitalic"), 2},
                                   {QStringLiteral("fsunderline"), 4},
                                   {QStringLiteral("fsstrikeout"), 8}});
        if (const auto color = a.take(QStringLiteral("Font.Color")))
            font.color = parseColor(*color, Qt::black);
        return font;
    }

    static bool hasOwnFont(const Attributes &a)
    {
        for (const char *key : {"Font.Name", "Font.Height", "Font.Style", "Font.Color"})
            if (a.has(QString::fromLatin1(key)))
                return true;
        return false;
    }

    // The font of an object or band: the parent's unless its own is given.
    TemplateFont inheritedFont(Attributes &a, const TemplateFont &parent)
    {
        const bool own = hasOwnFont(a);
        const bool useParent = a.boolean(QStringLiteral("ParentFont"), !own);
        TemplateFont font = readFont(a, parent);
        return useParent ? parent : font;
    }

    void readPage()
    {
        Attributes a(m_xml.attributes());
        TemplatePage page;
        page.name = a.text(QStringLiteral("Name"));
        page.paperWidth = a.number(QStringLiteral("PaperWidth"), page.paperWidth);
        page.paperHeight = a.number(QStringLiteral("PaperHeight"), page.paperHeight);
        page.leftMargin = a.number(QStringLiteral("LeftMargin"), page.leftMargin);
        page.rightMargin = a.number(QStringLiteral("RightMargin"), page.rightMargin);
        page.topMargin = a.number(QStringLiteral("TopMargin"), page.topMargin);
        page.bottomMargin = a.number(QStringLiteral("BottomMargin"), page.bottomMargin);
        const bool landscape
            = a.text(QStringLiteral("Orientation")).trimmed().compare(QLatin1String("poLandscape"), Qt::CaseInsensitive)
            == 0;
        if (landscape != (page.paperWidth > page.paperHeight))
            std::swap(page.paperWidth, page.paperHeight);
        page.font = readFont(a, TemplateFont());
        page.titleBeforeHeader = a.boolean(QStringLiteral("TitleBeforeHeader"), true);
        reportLeftovers(page.name.isEmpty() ? QStringLiteral("TfrxReportPage") : page.name, a);

        while (m_xml.readNextStartElement()) {
            const QString element = m_xml.name().toString();
            const QString name = nameOf(m_xml.attributes(), element);
            if (const auto kind = bandKind(element))
                page.bands.append(readBand(*kind, page.font));
            else if (isObject(element)) {
                ignore(name, QStringLiteral("objeto fora de uma banda ignorado"));
                m_xml.skipCurrentElement();
            } else {
                ignore(name, QStringLiteral("banda %1 ignorada").arg(element));
                m_xml.skipCurrentElement();
            }
        }
        std::stable_sort(page.bands.begin(), page.bands.end(),
                         [](const TemplateBand &x, const TemplateBand &y) { return x.top < y.top; });
        m_load.report.pages.append(page);
    }

    // Objects are views (TfrxPictureView, TfrxBarCodeView, ...); the rest are bands.
    static bool isObject(const QString &element) { return element.endsWith(QLatin1String("View")); }

    TemplateBand readBand(BandKind kind, const TemplateFont &pageFont)
    {
        Attributes a(m_xml.attributes());
        TemplateBand band;
        band.kind = kind;
        band.name = a.text(QStringLiteral("Name"));
        band.top = a.number(QStringLiteral("Top"), 0);
        band.height = a.number(QStringLiteral("Height"), 0);
        band.stretched = a.boolean(QStringLiteral("Stretched"), false);
        band.visible = a.boolean(QStringLiteral("Visible"), true);
        band.startNewPage = a.boolean(QStringLiteral("StartNewPage"), false);
        band.child = a.text(QStringLiteral("Child"));
        band.printIfDetailEmpty = a.boolean(QStringLiteral("PrintIfDetailEmpty"), false);
        if (kind == BandKind::MasterData) {
            band.dataSet = a.text(QStringLiteral("DataSetName"));
            band.rowCount = int(a.number(QStringLiteral("RowCount"), 0));
            band.columns = int(a.number(QStringLiteral("Columns"), 0));
            band.columnWidth = a.number(QStringLiteral("ColumnWidth"), 0);
            band.columnGap = a.number(QStringLiteral("ColumnGap"), 0);
        }
        const TemplateFont font = inheritedFont(a, pageFont);
        reportLeftovers(band.name, a);

        while (m_xml.readNextStartElement()) {
            const QString element = m_xml.name().toString();
            if (element == kMemo || element == kSysMemo || element == kLine || element == kShape) {
                band.objects.append(readObject(element, font));
            } else {
                ignore(nameOf(m_xml.attributes(), element), QStringLiteral("objeto %1 ignorado").arg(element));
                m_xml.skipCurrentElement();
            }
        }
        return band;
    }

    TemplateObject readObject(const QString &element, const TemplateFont &bandFont)
    {
        Attributes a(m_xml.attributes());
        TemplateObject o;
        o.className = element;
        o.name = a.text(QStringLiteral("Name"), element);
        o.rect = QRectF(a.number(QStringLiteral("Left"), 0), a.number(QStringLiteral("Top"), 0),
                        a.number(QStringLiteral("Width"), 0), a.number(QStringLiteral("Height"), 0));
        o.visible = a.boolean(QStringLiteral("Visible"), true) && a.boolean(QStringLiteral("Printable"), true);
        o.frame.sides = parseSet(a.text(QStringLiteral("Frame.Typ"), QStringLiteral("0")),
                                 {{QStringLiteral("ftleft"), TemplateFrame::Left},
                                  {QStringLiteral("ftright"), TemplateFrame::Right},
                                  {QStringLiteral("fttop"), TemplateFrame::Top},
                                  {QStringLiteral("ftbottom"), TemplateFrame::Bottom}});
        o.frame.color = parseColor(a.text(QStringLiteral("Frame.Color"), QStringLiteral("0")), Qt::black);
        o.frame.widthPx = a.number(QStringLiteral("Frame.Width"), 1);
        o.frame.style = penStyle(a.text(QStringLiteral("Frame.Style")));
        if (const auto fill = a.take(QStringLiteral("Fill.BackColor")))
            o.fill = parseColor(*fill, QColor());
        if (const auto color = a.take(QStringLiteral("Color")))
            o.fill = parseColor(*color, QColor());

        if (element == kLine) {
            o.kind = ObjectKind::Line;
            o.diagonal = a.boolean(QStringLiteral("Diagonal"), false);
        } else if (element == kShape) {
            o.kind = ObjectKind::Shape;
            const QString shape = a.text(QStringLiteral("Shape"), QStringLiteral("skRectangle")).toLower();
            if (shape == QLatin1String("skroundrectangle"))
                o.shape = ShapeKind::RoundRectangle;
            else if (shape == QLatin1String("skellipse"))
                o.shape = ShapeKind::Ellipse;
            else if (shape != QLatin1String("skrectangle"))
                ignore(o.name, QStringLiteral("forma %1 desenhada como retângulo").arg(shape));
            o.curvePx = a.number(QStringLiteral("Curve"), 2);
        } else {
            readMemo(a, o, bandFont);
        }
        reportLeftovers(o.name, a);
        while (m_xml.readNextStartElement()) {
            ignore(o.name, QStringLiteral("elemento %1 dentro do objeto ignorado").arg(m_xml.name().toString()));
            m_xml.skipCurrentElement();
        }
        return o;
    }

    void readMemo(Attributes &a, TemplateObject &o, const TemplateFont &bandFont)
    {
        o.kind = ObjectKind::Memo;
        for (const char *key : {"Text", "Memo.UTF8W", "Memo.UTF8", "Memo.Text"})
            if (const auto text = a.take(QString::fromLatin1(key)))
                o.text = *text;
        o.dataSet = a.text(QStringLiteral("DataSetName"));
        o.dataField = a.text(QStringLiteral("DataField"));
        o.allowExpressions = a.boolean(QStringLiteral("AllowExpressions"), true);
        const QString h = a.text(QStringLiteral("HAlign"), QStringLiteral("haLeft")).toLower();
        const QString v = a.text(QStringLiteral("VAlign"), QStringLiteral("vaTop")).toLower();
        Qt::Alignment align = Qt::AlignLeft;
        if (h == QLatin1String("haright"))
            align = Qt::AlignRight;
        else if (h == QLatin1String("hacenter"))
            align = Qt::AlignHCenter;
        else if (h == QLatin1String("hablock"))
            ignore(o.name, QStringLiteral("texto justificado impresso à esquerda"));
        if (v == QLatin1String("vabottom"))
            align |= Qt::AlignBottom;
        else if (v == QLatin1String("vacenter"))
            align |= Qt::AlignVCenter;
        else
            align |= Qt::AlignTop;
        o.align = align;
        o.wordWrap = a.boolean(QStringLiteral("WordWrap"), true);
        o.clipped = a.boolean(QStringLiteral("Clipped"), true);
        o.gapX = a.number(QStringLiteral("GapX"), 2);
        o.gapY = a.number(QStringLiteral("GapY"), 1);
        const QString stretch = a.text(QStringLiteral("StretchMode")).toLower();
        if (stretch == QLatin1String("smactualheight"))
            o.stretch = StretchMode::ActualHeight;
        else if (stretch == QLatin1String("smmaxheight"))
            o.stretch = StretchMode::MaxHeight;
        const QString shift = a.text(QStringLiteral("ShiftMode")).toLower();
        if (shift == QLatin1String("smdontshift"))
            o.shift = ShiftMode::DontShift;
        else if (shift == QLatin1String("smwhenoverlapped"))
            o.shift = ShiftMode::WhenOverlapped;
        o.font = inheritedFont(a, bandFont);
        const QString kind = a.text(QStringLiteral("DisplayFormat.Kind")).toLower();
        if (kind == QLatin1String("fknumeric"))
            o.display.kind = DisplayFormat::Numeric;
        else if (kind == QLatin1String("fkdatetime"))
            o.display.kind = DisplayFormat::DateTime;
        else if (kind == QLatin1String("fkboolean"))
            o.display.kind = DisplayFormat::Boolean;
        o.display.format = a.text(QStringLiteral("DisplayFormat.FormatStr"));
        o.display.decimalSeparator = a.text(QStringLiteral("DisplayFormat.DecimalSeparator"));
        o.hideZeros = a.boolean(QStringLiteral("HideZeros"), false);
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
    TemplateLoad m_load;
};

}  // namespace

TemplateLoad readTemplate(const QByteArray &bytes, const QString &fileName)
{
    // Decoded here, so the declaration's encoding (often wrong) is not used.
    const QString text = QString::fromUtf8(repairUtf8(bytes));
    const QString problem = structureProblem(text);
    if (!problem.isEmpty())
        return refused(fileName,
                       QStringLiteral("O modelo de relatório \"%1\" não pode ser usado: %2.").arg(fileName, problem));
    Reader reader(text, fileName);
    return reader.run();
}

TemplateLoad loadTemplate(const QString &fileName)
{
    // A pipe or a device under the template's name would never end (or
    // never start): only a regular file of a sensible size is read.
    const core::FileKind kind = core::fileKind(fileName);
    if (kind == core::FileKind::Missing) {
        TemplateLoad load;
        load.report.fileName = fileName;
        return load;
    }
    const auto unreadable = [&](const QString &reason) {
        return refused(fileName,
                       QStringLiteral("O modelo de relatório \"%1\" não pôde ser lido: %2.").arg(fileName, reason));
    };
    if (kind != core::FileKind::Regular)
        return unreadable(QStringLiteral("é %1, não um arquivo comum").arg(core::fileKindText(kind)));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    if (file.isSequential())  // replaced after the check above
        return unreadable(QStringLiteral("não é um arquivo comum"));
    if (file.size() > kLargestTemplateBytes)
        return unreadable(QStringLiteral("o arquivo tem %1 bytes, mais que os %2 que um modelo pode ter")
                              .arg(file.size())
                              .arg(kLargestTemplateBytes));
    const QByteArray bytes = file.read(kLargestTemplateBytes + 1);
    if (bytes.size() > kLargestTemplateBytes)
        return unreadable(QStringLiteral("o arquivo cresceu durante a leitura"));
    return readTemplate(bytes, fileName);
}

}  // namespace report
