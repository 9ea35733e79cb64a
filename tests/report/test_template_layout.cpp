#include "report/TemplateLayout.h"
#include "report/TemplateReader.h"
#include "report/TextLayout.h"

#include "core/MemTable.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A one-record table "Empresa" and a list table "Linhas" with `rows` rows.
struct Tables {
    core::MemTable empresa{
        QStringLiteral("JvEmpresa"),
        {{QStringLiteral("Nome"), core::FieldType::Text, 60}, {QStringLiteral("Valor"), core::FieldType::Currency}}};
    core::MemTable linhas{
        QStringLiteral("JvLinhas"),
        {{QStringLiteral("Rubrica"), core::FieldType::Text, 60}, {QStringLiteral("Valor"), core::FieldType::Currency}}};
    MemTableDataSet empresaSet{QStringLiteral("Empresa"), empresa, [this](int row, const QString &field) {
                                   const QVariant value = empresa.valueAt(row, field);
                                   return field == QLatin1String("Valor") && !value.isNull()
                                       ? value.value<core::Money>().formatCurrency()
                                       : QString();
                               }};
    MemTableDataSet linhasSet{QStringLiteral("Linhas"), linhas};
    DataSources sources{&empresaSet, &linhasSet};

    explicit Tables(int rows)
    {
        empresa.open();
        empresa.append();
        empresa.setValue(QStringLiteral("Nome"), QStringLiteral("Padaria Pão Quente"));
        empresa.setValue(QStringLiteral("Valor"), QVariant::fromValue(core::Money::fromUnits(12345000)));
        empresa.post();
        linhas.open();
        for (int i = 1; i <= rows; ++i) {
            linhas.append();
            linhas.setValue(QStringLiteral("Rubrica"), QStringLiteral("Linha %1").arg(i));
            linhas.setValue(QStringLiteral("Valor"), QVariant::fromValue(core::Money::fromInteger(i)));
            linhas.post();
        }
    }
};

Template read(const QByteArray &pageBody)
{
    const QByteArray bytes = "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"210\" PaperHeight=\"297\" "
                             "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">"
        + pageBody + "</TfrxReportPage></TfrxReport>";
    TemplateLoad load = readTemplate(bytes, QStringLiteral("t.fr3"));
    EXPECT_EQ(load.status, TemplateLoad::Loaded) << load.error.toStdString();
    return load.report;
}

QByteArray memo(const char *name, const QByteArray &text, const QByteArray &extra = {})
{
    return "<TfrxMemoView Name=\"" + QByteArray(name) + "\" Left=\"96\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\""
        + text + "\" " + extra + "/>";
}

struct ExpressionCase {
    const char *name;
    QByteArray text;
    QByteArray extra;
    QString printed;
};

class MemoExpression : public ::testing::TestWithParam<ExpressionCase> { };

