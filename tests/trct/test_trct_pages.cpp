// The printed TRCT at its edges, on both layouts: every page says whose form
// it is, the printed totals add up to the printed lines, nothing is cut, a
// blank box stays blank and the formalisation never stands alone.

#include "TrctDemoCases.h"

#include "trct/TrctPreview.h"
#include "trct/TrctReports.h"

#include "report/PdfOutput.h"
#include "report/TextLayout.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using core::Money;
using report::Document;
using report::Item;
using trct::Model;

namespace {

const QString kTitle = QString::fromUtf8(trct::kDefaultTitle);
const QString kWorker = QStringLiteral("Maria Aparecida dos Santos Conceição");
const QString kCpf = QStringLiteral("52998224725");
const QString kCnpj = QStringLiteral("11222333000181");
const QString kEmployer = QStringLiteral("Padaria e Confeitaria Pão de Mel Ltda");

QString shippedTemplate()
{
    return QStringLiteral(QUIRAVO_SOURCE_DIR "/data/") + QString::fromLatin1(trct::kTemplateFile);
}

Document build(const DemoTrct &demo, Model model)
{
    const core::Outcome<trct::TrctDocument> built = trct::buildTrctDocument(model, demo.data, *demo.summary, kTitle,
                                                                            shippedTemplate());
    EXPECT_FALSE(built.refused()) << built.refusal().toStdString();
    if (built.refused())
        return Document();
    EXPECT_TRUE(built->ignored.isEmpty()) << built->ignored.lines().join('\n').toStdString();
    return built->document;
}

QString pageText(const Document &doc, int page)
{
    return doc.texts(page).join(QLatin1Char('\n'));
}

const QRegularExpression &amountPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
    return pattern;
}

Money amountOf(QString text)
{
    text.remove(QLatin1Char('.'));
    return *Money::parse(text);
}

// The amount printed in the cell right beside `name` on its page: the text
// whose box starts where the name's box ends, on the same row; zero when
// the cell is blank.
Money amountBeside(const report::Page &page, const Item &name)
{
    for (const Item &item : page.items) {
        if (item.kind != Item::Kind::Text || std::abs(item.rect.top() - name.rect.top()) > 0.6
            || std::abs(item.rect.left() - name.rect.right()) > 0.6)
            continue;
        if (amountPattern().match(item.text().trimmed()).hasMatch())
            return amountOf(item.text().trimmed());
    }
    return Money();
}

struct Printed {
    Money earnings;    // sum of the printed earnings lines
    Money deductions;  // sum of the printed deduction lines
    QHash<QString, Money> totals;
    QStringList names;  // the printed line names, in order
};

// What the pages show: every line name ("50-...", "112.1-...") with the
// amount beside it, and the three totals.
Printed printedOf(const Document &doc)
{
    static const QRegularExpression line(QStringLiteral("^([0-9]+)(\\.[0-9])?-"));
    Printed printed;
    for (const report::Page &page : doc.pages)
        for (const Item &item : page.items) {
            if (item.kind != Item::Kind::Text)
                continue;
            const QString text = item.text().simplified();
            for (const char *total : {trct::kTotalEarningsLine, trct::kTotalDeductionsLine, trct::kNetAmountLine})
                if (text == QString::fromUtf8(total))
                    printed.totals.insert(text, amountBeside(page, item));
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                continue;
            printed.names << text;
            (m.captured(1).toInt() < 100 ? printed.earnings : printed.deductions) += amountBeside(page, item);
        }
    return printed;
}

void expectTotalsAddUp(const Document &doc, const DemoTrct &demo)
{
    const Printed printed = printedOf(doc);
    const QString gross = QString::fromUtf8(trct::kTotalEarningsLine);
    const QString deductions = QString::fromUtf8(trct::kTotalDeductionsLine);
    const QString net = QString::fromUtf8(trct::kNetAmountLine);
    ASSERT_TRUE(printed.totals.contains(gross));
    ASSERT_TRUE(printed.totals.contains(deductions));
    EXPECT_EQ(printed.totals.value(gross), printed.earnings) << printed.names.join('|').toStdString();
    EXPECT_EQ(printed.totals.value(deductions), printed.deductions) << printed.names.join('|').toStdString();
    EXPECT_EQ(printed.totals.value(gross), demo.data.money(QString::fromLatin1(trct::kTotalEarnings)));
    EXPECT_EQ(printed.totals.value(net, Money()), printed.earnings - printed.deductions);
}

