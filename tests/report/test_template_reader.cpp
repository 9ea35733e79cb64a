#include "report/TemplateReader.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace report;

namespace {

// A template with one page and the given bands.
QByteArray templateWith(const QByteArray &bands, const QByteArray &rootExtra = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.9\" " + rootExtra
        + " ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\">"
          "<Datasets><item DataSet=\"frxDB1\" DataSetName=\"DS\"/></Datasets>"
          "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" LeftMargin=\"10\" "
          "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">"
        + bands + "</TfrxReportPage></TfrxReport>";
}

Template read(const QByteArray &bytes)
{
    TemplateLoad load = readTemplate(bytes, QStringLiteral("modelo.fr3"));
    EXPECT_EQ(load.status, TemplateLoad::Loaded) << load.error.toStdString();
    return load.report;
}

TEST(TemplateReader, ReadsPageBandsAndMemoAttributes)
{
    const Template t = read(templateWith(
        "<TfrxMasterData Name=\"Dados\" Top=\"80\" Height=\"18,9\" DataSetName=\"DS\" Stretched=\"True\">"
        "<TfrxMemoView Name=\"m1\" Left=\"3,78\" Top=\"0\" Width=\"100\" Height=\"18\" Font.Name=\"Arial\" "
        "Font.Height=\"-16\" Font.Style=\"3\" Font.Color=\"255\" Frame.Typ=\"ftLeft,ftTop\" Frame.Width=\"2\" "
        "Frame.Color=\"16711680\" HAlign=\"haRight\" VAlign=\"vaCenter\" WordWrap=\"False\" GapX=\"4\" "
        "StretchMode=\"smActualHeight\" ParentFont=\"False\" Color=\"65280\" Text=\"a&#13;&#10;b\"/>"
        "</TfrxMasterData>"
        "<TfrxReportTitle Name=\"Titulo\" Top=\"20\" Height=\"30\"/>"));
    ASSERT_EQ(t.pages.size(), 1);
    const TemplatePage &page = t.pages.first();
    ASSERT_EQ(page.bands.size(), 2);
    // Top orders the bands, whatever the order in the file.
    EXPECT_EQ(page.bands.at(0).kind, BandKind::ReportTitle);
    const TemplateBand &band = page.bands.at(1);
    EXPECT_EQ(band.kind, BandKind::MasterData);
    EXPECT_EQ(band.dataSet, QStringLiteral("DS"));
    EXPECT_DOUBLE_EQ(band.height, 18.9);
    EXPECT_TRUE(band.stretched);
    const TemplateObject &m = band.objects.first();
    EXPECT_DOUBLE_EQ(m.rect.left(), 3.78);
    EXPECT_EQ(m.text, QStringLiteral("a\r\nb"));
    const FontChoice font = m.font.choice();
    EXPECT_DOUBLE_EQ(font.pointSize, 12.0);  // 16 px at 96 dpi
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(m.font.color, QColor(255, 0, 0));  // BGR
    EXPECT_EQ(m.frame.sides, TemplateFrame::Left | TemplateFrame::Top);
    EXPECT_EQ(m.frame.color, QColor(0, 0, 255));
    EXPECT_EQ(m.fill, QColor(0, 255, 0));
    EXPECT_EQ(m.align, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(m.wordWrap);
    EXPECT_EQ(m.stretch, StretchMode::ActualHeight);
    EXPECT_TRUE(t.ignored.isEmpty()) << t.ignored.lines().join('\n').toStdString();
}

TEST(TemplateReader, AbsentAttributesTakeTheFormatDefaults)
{
    const Template t = read(templateWith("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\">"
                                         "<TfrxMemoView Name=\"m\" Left=\"0\" Top=\"0\" Width=\"50\" Height=\"20\"/>"
                                         "</TfrxReportTitle>"));
    const TemplateObject &m = t.pages.first().bands.first().objects.first();
    EXPECT_EQ(m.font.name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(m.font.choice().pointSize, 10.0);
    EXPECT_DOUBLE_EQ(m.gapX, 2);
    EXPECT_DOUBLE_EQ(m.gapY, 1);
    EXPECT_TRUE(m.wordWrap);
    EXPECT_TRUE(m.clipped);
    EXPECT_FALSE(m.fill.isValid());  // transparent
    EXPECT_EQ(m.frame.sides, 0);
}

TEST(TemplateReader, ObjectFontFollowsThePageUnlessItsOwnIsGiven)
{
    const Template t = read(
        "<TfrxReport><TfrxReportPage Name=\"P\" Font.Name=\"Courier New\" Font.Height=\"-11\">"
        "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\">"
        "<TfrxMemoView Name=\"herda\" Width=\"50\" Height=\"20\"/>"
        "<TfrxMemoView Name=\"propria\" Width=\"50\" Height=\"20\" Font.Height=\"-20\" Font.Name=\"Arial\"/>"
        "<TfrxMemoView Name=\"forcada\" Width=\"50\" Height=\"20\" ParentFont=\"True\" Font.Height=\"-20\"/>"
        "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    const auto &objects = t.pages.first().bands.first().objects;
    EXPECT_EQ(objects.at(0).font.name, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(objects.at(0).font.heightPx, -11);
    EXPECT_EQ(objects.at(1).font.name, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(objects.at(1).font.heightPx, -20);
    EXPECT_EQ(objects.at(2).font.name, QStringLiteral("Courier New"));
}

TEST(TemplateReader, ListsWhatItDoesNotDrawOncePerObject)
{
    const Template t = read(
        templateWith("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\">"
                     "<TfrxPictureView Name=\"mLogo\" Width=\"50\" Height=\"20\"/>"
                     "<TfrxMemoView Name=\"m\" Width=\"50\" Height=\"20\" Rotation=\"90\" CharSpacing=\"0\"/>"
                     "</TfrxReportTitle>"
                     "<TfrxGroupHeader Name=\"Grupo\" Top=\"40\" Height=\"20\"/>"));
    const QStringList lines = t.ignored.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("mLogo: objeto TfrxPictureView ignorado")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Grupo: banda TfrxGroupHeader ignorada")));
    // A default value of an attribute outside the subset changes nothing and is not listed.
    EXPECT_TRUE(lines.contains(QStringLiteral("m: atributos ignorados: Rotation=\"90\"")));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(t.pages.first().bands.size(), 1);
}

// A root element with `count` attributes.
QByteArray manyAttributes(int count)
{
    QByteArray bytes = "<TfrxReport ";
    for (int i = 0; i < count; ++i)
        bytes += "a" + QByteArray::number(i) + "=\"1\" ";
    return bytes + "/>";
}

// Elements nested `depth` deep under the root.
QByteArray nested(int depth)
{
    return "<TfrxReport>" + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) + "</TfrxReport>";
}

struct Refusal {
    const char *name;
    QByteArray bytes;
    const char *reason;
};

class TemplateRefusal : public ::testing::TestWithParam<Refusal> { };

TEST_P(TemplateRefusal, SaysWhyAndNamesTheFile)
{
    const TemplateLoad load = readTemplate(GetParam().bytes, QStringLiteral("/modelos/NTRCT.fr3"));
    EXPECT_EQ(load.status, TemplateLoad::Refused);
    EXPECT_TRUE(load.error.contains(QStringLiteral("\"/modelos/NTRCT.fr3\""))) << load.error.toStdString();
    EXPECT_TRUE(load.error.contains(QString::fromUtf8(GetParam().reason))) << load.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefusal,
    ::testing::Values(Refusal{"Script", "<TfrxReport ScriptText.Text=\"begin ShowMessage('x') end.\"/>", "script"},
                      Refusal{"Inherited", "<inherited Name=\"frxReport\"/>", "herda"},
                      Refusal{"ParentReport", "<TfrxReport ParentReport=\"base.fr3\"/>", "herda"},
                      Refusal{"OtherRoot", "<html/>", "TfrxReport"},
                      Refusal{"Malformed", "<TfrxReport><TfrxReportPage></TfrxReport>", "malformado"},
                      Refusal{"Empty", "", "XML"},
                      Refusal{"TooManyAttributes", manyAttributes(1001), "mais de 1000 atributos"},
                      Refusal{"TooManyAttributesInABand",
                              templateWith("<TfrxMasterData " + manyAttributes(200000).mid(12)),
                              "linha 2 tem mais de 1000 atributos"},
                      Refusal{"TooDeep", nested(101), "passam de 100 níveis"}),
    [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

TEST(TemplateReader, RepairsCp1252BytesAmongUtf8AndStopsAtTheRootEnd)
{
    // "Descrição" in UTF-8 in one memo, "Situação" in CP1252 in another, and
    // junk after the root's end tag.
    const QByteArray bytes = "<TfrxReport><TfrxReportPage><TfrxReportTitle Name=\"T\" Height=\"20\">"
                             "<TfrxMemoView Name=\"a\" Text=\"Descri\xc3\xa7\xc3\xa3o\"/>"
                             "<TfrxMemoView Name=\"b\" Text=\"Situa\xe7\xe3o \x80\"/>"
                             "</TfrxReportTitle></TfrxReportPage></TfrxReport>\r\n\x00\x1a garbage <";
    const Template t = read(QByteArray(bytes.constData(), bytes.size()));
    const auto &objects = t.pages.first().bands.first().objects;
    EXPECT_EQ(objects.at(0).text, QStringLiteral("Descrição"));
    EXPECT_EQ(objects.at(1).text, QStringLiteral("Situação €"));
}

TEST(TemplateReader, RepairLeavesUtf8AloneAndMendsTruncatedSequences)
{
    EXPECT_EQ(repairUtf8("ok \xe2\x82\xac"), QByteArray("ok \xe2\x82\xac"));
    // A lead byte without its continuation is a CP1252 character.
    EXPECT_EQ(QString::fromUtf8(repairUtf8("\xc3"
                                           "A")),
              QStringLiteral("ÃA"));
    EXPECT_EQ(QString::fromUtf8(repairUtf8("\xed\xa0\x80")), QStringLiteral("í\u00a0€"));  // no surrogates
}

TEST(TemplateReader, VariablesKeepLiteralValuesAndListTheRest)
{
    const Template t = read(templateWith({}, {}).replace(
        "<Datasets>",
        "<Variables><item Name=\" Categoria\"/><item Name=\"Empresa\" Value=\"'Lumera ''SA'''\"/>"
        "<item Name=\"Ano\" Value=\"2024\"/><item Name=\"Calc\" Value=\"&#60;DS.&#34;X&#34;&#62; + 1\"/>"
        "</Variables><Datasets>"));
    EXPECT_EQ(t.variables.value(QStringLiteral("empresa")), QStringLiteral("Lumera 'SA'"));
    EXPECT_EQ(t.variables.value(QStringLiteral("ano")), QStringLiteral("2024"));
    EXPECT_FALSE(t.variables.contains(QStringLiteral("calc")));
    EXPECT_EQ(t.ignored.lines().size(), 1);
    EXPECT_EQ(t.dataSets, QStringList{QStringLiteral("DS")});
}

TEST(TemplateReader, LimitsLeaveARealTemplateAlone)
{
    // Attributes and nesting up to the limits are read; quotes, comments
    // and CDATA hide what looks like markup.
    QByteArray bytes = nested(99);
    bytes.replace("<TfrxReport>", manyAttributes(1000).replace("/>", ">") + "<!-- <a b=\"1\"> --><![CDATA[<y>]]>");
    const TemplateLoad load = readTemplate(bytes, QStringLiteral("modelo.fr3"));
    EXPECT_EQ(load.status, TemplateLoad::Loaded) << load.error.toStdString();
    EXPECT_EQ(readTemplate(templateWith("<TfrxMemoView Text=\"&lt;&gt;=a=b='c'\"/>"), "m.fr3").status,
              TemplateLoad::Loaded);
}

// What is under the template's name is looked at before it is opened: a
// pipe would hang the reading, a device or a huge file would eat memory.
TEST(TemplateReader, OnlyARegularFileOfASensibleSizeIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.fr3"));
    const QString zero = dir.filePath(QStringLiteral("zero.fr3"));
    const QString huge = dir.filePath(QStringLiteral("huge.fr3"));
    const QString folder = dir.filePath(QStringLiteral("pasta.fr3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(9 * 1024 * 1024));
    big.close();
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<QString, const char *> cases[] = {
        {fifo, "FIFO"},
        {zero, "dispositivo"},
        {huge, "mais que os 8388608"},
        {folder, "pasta"},
    };
    for (const auto &[path, reason] : cases) {
        const TemplateLoad load = loadTemplate(path);
        EXPECT_EQ(load.status, TemplateLoad::Refused) << reason;
        EXPECT_TRUE(load.error.contains(QLatin1Char('"') + path + QLatin1Char('"'))) << load.error.toStdString();
        EXPECT_TRUE(load.error.contains(QString::fromUtf8(reason))) << load.error.toStdString();
    }
}

TEST(TemplateReader, MissingFileIsNoError)
{
    QTemporaryDir dir;
    const TemplateLoad load = loadTemplate(dir.filePath(QStringLiteral("NTRCT_VER_002.fr3")));
    EXPECT_EQ(load.status, TemplateLoad::Missing);
    EXPECT_TRUE(load.error.isEmpty());
    EXPECT_TRUE(load.report.pages.isEmpty());
}

TEST(TemplateReader, TitleMemoTextIsReplacedWhenPresent)
{
    Template t = read(
        templateWith("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\">"
                     "<TfrxMemoView Name=\"mTituloResc\" Width=\"50\" Height=\"20\" Text=\"[DS.&#34;X&#34;]\"/>"
                     "</TfrxReportTitle>"));
    AjustaTextoMemoFastReport(t, QStringLiteral("mTituloResc"), QStringLiteral("TERMO [A]"));
    const TemplateObject *memo = t.findObject(QStringLiteral("mTituloResc"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->text, QStringLiteral("TERMO [A]"));
    // Without such a memo nothing happens.
    AjustaTextoMemoFastReport(t, QStringLiteral("mOutro"), QStringLiteral("X"));
    EXPECT_EQ(t.findObject(QStringLiteral("mTituloResc"))->text, QStringLiteral("TERMO [A]"));
}

}  // namespace