TEST_P(MemoExpression, PrintsTheValue)
{
    Tables tables(2);
    Template t = read("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\">"
                      + memo("m", GetParam().text, GetParam().extra) + "</TfrxReportTitle>");
    t.variables.insert(QStringLiteral("empresa"), QStringLiteral("ACME"));
    Issues issues;
    const Document doc = layoutTemplate(t, tables.sources, issues, QDate(2024, 3, 5));
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = doc.texts(0);
    EXPECT_EQ(texts.value(0), GetParam().printed) << texts.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoExpression,
    ::testing::Values(
        ExpressionCase{"Field", "Nome: [Empresa.&#34;Nome&#34;]", {}, QStringLiteral("Nome: Padaria Pão Quente")},
        ExpressionCase{"AngleField", "[&#60;Empresa.&#34;Nome&#34;&#62;]", {}, QStringLiteral("Padaria Pão Quente")},
        ExpressionCase{"DisplayRuleOfTheCaller", "[Empresa.&#34;Valor&#34;]", {}, QStringLiteral("R$ 1.234,50")},
        ExpressionCase{"DisplayFormatN", "[Empresa.&#34;Valor&#34;]",
                       "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\"",
                       QStringLiteral("1.234,50")},
        ExpressionCase{"DisplayFormatPattern", "[Empresa.&#34;Valor&#34;]",
                       "DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"#,##0.0#\"",
                       QStringLiteral("1.234,5")},
        ExpressionCase{"DataField", "ignorado", "DataSetName=\"Empresa\" DataField=\"Nome\"",
                       QStringLiteral("Padaria Pão Quente")},
        ExpressionCase{"FirstRowOutsideItsBand", "[Linhas.&#34;Rubrica&#34;]", {}, QStringLiteral("Linha 1")},
        ExpressionCase{"Date", "Em [Date]", {}, QStringLiteral("Em 05/03/2024")},
        ExpressionCase{"Pages", "[Page#] de [TotalPages#]", {}, QStringLiteral("1 de 1")},
        ExpressionCase{"Variable", "[Empresa] / [&#60;empresa&#62;]", {}, QStringLiteral("ACME / ACME")},
        ExpressionCase{"NoExpressions", "[Empresa]", "AllowExpressions=\"False\"", QStringLiteral("[Empresa]")},
        ExpressionCase{"Unsupported", "a[IIF(1=1,'x','y')]b", {}, QStringLiteral("ab")}),
    [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

TEST(TemplateLayout, UnknownExpressionsDataSetsAndFieldsAreListed)
{
    Tables tables(0);
    const Template t = read("<TfrxReportTitle Name=\"T\" Height=\"20\">" + memo("m1", "[SUM(1)]")
                            + memo("m2", "[Outro.&#34;X&#34;]") + memo("m3", "[Empresa.&#34;Falta&#34;]")
                            + "</TfrxReportTitle>");
    Issues issues;
    layoutTemplate(t, tables.sources, issues);
    EXPECT_EQ(issues.lines(),
              (QStringList{QStringLiteral("m1: expressão [SUM(1)] não suportada"),
                           QStringLiteral("m2: conjunto de dados \"Outro\" inexistente"),
                           QStringLiteral("m3: campo \"Falta\" inexistente em \"Empresa\"")}));
}

TEST(TemplateLayout, PlacesTextInMillimetresFromThePaperCorner)
{
    Tables tables(0);
    const Template t = read("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"40\">"
                            "<TfrxMemoView Name=\"m\" Left=\"96\" Top=\"48\" Width=\"192\" Height=\"20\" GapX=\"0\" "
                            "GapY=\"0\" HAlign=\"haRight\" Text=\"fim\" Frame.Typ=\"15\"/></TfrxReportTitle>");
    Issues issues;
    const Document doc = layoutTemplate(t, tables.sources, issues);
    const Item *text = doc.findText(0, QStringLiteral("fim"));
    ASSERT_TRUE(text);
    // 96 px = 25.4 mm right of the 10 mm margin; 48 px = 12.7 mm down.
    EXPECT_NEAR(text->rect.left(), 35.4, 1e-6);
    EXPECT_NEAR(text->rect.top(), 22.7, 1e-6);
    EXPECT_NEAR(text->rect.right(), 86.2, 1e-6);
    // Right-aligned: the line ends at the box's right edge.
    const TextLine &line = text->lines.first();
    EXPECT_GT(line.baseline.x(), 35.4 + 40);
    EXPECT_LT(line.baseline.x(), 86.2);
    int frameLines = 0;
    for (const Item &item : doc.pages.first().items)
        frameLines += item.kind == Item::Kind::Line;
    EXPECT_EQ(frameLines, 4);
}

// Master band over 60 rows of 30 px (7.9 mm): page header and footer on
// every page, header once, footer after the last row, no row split.
TEST(TemplateLayout, MasterBandIteratesRowsAcrossPages)
{
    Tables tables(60);
    const Template t = read(
        "<TfrxPageHeader Name=\"PH\" Top=\"0\" Height=\"20\">" + memo("cab", "Página [Page#] de [TotalPages#]")
        + "</TfrxPageHeader>"
          "<TfrxHeader Name=\"H\" Top=\"30\" Height=\"20\">"
        + memo("tit", "Rubricas")
        + "</TfrxHeader><TfrxMasterData Name=\"MD\" Top=\"60\" Height=\"30\" DataSetName=\"Linhas\">"
        + memo("lin", "[Line#]: [Linhas.&#34;Rubrica&#34;]")
        + "</TfrxMasterData><TfrxFooter Name=\"F\" Top=\"100\" Height=\"20\">" + memo("tot", "Total")
        + "</TfrxFooter><TfrxPageFooter Name=\"PF\" Top=\"200\" Height=\"20\">" + memo("rod", "rodapé [Page#]")
        + "</TfrxPageFooter>");
    Issues issues;
    const Document doc = layoutTemplate(t, tables.sources, issues);
    EXPECT_TRUE(issues.isEmpty()) << issues.lines().join('\n').toStdString();
    // 277 mm of body less the page header, the header and the page footer
    // (5.3 mm each) holds 32 rows of 7.9 mm; the other 28 go to page 2.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.texts(0).first(), QStringLiteral("Página 1 de 2"));
    EXPECT_EQ(doc.texts(1).first(), QStringLiteral("Página 2 de 2"));
    EXPECT_EQ(doc.texts(0).count(QStringLiteral("Rubricas")), 1);
    EXPECT_EQ(doc.texts(1).count(QStringLiteral("Rubricas")), 0);
    EXPECT_EQ(doc.texts(1).last(), QStringLiteral("rodapé 2"));
    EXPECT_EQ(doc.texts(1).at(doc.texts(1).size() - 2), QStringLiteral("Total"));
    int rows = 0;
    for (int p = 0; p < 2; ++p) {
        for (const Item &item : doc.pages.at(p).items) {
            if (!item.text().contains(QLatin1String(": Linha")))
                continue;
            ++rows;
            EXPECT_LE(item.rect.bottom(), 297 - 10 - 20 * kMmPerPixel + 1e-6) << item.text().toStdString();
        }
    }
    EXPECT_EQ(rows, 60);
    EXPECT_EQ(doc.texts(1).value(1), QStringLiteral("33: Linha 33")) << doc.texts(1).join('|').toStdString();
}

TEST(TemplateLayout, StretchedBandGrowsAndPushesWhatIsBelow)
{
    Tables tables(0);
    const QByteArray longText(300, 'x');
    const QByteArray words = QByteArray("palavra ").repeated(40);
    const Template t = read(
        "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"40\" Stretched=\"True\">"
        "<TfrxMemoView Name=\"cresce\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" StretchMode=\"smActualHeight\" "
        "Text=\""
        + words
        + "\"/>"
          "<TfrxMemoView Name=\"abaixo\" Left=\"0\" Top=\"20\" Width=\"200\" Height=\"20\" Text=\"abaixo\"/>"
          "<TfrxMemoView Name=\"lado\" Left=\"300\" Top=\"0\" Width=\"100\" Height=\"20\" StretchMode=\"smMaxHeight\" "
          "Frame.Typ=\"15\"/>"
          "</TfrxReportTitle><TfrxReportSummary Name=\"S\" Top=\"100\" Height=\"20\">"
        + memo("fim", "fim") + "</TfrxReportSummary>");
    Issues issues;
    const Document doc = layoutTemplate(t, tables.sources, issues);
    const Item *grown = doc.findText(0, QStringLiteral("palavra"));
    ASSERT_TRUE(grown);
    EXPECT_GT(grown->lines.size(), 3);
    const double grownBottom = grown->rect.bottom();
    EXPECT_GT(grownBottom, 10 + 20 * kMmPerPixel);
    const Item *below = doc.findText(0, QStringLiteral("abaixo"));
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->rect.top(), grownBottom, 1e-6);
    const Item *summary = doc.findText(0, QStringLiteral("fim"));
    ASSERT_TRUE(summary);
    EXPECT_NEAR(summary->rect.top(), below->rect.bottom(), 1e-6);
    // The side box stretches to the band's new height: its left frame line
    // runs down to the summary.
    bool sideReachesBottom = false;
    for (const Item &item : doc.pages.first().items)
        if (item.kind == Item::Kind::Line && std::abs(item.line.x1() - (10 + 300 * kMmPerPixel)) < 1e-6
            && item.line.dx() == 0)
            sideReachesBottom = std::abs(std::max(item.line.y1(), item.line.y2()) - below->rect.bottom()) < 1e-6;
    EXPECT_TRUE(sideReachesBottom);
}

TEST(TemplateLayout, NoPagesOrMissingDataGiveNoCrash)
{
    Tables tables(0);
    Issues issues;
    EXPECT_TRUE(layoutTemplate(Template(), tables.sources, issues).isEmpty());
    // A master band over an empty data set prints neither header nor footer.
    const Template t = read(
        "<TfrxHeader Name=\"H\" Top=\"0\" Height=\"20\">" + memo("h", "Cabeçalho")
        + "</TfrxHeader><TfrxMasterData Name=\"MD\" Top=\"30\" Height=\"20\" DataSetName=\"Linhas\"/>"
          "<TfrxMasterData Name=\"MD2\" Top=\"60\" Height=\"20\" DataSetName=\"Falta\"/>");
    const Document doc = layoutTemplate(t, tables.sources, issues);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(doc.texts(0).isEmpty());
    EXPECT_EQ(issues.lines(), QStringList{QStringLiteral("MD2: conjunto de dados \"Falta\" inexistente")});
}

}  // namespace

