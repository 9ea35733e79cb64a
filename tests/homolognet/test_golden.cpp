// Whole documents compared byte for byte with reviewed reference files.
// QUIRAVO_UPDATE_GOLDEN=1 rewrites the reference files instead; review every
// line of the result against the layout before committing it.
#include "DocumentCheck.h"
#include "GoldenCases.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString goldenPath(const char *name)
{
    return QStringLiteral(HOMOLOGNET_GOLDEN_DIR "/") + QLatin1String(name) + QStringLiteral(".xml");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first differing line, or an empty text when both are equal.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    if (actual == expected)
        return {};
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i), right = e.value(i);
        if (left != right)
            return QStringLiteral("linha %1:\n  gerado:   %2\n  esperado: %3")
                .arg(i + 1)
                .arg(QString::fromLatin1(left.toPercentEncoding(" <>/=\"&;:#.-_")),
                     QString::fromLatin1(right.toPercentEncoding(" <>/=\"&;:#.-_")));
    }
    return QStringLiteral("diferem");
}

struct GoldenCase {
    const char *name;
    std::function<fixture::Case()> make;
};

void PrintTo(const GoldenCase &row, std::ostream *os)
{
    *os << row.name;
}

class Golden : public ::testing::TestWithParam<GoldenCase> { };

TEST_P(Golden, MatchesReferenceFile)
{
    fixture::Case c = GetParam().make();
    const QByteArray bytes = c.write();

    QTemporaryDir dir;
    const QString written = dir.filePath("doc.xml");
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EXPECT_EQ(check::xmllintErrors(written), "");

    const QString path = goldenPath(GetParam().name);
    if (qEnvironmentVariableIntValue("QUIRAVO_UPDATE_GOLDEN") == 1) {
        QFile golden(path);
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(bytes);
        GTEST_SKIP() << "reference rewritten: " << path.toStdString();
    }
    const QByteArray expected = readFile(path);
    ASSERT_FALSE(expected.isEmpty()) << "no reference file " << path.toStdString();
    EXPECT_EQ(firstDifference(bytes, expected), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden,
                         ::testing::Values(GoldenCase{"convencionado", golden::convencionado},
                                           GoldenCase{"clt_tabelas_vazias", golden::cltEmptyTables}),
                         [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

// The comparison must notice a single changed character, or the check above
// proves nothing.
TEST(GoldenCheck, ADifferentCaseDoesNotMatch)
{
    fixture::Case c = golden::convencionado();
    c.inputs.setText("i_NRFaltas", "3");
    const QByteArray expected = readFile(goldenPath("convencionado"));
    ASSERT_FALSE(expected.isEmpty());
    const QString difference = firstDifference(c.write(), expected);
    EXPECT_TRUE(difference.contains("<NRFaltas>3</NRFaltas>")) << difference.toStdString();
    EXPECT_TRUE(difference.contains("<NRFaltas>2</NRFaltas>")) << difference.toStdString();
}

}  // namespace
