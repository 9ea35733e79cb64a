// The DIRF layout checker on its own: a file shaped like a real declaration
// passes, and each rule is shown failing on a file broken in that one way.
#include "dirf/LayoutCheck.h"

#include "support/QStringPrinter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using dirf::checkDirfLayout;
using dirf::LayoutFinding;

// The shapes of a public real 2023 declaration (records, field counts, their
// order and nesting, the INFPA/RTPA pairs, RIO, a second withholding code,
// the health-plan block). Its people are anonymised with CPFs such as
// 00000000002, which no check-digit test passes, so they stand here as
// made-up people whose CPFs have right check digits.
QStringList realShape()
{
    return {
        "Dirf|2023|2022|N||ARNZRXP|",
        "RESPO|10000000108|NELI PEREIRA|31|987273726||||",
        "DECPJ|17316563000196|CÂMARA MUNICIPAL|2|10000000280|N|N|N|N|S|N|N|N||",
        "IDREC|0561|",
        "BPFDEC|10000000361|JOAO||N|N|",
        "RTRT|||||||||||408527|371388|92847|",
        "RTPO|||||||||||38396|35611|6963|",
        "RTIRF|||||||||||20040|14887||",
        "RIO|109179|Outros Rendimentos Isentos|",
        "BPFDEC|10000000442|ANDRE||S|N|",
        "RTRT|996306|1227045|1347741|996306|1159443|1095937|1192564|1256240|1095937|1095937|1262984|1498773|1100242|",
        "RTPO||||139483|||||||||1787529|",
        "INFPA|10000000523|19701221|LUCY|10|",
        "RTPA|79615|98017|79615|107642|92625|86448|94154|99233|86448|86448|99695|118526|86744|",
        "INFPA|10000000604|19701221|LUCI|10|",
        "RTPA|669615|668017|79615|107642|92625|86448|94154|99233|86448|86448|99695|118526|86744|",
        "RTIRF|111155|169548|119859|103448|152440|132839|157292|173406|132839|132839|174874|234631|133776|",
        "RIO|903542|Outros Rendimentos Isentos|",
        "IDREC|3533|",
        "BPFDEC|10000000795|HERCILIA|19790214|N|N|",
        "RTPO|||||||||||||631030|",
        "RIMOG|2137882|2137882|2137882|2137882|2137882|2351671|||||||827217|",
        "PSE|",
        "OPSE|16513178000176|UNIMED BELO HORIZONTE|343889|",
        "TPSE|10000000876|ALESSANDRA|367647|",
        "DTPSE|10000000957|20091121|ISIS|04|108729|",
        "TPSE|10000001090|DANIEL|222365|",
        "FIMDirf|",
    };
}

QByteArray bytesOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QString all(const QVector<LayoutFinding> &findings)
{
    QStringList text;
    for (const LayoutFinding &f : findings)
        text << dirf::describe(f);
    return text.join('\n');
}

TEST(DirfLayoutCheck, TheShapeOfARealDeclarationPasses)
{
    const QVector<LayoutFinding> findings = checkDirfLayout(bytesOf(realShape()));
    EXPECT_TRUE(findings.isEmpty()) << all(findings).toStdString();
}

TEST(DirfLayoutCheck, ADeclarationOf2024WithTheSimplifiedDiscountPasses)
{
    const QStringList lines = {
        "Dirf|2024|2023|S|123456789012|B3VH8RQ|",
        "RESPO|10000000108|HELENA|51|32145678|||h@x.br|",
        "DECPJ|12345678000195|CONFECÇÕES AURORA|0|10000000280|N|N|N|N|N|N|N|S|20240315|",
        "IDREC|0561|",
        "BPFDEC|10000000361|ALICE||N|S|",
        "RTRT|350000|350000|||||||||||350000|",
        "INFPC|16513178000176|PREVIDENCIA XYZ|",
        "RTPP|1000|||||||||||||",
        "RTDS|||52800|||||||||||",
        "RTIRF|007|||||||||||||",
        "RIIRP|||||||180000|||||||",
        "FIMDirf|",
    };
    const QVector<LayoutFinding> findings = checkDirfLayout(bytesOf(lines));
    EXPECT_TRUE(findings.isEmpty()) << all(findings).toStdString();
}

struct Broken {
    const char *name;
    std::function<void(QStringList &)> change;
    int line;             // where the finding must be
    const char *message;  // part of it
};