namespace {

// Rows across three columns, then down; a line is as tall as its tallest
// cell, and every cell's frame reaches its bottom.
TEST(TemplateLayout, MasterBandInColumnsFillsAcrossThenDown)
{
    Tables tables(7);
    tables.linhas.setCurrentRow(4);
    tables.linhas.setValue(QStringLiteral("Rubrica"), QStringLiteral("Linha cinco com um nome longo que quebra"));
    tables.linhas.post();
    const Template t = read("<TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Linhas\" Columns=\"3\" "
                            "ColumnWidth=\"200\" ColumnGap=\"10\" Stretched=\"True\">"
                            "<TfrxMemoView Name=\"nome\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"20\" "
                            "StretchMode=\"smActualHeight\" Text=\"[Linhas.&#34;Rubrica&#34;]\"/>"
                            "<TfrxMemoView Name=\"cel\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" "
                            "StretchMode=\"smMaxHeight\" Frame.Typ=\"15\"/></TfrxMasterData>");
    Issues issues;
    const Document doc = layoutTemplate(t, tables.sources, issues);
    ASSERT_EQ(doc.pages.size(), 1);
    const auto at = [&doc](const QString &text) {
        const Item *item = doc.findText(0, text);
        EXPECT_TRUE(item) << text.toStdString();
        return item ? item->rect.topLeft() : QPointF();
    };
    const double step = 210 * kMmPerPixel;
    EXPECT_NEAR(at(QStringLiteral("Linha 2")).x() - at(QStringLiteral("Linha 1")).x(), step, 1e-6);
    EXPECT_NEAR(at(QStringLiteral("Linha 4")).x(), at(QStringLiteral("Linha 1")).x(), 1e-6);
    EXPECT_NEAR(at(QStringLiteral("Linha 7")).x(), at(QStringLiteral("Linha 1")).x(), 1e-6);
    EXPECT_GT(at(QStringLiteral("Linha 4")).y(), at(QStringLiteral("Linha 3")).y());
    const double lineTop = at(QStringLiteral("Linha 4")).y();
    const double nextTop = at(QStringLiteral("Linha 7")).y();
    EXPECT_GT(nextTop - lineTop, 20 * kMmPerPixel + 1);  // grown by the long name
    // The left frame lines of the second line's three cells end together.
    QVector<double> bottoms;
    for (const Item &item : doc.pages.first().items)
        if (item.kind == Item::Kind::Line && item.line.dx() == 0 && std::abs(item.line.y1() - lineTop) < 1e-6)
            bottoms.append(std::max(item.line.y1(), item.line.y2()));
    ASSERT_EQ(bottoms.size(), 6);  // left and right of three cells
    for (double bottom : bottoms)
        EXPECT_NEAR(bottom, nextTop, 1e-6);
}

}  // namespace

