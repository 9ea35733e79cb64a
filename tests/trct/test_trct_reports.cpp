// The two printed layouts of the TRCT: "2 - Resumido" built in code and
// "1 - Normal" from the shipped template, on the report engine.

#include "TrctDemoCases.h"

#include "trct/TrctReports.h"

#include "report/PdfOutput.h"

#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using report::Document;
using report::Item;
using trct::Model;

namespace {

const QString kTitle = QStringLiteral("TERMO DE RESCISÃO DO CONTRATO DE TRABALHO");

QString shippedTemplate()
{
    return QStringLiteral(QUIRAVO_SOURCE_DIR "/data/") + QString::fromLatin1(trct::kTemplateFile);
}

Document resumido(const DemoTrct &demo)
{
    return trct::buildResumidoReport(demo.data, *demo.summary, kTitle);
}

Document normal(const DemoTrct &demo)
{
    const core::Outcome<trct::TrctDocument> report = trct::buildNormalReport(shippedTemplate(), demo.data, kTitle);
    EXPECT_FALSE(report.refused()) << report.refusal().toStdString();
    if (report.refused())
        return Document();
    EXPECT_TRUE(report->ignored.isEmpty()) << report->ignored.lines().join('\n').toStdString();
    return report->document;
}

// The PDF's text; also kept in $QUIRAVO_REPORT_PDF_DIR, when set, to be
// looked at (pdftoppm -png).
QString writtenPdfText(const Document &document, const QString &name)
{
    QTemporaryDir dir;
    QString file = dir.filePath(name + QStringLiteral(".pdf"));
    const QString keep = qEnvironmentVariable("QUIRAVO_REPORT_PDF_DIR");
    if (!keep.isEmpty())
        file = QDir(keep).filePath(name + QStringLiteral(".pdf"));
    EXPECT_EQ(report::writePdf(document, file, kTitle), QString());
    return pdfText(file).simplified();
}

// Every item inside the printable body of its page.
void expectInsideBody(const Document &document)
{
    const QRectF body(10, 10, 190, 277);
    for (int p = 0; p < document.pages.size(); ++p)
        for (const Item &item : document.pages.at(p).items) {
            const QRectF r = item.kind == Item::Kind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                           : item.rect;
            const QRectF inside = body.adjusted(-0.01, -0.01, 0.01, 0.01);
            EXPECT_TRUE(inside.contains(r.topLeft()) && inside.contains(r.bottomRight()))
                << "page " << p + 1 << ": " << item.text().toStdString() << " " << r.top() << ".." << r.bottom();
        }
}

QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    text.remove(blanks);
    return text;
}

// The text items with this text, however it was broken into lines.
QVector<const Item *> itemsWithText(const Document &document, const QString &text)
{
    QVector<const Item *> found;
    for (const report::Page &page : document.pages)
        for (const Item &item : page.items)
            if (item.kind == Item::Kind::Text && withoutBlanks(item.text()) == withoutBlanks(text))
                found.append(&item);
    return found;
}

TEST(TrctResumido, BoldRuleForTheThreeTotalsOnly)
{
    const QVector<std::pair<QString, bool>> cases = {
        {QStringLiteral("TOTAL RESCISÓRIO BRUTO"), true},   {QStringLiteral("TOTAL DAS DEDUÇÕES"), true},
        {QStringLiteral("VALOR RESCISÓRIO LÍQUIDO"), true}, {QStringLiteral("51-Comissões"), false},
        {QStringLiteral("total rescisório bruto"), false},  {QString(), false},
    };
    for (const auto &[rubrica, bold] : cases) {
        report::FontChoice font;
        font.bold = !bold;  // whatever the previous cell left
        trct::RLDetailGrid1BeforePrint(rubrica, font);
        EXPECT_EQ(font.bold, bold) << rubrica.toStdString();
    }
}

TEST(TrctResumido, OrdinaryCaseOnOnePageWithEverySection)
{
    const DemoTrct demo(DemoCase::Ordinary, Model::Resumido);
    const Document doc = resumido(demo);
    ASSERT_EQ(doc.pages.size(), 1);
    expectInsideBody(doc);
    const QStringList texts = doc.texts(0);
    for (const char *caption :
         {"IDENTIFICAÇÃO DO EMPREGADOR", "IDENTIFICAÇÃO DO TRABALHADOR", "DADOS DO CONTRATO",
          "DISCRIMINAÇÃO DAS VERBAS RESCISÓRIAS", "VERBAS RESCISÓRIAS", "DEDUÇÕES", "FORMALIZAÇÃO DA RESCISÃO",
          "01 CNPJ/CEI", "11 Nome", "32 CNPJ e Nome da Entidade Sindical Laboral", "150 Local e data do recebimento",
          "154 HOMOLOGAÇÃO", "158 Recepção pelo Banco (data e carimbo)",
          "A ASSISTÊNCIA NO ATO DA RESCISÃO CONTRATUAL É GRATUITA."})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_EQ(texts.first(), kTitle);
    EXPECT_TRUE(texts.contains(QStringLiteral("Maria Aparecida dos Santos Conceição")));
    EXPECT_TRUE(texts.contains(QStringLiteral("R$ 2.350,00")));  // box 23 in the currency format
    // Only the total rows are bold in the grid.
    for (const Item *item : itemsWithText(doc, QStringLiteral("TOTAL RESCISÓRIO BRUTO")))
        EXPECT_TRUE(item->font.bold);
    const QVector<const Item *> line63 = itemsWithText(doc, QStringLiteral("63-13º Sal. Proporc. 9/12 avos"));
    ASSERT_EQ(line63.size(), 1);
    EXPECT_FALSE(line63.first()->font.bold);
    // The amount sits right-aligned at the right of its cell, on the name's line.
    const QVector<const Item *> value63 = itemsWithText(doc, QStringLiteral("1.762,50"));
    ASSERT_EQ(value63.size(), 1);
    EXPECT_NEAR(value63.first()->lines.first().baseline.y(), line63.first()->lines.first().baseline.y(), 1e-6);
    EXPECT_GT(value63.first()->lines.first().baseline.x(), line63.first()->rect.right());
    // The summary ends at the bottom of the page.
    const Item *notice = doc.findText(0, QStringLiteral("Pode o trabalhador"));
    ASSERT_TRUE(notice);
    EXPECT_NEAR(notice->rect.bottom(), 287, 0.5);
}