// Every text drawn whole inside its box, every box inside the page's body.
void expectNothingCut(const Document &doc)
{
    const QRectF body = QRectF(10, 10, 190, 277).adjusted(-0.01, -0.01, 0.01, 0.01);
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const Item &item : doc.pages.at(p).items) {
            const QRectF r = item.kind == Item::Kind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                           : item.rect;
            EXPECT_TRUE(body.contains(r.topLeft()) && body.contains(r.bottomRight()))
                << "page " << p + 1 << ": " << item.text().toStdString();
            if (item.kind != Item::Kind::Text)
                continue;
            const QRectF ink = report::inkRect(item);
            EXPECT_TRUE(ink.isNull() || item.rect.adjusted(-0.3, -0.3, 0.3, 0.3).contains(ink))
                << "page " << p + 1 << ": \"" << item.text().toStdString() << "\" runs out of its box ("
                << ink.right() - item.rect.right() << " mm right, " << ink.bottom() - item.rect.bottom()
                << " mm below)";
        }
}

// Each page names employer and worker, numbered when there are several; a
// list that breaks says so on both sides; the formalisation comes with the
// deductions' total.
void expectPagesIdentified(const Document &doc)
{
    const int pages = int(doc.pages.size());
    for (int p = 0; p < pages; ++p) {
        const QString text = pageText(doc, p);
        for (const QString &needle : {kTitle, kCnpj, kEmployer, kWorker, kCpf})
            EXPECT_TRUE(text.contains(needle)) << "page " << p + 1 << " lacks " << needle.toStdString();
        const QString number = QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages);
        EXPECT_EQ(text.contains(number), pages > 1) << "page " << p + 1;
        if (text.contains(QStringLiteral("FORMALIZAÇÃO DA RESCISÃO"))) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(trct::kTotalDeductionsLine))) << "page " << p + 1;
        }
        const bool continues = text.contains(QStringLiteral("continua na página seguinte"));
        if (continues) {
            ASSERT_LT(p + 1, pages);
            EXPECT_TRUE(doc.texts(p + 1).contains(QStringLiteral("continuação"))) << "page " << p + 2;
        }
    }
    EXPECT_TRUE(pageText(doc, pages - 1).contains(QStringLiteral("FORMALIZAÇÃO DA RESCISÃO")));
}

// The PDF's text page by page; the file is kept in $QUIRAVO_REPORT_PDF_DIR
// when set, to be looked at (pdftoppm -png -r 60).
QStringList writtenPages(const Document &doc, const QString &name)
{
    QTemporaryDir dir;
    QString file = dir.filePath(name + QStringLiteral(".pdf"));
    const QString keep = qEnvironmentVariable("QUIRAVO_REPORT_PDF_DIR");
    if (!keep.isEmpty())
        file = QDir(keep).filePath(name + QStringLiteral(".pdf"));
    EXPECT_EQ(report::writePdf(doc, file, kTitle), QString());
    return pdfPageTexts(file);
}

struct PageCase {
    const char *name;
    std::function<std::unique_ptr<DemoTrct>(Model)> make;
    int normalPages;
    int resumidoPages;
    std::function<void(const Document &, Model)> extra;  // checks of this case only
};

class TrctPages : public ::testing::TestWithParam<PageCase> { };