namespace {

Block markBlock(const QString &text, double height = 5)
{
    Block block;
    block.height = height;
    block.add(textItem(QRectF(0, 0, 190, height), text, TextStyle()));
    return block;
}

}  // namespace

// With marks, a list that breaks says so on both pages and shows its
// heading again; every page after the first has the running head and, when
// there are several, its number; the summary never stands alone.
TEST(TemplateLayout, MarksAndKeepsOfAListOverTwoPages)
{
    const auto layout = [](int rows) {
        Tables tables(rows);
        const Template t = read("<TfrxHeader Name=\"H\" Top=\"30\" Height=\"20\">" + memo("tit", "Rubricas")
                                + "</TfrxHeader><TfrxMasterData Name=\"MD\" Top=\"60\" Height=\"30\" "
                                  "DataSetName=\"Linhas\">"
                                + memo("lin", "[Linhas.&#34;Rubrica&#34;]")
                                + "</TfrxMasterData><TfrxFooter Name=\"F\" Top=\"100\" Height=\"20\">"
                                + memo("tot", "Total")
                                + "</TfrxFooter><TfrxReportSummary Name=\"S\" Top=\"200\" Height=\"200\">"
                                + memo("ass", "Assinaturas") + "</TfrxReportSummary>");
        PageMarks marks;
        marks.runningHead = [](int page) { return page == 1 ? Block() : markBlock(QStringLiteral("Cabeça")); };
        marks.footer = [](int page, int pages) {
            return markBlock(QStringLiteral("Página %1 de %2").arg(page).arg(pages));
        };
        marks.continues = markBlock(QStringLiteral("continua na página seguinte"));
        marks.continuation = markBlock(QStringLiteral("continuação"));
        Issues issues;
        return layoutTemplate(t, tables.sources, issues, marks);
    };

    // 30 rows of 7.9 mm, header, footer and the summary (52.9 mm) fit one page: no marks.
    const Document one = layout(25);
    ASSERT_EQ(one.pages.size(), 1);
    EXPECT_FALSE(one.texts(0).contains(QStringLiteral("Página 1 de 1")));
    EXPECT_FALSE(one.texts(0).contains(QStringLiteral("Cabeça")));

    const Document two = layout(40);
    ASSERT_EQ(two.pages.size(), 2);
    const QStringList first = two.texts(0);
    const QStringList second = two.texts(1);
    EXPECT_EQ(first.first(), QStringLiteral("Rubricas"));
    EXPECT_EQ(first.at(first.size() - 2), QStringLiteral("continua na página seguinte"));
    EXPECT_EQ(first.last(), QStringLiteral("Página 1 de 2"));
    EXPECT_EQ(second.mid(0, 3), (QStringList{"Cabeça", "continuação", "Rubricas"}));
    // The summary went over with the last rows and the footer.
    EXPECT_TRUE(second.contains(QStringLiteral("Linha 40")));
    EXPECT_EQ(second.mid(second.size() - 3), (QStringList{"Total", "Assinaturas", "Página 2 de 2"}));
    EXPECT_FALSE(first.contains(QStringLiteral("Assinaturas")));
}