const Broken kBroken[] = {
    {"HeaderInCapitals", [](auto &l) { l[0] = "DIRF|2023|2022|N||ARNZRXP|"; }, 1, "\"DIRF\" não é um registro"},
    {"BaseYearNotTheYearBefore", [](auto &l) { l[0] = "Dirf|2023|2019|N||ARNZRXP|"; }, 1, "ano-calendário 2019"},
    {"StructureOfAnotherYear", [](auto &l) { l[0] = "Dirf|2023|2022|N||B3VH8RQ|"; }, 1,
     "o da declaração 2023 é ARNZRXP"},
    {"RectifyingWithoutReceipt", [](auto &l) { l[0] = "Dirf|2023|2022|S||ARNZRXP|"; }, 1, "informa o recibo"},
    {"ReceiptNotTwelveDigits", [](auto &l) { l[0] = "Dirf|2023|2022|S|1234567890|ARNZRXP|"; }, 1, "recibo de 12"},
    {"FlagNotSN", [](auto &l) { l[4] = "BPFDEC|10000000361|JOAO||X|N|"; }, 5, "deve ser S ou N"},
    {"CpfCheckDigit", [](auto &l) { l[4] = "BPFDEC|10000000362|JOAO||N|N|"; }, 5, "não é um CPF válido"},
    {"CnpjCheckDigit", [](auto &l) { l[23] = "OPSE|16513178000177|UNIMED|343889|"; }, 24, "não é um CNPJ válido"},
    {"ResponsibleCpf", [](auto &l) { l[1] = "RESPO|00000000001|NELI|31|987273726||||"; }, 2, "não é um CPF válido"},
    {"NatureOutsideTheTable", [](auto &l) { l[2].replace("|2|10000000280|", "|5|10000000280|"); }, 3, "natureza"},
    {"SpecialSituationWithoutDate", [](auto &l) { l[2].replace("|N|N|N||", "|N|N|S||"); }, 3, "exige a data"},
    {"DateNotADate", [](auto &l) { l[12] = "INFPA|10000000523|19701321|LUCY|10|"; }, 13, "não é uma data AAAAMMDD"},
    {"RelationOutsideTheTable", [](auto &l) { l[12] = "INFPA|10000000523|19701221|LUCY|11|"; }, 13, "relação"},
    {"AnsNotSixDigits", [](auto &l) { l[23] = "OPSE|16513178000176|UNIMED|34388|"; }, 24, "registro ANS"},
    {"AmountWithComma", [](auto &l) { l[5] = "RTRT|||||||||||4085,27|371388|92847|"; }, 6, "só com dígitos"},
    {"AmountWithLeadingZeros", [](auto &l) { l[5] = "RTRT|||||||||||0408527|371388|92847|"; }, 6, "zeros à esquerda"},
    {"AmountZero", [](auto &l) { l[5] = "RTRT|||||||||||0|371388|92847|"; }, 6, "é zero"},
    {"PipeInsideAName", [](auto &l) { l[4] = "BPFDEC|10000000361|JOAO|SILVA||N|N|"; }, 5, "tem 6 campos"},
    {"FieldMissing", [](auto &l) { l[6] = "RTPO|||||||||||38396|35611|"; }, 7, "tem 12 campos"},
    {"EmptyMonthlyRecord", [](auto &l) { l[6] = "RTPO||||||||||||||"; }, 7, "não tem nenhum valor"},
    {"RtpaWithoutInfpa", [](auto &l) { l.removeAt(12); }, 13, "precisa do seu INFPA"},
    {"InfpaWithoutRtpa", [](auto &l) { l.removeAt(13); }, 13, "deve ser seguido do seu RTPA"},
    {"RtppWithoutInfpc", [](auto &l) { l.insert(6, "RTPP|1000|||||||||||||"); }, 7, "precisa do seu INFPC"},
    {"AlimonyFlagWithoutRtpa", [](auto &l) { l[4] = "BPFDEC|10000000361|JOAO||S|N|"; }, 5, "S sem nenhum RTPA"},
    {"RtpaWithFlagN", [](auto &l) { l[9] = "BPFDEC|10000000442|ANDRE||N|N|"; }, 10, "há RTPA, deve ser S"},
    {"RtirfBeforeRtpa", [](auto &l) { l.move(16, 12); }, 15, "fora da ordem"},
    {"MonthlyRecordTwice", [](auto &l) { l.insert(6, "RTRT|1||||||||||||||"); }, 7, "repete-se"},
    {"ValuesWithoutBeneficiary", [](auto &l) { l.removeAt(4); }, 5, "precisa de um BPFDEC"},
    {"BeneficiaryWithoutValues", [](auto &l) { l.insert(4, "BPFDEC|10000001171|VAZIO||N|N|"); }, 5,
     "sem nenhum registro"},
    {"SameBeneficiaryTwice", [](auto &l) { l[9] = "BPFDEC|10000000361|JOAO||S|N|"; }, 10, "já foi declarado"},
    {"SameRecipientTwice", [](auto &l) { l[14] = "INFPA|10000000523|19701221|LUCY|10|"; }, 15, "repetido"},
    {"TpseWithoutOpse", [](auto &l) { l.removeAt(23); }, 24, "precisa de um OPSE"},
    {"OpseWithoutPse", [](auto &l) { l.removeAt(22); }, 23, "precisa do PSE"},
    {"PseWithoutPlanFlag", [](auto &l) { l[2].replace("|N|N|N|N|S|", "|N|N|N|N|N|"); }, 23, "não marca o plano"},
    {"OperatorWithoutHolder", [](auto &l) { l.remove(24, 3); }, 24, "sem nenhum titular"},
    {"SimplifiedDiscountBefore2024", [](auto &l) { l.insert(7, "RTDS|100|||||||||||||"); }, 8,
     "a partir da declaração 2024"},
    {"NoEnd", [](auto &l) { l.removeLast(); }, 27, "falta o registro FIMDirf"},
    {"RecordAfterTheEnd", [](auto &l) { l.append("IDREC|0588|"); }, 29, "depois do FIMDirf"},
    {"UnknownRecord", [](auto &l) { l.insert(8, "XPTO|1|"); }, 9, "não é um registro do leiaute"},
    {"EmptyLine", [](auto &l) { l.insert(3, ""); }, 4, "linha vazia"},
    {"NotEndingWithPipe", [](auto &l) { l[3] = "IDREC|0561"; }, 4, "não termina com \"|\""},
    {"CodeWithoutBeneficiary", [](auto &l) { l.insert(18, "IDREC|0588|"); }, 19, "sem nenhum beneficiário"},
    {"TextTooLong", [](auto &l) { l[4] = "BPFDEC|10000000361|" + QString(61, 'A') + "||N|N|"; }, 5,
     "tem 61 caracteres"},
};