const std::vector<PageCase> &cases()
{
    static const std::vector<PageCase> all = {
        {"comum", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::Ordinary, m); }, 1, 1,
         [](const Document &doc, Model) {
             // Percentages 28 and 29 are zero: their boxes stay blank.
             for (const QString &text : doc.texts(0))
                 EXPECT_NE(text, QStringLiteral("0,00"));
         }},
        {"todas_as_linhas", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::ManyLines, m); }, 2, 2,
         [](const Document &doc, Model) {
             // Line 99 printed, in its place after the other earnings.
             const Printed printed = printedOf(doc);
             const qsizetype at = printed.names.indexOf(QStringLiteral("99-Ajuste Saldo Devedor"));
             ASSERT_GE(at, 0);
             EXPECT_EQ(printed.names.at(at - 1), QStringLiteral("98.1-Indenização Art 392 CLT"));
         }},
        {"devedor", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::Debt, m); }, 1, 1,
         [](const Document &doc, Model model) {
             // The debt printed with its sign on both layouts.
             EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("-3.393,33"))) << int(model);
         }},
        {"devedor_linha_99", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::DebtWithLine99, m); }, 1, 1,
         [](const Document &doc, Model) {
             EXPECT_TRUE(printedOf(doc).names.contains(QStringLiteral("99-Ajuste Saldo Devedor")));
             EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("1.726,27")));
             EXPECT_TRUE(doc.texts(0).contains(QStringLiteral("-50,00")));  // the reversal, counted and printed
         }},
        {"valores_enormes", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::HugeAmounts, m); }, 1, 1,
         [](const Document &doc, Model) {
             for (const char *amount : {"17.402.173,70", "987.654.321,09", "271.604.938,30"})
                 EXPECT_TRUE(doc.texts(0).contains(QString::fromLatin1(amount))) << amount;
             // Box 32 whole, wrapped inside its box (the box check above).
             const Item *union32 = doc.findText(0, QStringLiteral("60123456000110 - SINDICATO"));
             ASSERT_TRUE(union32);
             EXPECT_TRUE(union32->text().simplified().endsWith(QStringLiteral("DE SÃO JOSÉ DOS CAMPOS")));
         }},
        {"datas_vazias", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::EmptyDates, m); }, 1, 1,
         [](const Document &doc, Model) {
             static const QRegularExpression mask(QStringLiteral("^[ /]*/[ /]*$"));
             for (const QString &text : doc.texts(0))
                 EXPECT_FALSE(mask.match(text).hasMatch()) << '"' << text.toStdString() << '"';
         }},
        {"quarenta_verbas", [](Model m) { return std::make_unique<DemoTrct>(DemoCase::FortyEarningsRows, m); }, 2, 1,
         [](const Document &doc, Model model) {
             if (model == Model::Normal) {
                 const QStringList names = printedOf(doc).names;
                 EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^[5-9][0-9]"))).size(), 40);
             }
         }},
        {"linhas_17", [](Model m) { return std::make_unique<DemoTrct>(17, m); }, 1, 1, {}},
        {"linhas_18", [](Model m) { return std::make_unique<DemoTrct>(18, m); }, 1, 1, {}},
        {"linhas_30", [](Model m) { return std::make_unique<DemoTrct>(30, m); }, 1, 1, {}},
        {"linhas_60", [](Model m) { return std::make_unique<DemoTrct>(60, m); }, 2, 2, {}},
    };
    return all;
}

TEST_P(TrctPages, BothLayoutsIdentifyEveryPageAddUpAndCutNothing)
{
    const PageCase &c = GetParam();
    for (const Model model : {Model::Normal, Model::Resumido}) {
        SCOPED_TRACE(model == Model::Normal ? "1 - Normal" : "2 - Resumido");
        const std::unique_ptr<DemoTrct> made = c.make(model);
        const DemoTrct &demo = *made;
        const Document doc = build(demo, model);
        ASSERT_FALSE(doc.isEmpty());
        EXPECT_EQ(doc.pages.size(), model == Model::Normal ? c.normalPages : c.resumidoPages);
        expectPagesIdentified(doc);
        expectTotalsAddUp(doc, demo);
        expectNothingCut(doc);
        if (c.extra)
            c.extra(doc, model);

        if (!havePdfToText())
            continue;
        const QString name = QString::fromLatin1(c.name) + (model == Model::Normal ? "_normal" : "_resumido");
        const QStringList pages = writtenPages(doc, name);
        ASSERT_EQ(pages.size(), doc.pages.size());
        for (int p = 0; p < pages.size(); ++p) {
            const QString text = pages.at(p).simplified();
            EXPECT_TRUE(text.contains(kWorker) && text.contains(kCpf)) << name.toStdString() << " page " << p + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrctPages, ::testing::ValuesIn(cases()),
                         [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