TEST(TrctResumido, ManyLinesGoOnASecondPageWithTheSummaryAtItsBottom)
{
    const DemoTrct demo(DemoCase::ManyLines, Model::Resumido);
    const Document doc = resumido(demo);
    ASSERT_EQ(doc.pages.size(), 2);
    expectInsideBody(doc);
    EXPECT_FALSE(doc.findText(0, QStringLiteral("FORMALIZAÇÃO")));
    EXPECT_TRUE(doc.findText(1, QStringLiteral("FORMALIZAÇÃO")));
    // Every named row of the summarised table is printed once, with its amount.
    const core::MemTable &table = demo.summary->JvVerbasResc_Resumido();
    int named = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString rubrica = table.valueAt(row, QStringLiteral("Rubrica")).toString();
        if (rubrica.isEmpty())
            continue;
        ++named;
        EXPECT_EQ(itemsWithText(doc, rubrica).size(), 1) << rubrica.toStdString();
    }
    EXPECT_EQ(named, 59 + 25 + 3);
    // Totals fall in the third cell of their row.
    for (const char *total : {"TOTAL RESCISÓRIO BRUTO", "TOTAL DAS DEDUÇÕES", "VALOR RESCISÓRIO LÍQUIDO"}) {
        const QVector<const Item *> found = itemsWithText(doc, QString::fromUtf8(total));
        ASSERT_EQ(found.size(), 1) << total;
        EXPECT_GT(found.first()->rect.left(), 10 + 2 * 190.0 / 3 - 0.01) << total;
        EXPECT_TRUE(found.first()->font.bold);
    }
}

TEST(TrctResumido, DebtShowsTheNetAmountWithItsSignAndWordsADever)
{
    const DemoTrct demo(DemoCase::Debt, Model::Resumido);
    const Document doc = resumido(demo);
    ASSERT_EQ(doc.pages.size(), 1);
    const QString words = demo.data.displayText(QString::fromLatin1(trct::kNetAmountInWords));
    EXPECT_TRUE(words.endsWith(QStringLiteral(" A DEVER"))) << words.toStdString();
    const QVector<const Item *> printed = itemsWithText(doc, words);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first()->font.bold);
    // "VALOR RESCISÓRIO LÍQUIDO" is the last cell, with the debt and its sign.
    const QStringList texts = doc.texts(0);
    const qsizetype net = texts.indexOf(QStringLiteral("VALOR RESCISÓRIO LÍQUIDO"));
    ASSERT_GE(net, 0);
    EXPECT_EQ(texts.value(net + 1), QStringLiteral("-3.393,33"));
    EXPECT_EQ(texts.value(net + 2), QStringLiteral("FORMALIZAÇÃO DA RESCISÃO"));
}

struct PdfCase {
    const char *name;
    DemoCase kind;
    Model model;
};

class TrctPdf : public ::testing::TestWithParam<PdfCase> { };

TEST_P(TrctPdf, HoldsCaptionsNameAndAmountInWords)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const DemoTrct demo(GetParam().kind, GetParam().model);
    const Document doc = GetParam().model == Model::Resumido ? resumido(demo) : normal(demo);
    ASSERT_FALSE(doc.isEmpty());
    expectInsideBody(doc);
    const QString text = writtenPdfText(doc, QString::fromLatin1(GetParam().name));
    for (const char *needle : {"TERMO DE RESCISÃO DO CONTRATO DE TRABALHO", "IDENTIFICAÇÃO DO EMPREGADOR",
                               "DADOS DO CONTRATO", "FORMALIZAÇÃO DA RESCISÃO", "Maria Aparecida dos Santos Conceição",
                               "TOTAL RESCISÓRIO BRUTO", "A ASSISTÊNCIA NO ATO DA RESCISÃO CONTRATUAL É GRATUITA."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
    const QString words = demo.data.displayText(QString::fromLatin1(trct::kNetAmountInWords));
    EXPECT_TRUE(text.contains(words)) << words.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TrctPdf,
                         ::testing::Values(PdfCase{"resumido_comum", DemoCase::Ordinary, Model::Resumido},
                                           PdfCase{"resumido_muitas", DemoCase::ManyLines, Model::Resumido},
                                           PdfCase{"resumido_devedor", DemoCase::Debt, Model::Resumido},
                                           PdfCase{"normal_comum", DemoCase::Ordinary, Model::Normal},
                                           PdfCase{"normal_muitas", DemoCase::ManyLines, Model::Normal},
                                           PdfCase{"normal_devedor", DemoCase::Debt, Model::Normal}),
                         [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