class BrokenFiles : public ::testing::TestWithParam<Broken> { };

TEST_P(BrokenFiles, EachRuleFindsItsFault)
{
    const Broken &b = GetParam();
    QStringList lines = realShape();
    b.change(lines);
    const QVector<LayoutFinding> findings = checkDirfLayout(bytesOf(lines));
    const QString text = all(findings);
    const bool found = std::any_of(findings.begin(), findings.end(), [&b](const LayoutFinding &f) {
        return f.line == b.line && f.message.contains(QString::fromUtf8(b.message));
    });
    EXPECT_TRUE(found) << "expected at line " << b.line << ": " << b.message << "\nfound:\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dirf, BrokenFiles, ::testing::ValuesIn(kBroken),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(DirfLayoutCheck, LineEndsAndCodePage)
{
    const QByteArray good = bytesOf(realShape());
    struct Case {
        const char *name;
        QByteArray bytes;
        int line;
        const char *message;
    };
    QByteArray lfOnly = good;
    lfOnly.replace(lfOnly.indexOf("\r\nIDREC"), 2, "\n");
    QByteArray crOnly = good;
    crOnly.replace(crOnly.indexOf("\r\nIDREC"), 2, "\r");
    QByteArray notCp1252 = good;
    notCp1252.replace("JOAO", "JO\x81O");
    QByteArray tab = good;
    tab.replace("JOAO", "JO\tO");
    const Case cases[] = {
        {"LineFeedAlone", lfOnly, 3, "LF sozinho"},
        {"CarriageReturnAlone", crOnly, 3, "CR sozinho"},
        {"NoLineEndAtTheEnd", good.chopped(2), 28, "não termina com CR LF"},
        {"ByteOutsideWindows1252", notCp1252, 5, "0x81"},
        {"ControlCharacter", tab, 5, "0x09"},
        {"Empty", QByteArray(), 0, "vazio"},
    };
    for (const Case &c : cases) {
        const QVector<LayoutFinding> findings = checkDirfLayout(c.bytes);
        const bool found = std::any_of(findings.begin(), findings.end(), [&c](const LayoutFinding &f) {
            return f.line == c.line && f.message.contains(QString::fromUtf8(c.message));
        });
        EXPECT_TRUE(found) << c.name << "\n" << all(findings).toStdString();
    }
}

TEST(DirfLayoutCheck, TheMessageNamesLineAndField)
{
    QStringList lines = realShape();
    lines[4] = "BPFDEC|10000000362|JOAO||N|N|";
    const QVector<LayoutFinding> findings = checkDirfLayout(bytesOf(lines));
    ASSERT_EQ(findings.size(), 1) << all(findings).toStdString();
    EXPECT_EQ(
        dirf::describe(findings[0]),
        "Linha 5 (BPFDEC), campo 2: CPF: \"10000000362\" não é um CPF válido (11 dígitos e dígitos verificadores)");
    EXPECT_TRUE(dirf::layoutRefusal(findings).startsWith("O arquivo da DIRF não segue o leiaute"));
}

}  // namespace
