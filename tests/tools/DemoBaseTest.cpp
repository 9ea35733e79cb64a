// The demo install holds what every job of the program needs to show its
// work, in files the payroll's own reader (pxlib) accepts.

#include "tools/DemoBase.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"
#include "tools/FixtureBase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using payroll::Row;

// Rows of a table as field name -> text, for readable checks.
QVector<QMap<QString, QString>> rowsOf(const QString &dbPath)
{
    const payroll::TableDefinition definition = payroll::readDefinition(dbPath);
    QVector<QMap<QString, QString>> named;
    for (const Row &row : payroll::readRows(dbPath)) {
        QMap<QString, QString> values;
        for (int i = 0; i < definition.fields.size(); ++i)
            values.insert(definition.fields[i].name,
                          row[i].isNull()                                   ? QString()
                              : row[i].metaType().id() == QMetaType::Double ? QString::number(row[i].toDouble(), 'f', 0)
                                                                            : row[i].toString());
        named.append(values);
    }
    return named;
}

bool validCpf(const QString &digits)
{
    if (digits.size() != 11)
        return false;
    for (int length : {9, 10}) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits[i].digitValue() * (length + 1 - i);
        const int check = sum * 10 % 11 % 10;
        if (check != digits[length].digitValue())
            return false;
    }
    return true;
}

bool validCnpj(const QString &digits)
{
    if (digits.size() != 14)
        return false;
    const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int length : {12, 13}) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits[i].digitValue() * weights[i + 13 - length];
        const int rest = sum % 11;
        if ((rest < 2 ? 0 : 11 - rest) != digits[length].digitValue())
            return false;
    }
    return true;
}

class DemoBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_out = new QTemporaryDir;
        demo::writeDemoInstall(QUIRAVO_DATA_DIR, s_out->path());
    }
    static void TearDownTestSuite() { delete s_out; }
    static QString at(const QString &relative) { return QDir(s_out->path()).filePath(relative); }
    static QString emp01(const QString &table) { return at("demo/C/LUMERA/EMP01/" + table); }
    static QTemporaryDir *s_out;
};

QTemporaryDir *DemoBase::s_out = nullptr;

TEST_F(DemoBase, SettingsAndFoldersFollowTheDriveMapLayout)
{
    QFile ini(at("quiravo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.startsWith("[Folha]\nPATH=C:\\LUMERA\\FOLHA\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Drives]\nC=demo/C\n"));
    EXPECT_TRUE(text.contains("[Ajuda]\nHost=https://"));

    const auto companies = rowsOf(at("demo/C/Arquivos de Programas/Lumera/empresaFolha.DB"));
    ASSERT_EQ(companies.size(), 3);
    EXPECT_EQ(companies[0]["Diretorio"], "LUMERA\\EMP01");
    EXPECT_EQ(companies[2]["Diretorio"], "LUMERA\\EMP09");
    EXPECT_FALSE(QDir(at("demo/C/LUMERA/EMP09")).exists());
    EXPECT_TRUE(QFile::exists(at("demo/C/LUMERA/FOLHA/CADFUN_2.DB")));
    for (const QString &company : {QString("EMP01"), QString("EMP02")})
        for (const QString &table : demo::companyTables()) {
            const QString db = at("demo/C/LUMERA/" + company + "/" + demo::schemaOf(table).fileName);
            EXPECT_TRUE(QFile::exists(db)) << db.toStdString();
            EXPECT_TRUE(QFile::exists(payroll::primaryIndexPath(db))) << db.toStdString();
        }
    EXPECT_TRUE(QFile::exists(at("TabRubricas.px")));
    EXPECT_TRUE(QFile::exists(at("TabRubricaTRCT.px")));
}

TEST_F(DemoBase, ShippedReferenceTablesHoldTheOfficialCodesAndEveryTrctLine)
{
    const auto codes = rowsOf(at("TabRubricas.DB"));
    ASSERT_EQ(codes.size(), 36);
    EXPECT_EQ(codes[4]["Codigo"], "005");
    EXPECT_EQ(codes[4]["Quantidade"], "S");
    EXPECT_EQ(codes[4]["Valor"], "N");
    EXPECT_EQ(codes[12]["VlrBaseCalc"], "S");
    for (const auto &code : codes)
        EXPECT_EQ(code["Oficial"], "S");

    const auto lines = rowsOf(at("TabRubricaTRCT.DB"));
    EXPECT_EQ(lines.size(), 84);
    QMap<QString, QString> byCode;
    for (const auto &line : lines)
        byCode.insert(line["TRCT"], line["Desconto"]);
    for (const char *line : {"50", "56.1", "56.5", "69.1", "89.1", "95.1", "98.1", "99"})
        EXPECT_EQ(byCode.value(line, "?"), "") << line;
    for (const char *line : {"100", "103.1", "112.1", "114.3", "115.1", "118"})
        EXPECT_EQ(byCode.value(line), "S") << line;
}

TEST_F(DemoBase, EmployeesCoverTheCasesTheJobsRead)
{
    const auto staff = rowsOf(emp01("CADFUN.DB"));
    QSet<QString> causes, bonds, cpfs;
    bool active = false, noUnion = false, noName = false, shortCpf = false, twice = false;
    for (const auto &employee : staff) {
        causes.insert(employee["CAUS_RESC"]);
        bonds.insert(employee["Vinculo"]);
        active = active || employee["DT_AFAST"].isEmpty();
        noUnion = noUnion || (employee["Cod_sind"].isEmpty() && !employee["DT_AFAST"].isEmpty());
        noName = noName || employee["NOME"].isEmpty();
        const QString cpf = employee["NR_CPF"];
        if (cpf.isEmpty())
            continue;
        shortCpf = shortCpf || cpf.size() == 10;
        twice = twice || cpfs.contains(cpf);
        cpfs.insert(cpf);
        EXPECT_TRUE(validCpf(cpf.rightJustified(11, '0'))) << cpf.toStdString();
    }
    for (const char *cause : {"I1", "I4", "K", "H", "J", "S", "I3", "I2", "L", "M", "N1", "N2", "N3"})
        EXPECT_TRUE(causes.contains(cause)) << cause;
    for (const char *bond : {"1", "2", "3", "4", "5", "6", "7"})
        EXPECT_TRUE(bonds.contains(bond)) << bond;
    EXPECT_TRUE(active && noUnion && noName && shortCpf && twice);
    for (const auto &branch : rowsOf(emp01("FILIAL.DB")))
        EXPECT_TRUE(validCnpj(branch["CGC"])) << branch["CGC"].toStdString();
    for (const auto &union_ : rowsOf(emp01("SINDICAT.DB")))
        EXPECT_TRUE(validCnpj(union_["CNPJ"]));
}

TEST_F(DemoBase, PayEntriesExerciseHistoryGroupsCodesAndTrctLines)
{
    QMap<QString, QMap<QString, QString>> items;
    for (const auto &item : rowsOf(emp01("HISTFP.DB")))
        items.insert(item["HCODIGO"], item);
    QSet<QString> officialCodes, trctLines;
    for (const auto &code : rowsOf(emp01("TabRubricas.DB")))
        officialCodes.insert(code["Codigo"]);
    for (const auto &line : rowsOf(emp01("TabRubricaTRCT.DB")))
        trctLines.insert(line["TRCT"]);
    QSet<QString> flagPairs;
    for (const auto &item : items) {
        if (!item["HOMOLOGNET"].isEmpty()) {
            EXPECT_TRUE(officialCodes.contains(item["HOMOLOGNET"])) << item["HCODIGO"].toStdString();
        }
        if (!item["COD_TRCT01"].isEmpty()) {
            EXPECT_TRUE(trctLines.contains(item["COD_TRCT01"])) << item["HCODIGO"].toStdString();
        }
        flagPairs.insert(item["HFLAGIRRF"] + "/" + item["HPRODESC"]);
    }
    for (const char *pair : {"1/1", "1/0", "1/2", "2/1", "2/0", "3/1", "0/0"})
        EXPECT_TRUE(flagPairs.contains(pair)) << pair;

    QMap<QString, QString> groupOf;
    for (const auto &member : rowsOf(emp01("FIXAOCOR.DB")))
        groupOf.insert(member["FCODIGO"] + member["FHISTORICO"], member["FCODIGO"]);
    QSet<QString> groups(groupOf.begin(), groupOf.end());
    for (const char *group : {"009", "010", "012", "014", "016", "017", "018", "019", "020", "021", "026",
                              "034", "035", "036", "046", "047", "048", "700", "701", "787", "788"})
        EXPECT_TRUE(groups.contains(group)) << group;

    QSet<QString> months, kinds, homolognet, lines, years13;
    for (const auto &entry : rowsOf(emp01("OCORRENC.DB"))) {
        kinds.insert(entry["TIPOFOLHA"]);
        const auto &item = items[entry["HCODIGO"]];
        if (entry["CODFUN"] == "010002" && entry["TIPOFOLHA"] == "F" && !item["HOMOLOGNET"].isEmpty()
            && item["HOMOLOGNET"] < "100")
            months.insert(entry["OCORRANO"] + entry["OCORRMES"]);
        if (entry["CODFUN"] == "010002" && entry["OCORRANO"] == "2023" && entry["OCORRMES"] == "09") {
            homolognet.insert(item["HOMOLOGNET"]);
            lines.insert(item["COD_TRCT01"]);
        }
        if (entry["CODFUN"] == "010003" && entry["TIPOFOLHA"] == "D" && groupOf.contains("026" + entry["HCODIGO"]))
            years13.insert(entry["OCORRANO"]);
    }
    EXPECT_GT(months.size(), 24);
    for (const char *kind : {"F", "I", "D", "A"})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    for (const char *code : {"001", "005", "100", "101", "301", "303"})
        EXPECT_TRUE(homolognet.contains(code)) << code;
    for (const char *line : {"50", "56.1", "56.2", "115.1", "118", "106"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_TRUE(years13.contains("2016") && years13.contains("2022"));
}

// Every file of the tree, with the decoded rows of each table (the headers
// of Paradox files carry the time of writing).
QMap<QString, QString> contentOfTree(const QString &root)
{
    QMap<QString, QString> content;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString text;
        if (path.endsWith(".DB"))
            for (const Row &row : payroll::readRows(path))
                for (const QVariant &value : row)
                    text += value.toString() + "|";
        content.insert(QDir(root).relativeFilePath(path), text);
    }
    return content;
}

TEST_F(DemoBase, RunningAgainGivesTheSameContent)
{
    QTemporaryDir again;
    demo::writeDemoInstall(QUIRAVO_DATA_DIR, again.path());
    EXPECT_TRUE(contentOfTree(again.path()) == contentOfTree(s_out->path()));
    demo::writeDemoInstall(QUIRAVO_DATA_DIR, again.path());  // over a previous run
    EXPECT_TRUE(contentOfTree(again.path()) == contentOfTree(s_out->path()));
}

TEST(LargeBase, HasTheAskedSizeAndRefusesAFolderInUse)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath("grande");
    demo::writeLargeBase(folder, 20, 2);
    EXPECT_EQ(payroll::readRows(QDir(folder).filePath("CADFUN.DB")).size(), 20);
    EXPECT_EQ(payroll::readRows(QDir(folder).filePath("OCORRENC.DB")).size(), 20 * 2 * (12 * 29 + 4));
    payroll::Table entries("OCORRENC");
    entries.setFolder(folder);
    entries.open();
    EXPECT_EQ(entries.rowCount(), 20 * 2 * (12 * 29 + 4));
    EXPECT_THROW(demo::writeLargeBase(folder, 20, 2), std::exception);
}

// A base beyond what the Paradox format holds is refused before anything is
// written, with the largest that fits; the largest fits the pay-entry table.
TEST(LargeBase, TooLargeIsRefusedAtOnceWithTheLargestThatFits)
{
    const qsizetype mostEntries = payroll::largestRowCount(demo::schemaOf("OCORRENC").definition);
    const qint64 perEmployeeYear = 12 * 29 + 4;
    for (int years : {1, 5, 50}) {
        const int largest = demo::largestEmployeeCount(years);
        ASSERT_GT(largest, 0) << years;
        EXPECT_LE(qint64(largest) * years * perEmployeeYear, mostEntries) << years;
        EXPECT_TRUE(largest == 899999 || qint64(largest + 1) * years * perEmployeeYear > mostEntries) << years;
        if (largest == 899999)
            continue;

        QTemporaryDir dir;
        const QString missing = QDir(dir.path()).filePath("nova/grande");
        const QString empty = QDir(dir.path()).filePath("vazia");
        ASSERT_TRUE(QDir().mkpath(empty));
        for (const QString &folder : {missing, empty}) {
            try {
                demo::writeLargeBase(folder, largest + 1, years);
                ADD_FAILURE() << "aceitou " << largest + 1 << " funcionários em " << years << " anos";
            } catch (const std::invalid_argument &error) {
                const QString message = QString::fromStdString(error.what());
                EXPECT_TRUE(message.contains("não cabe no formato Paradox")) << error.what();
                EXPECT_TRUE(message.contains("OCORRENC")) << error.what();
                EXPECT_TRUE(message.contains(QString("cabem no máximo %1 funcionários")
                                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(largest))))
                    << error.what();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("nova"))) << "nada criado";
        EXPECT_TRUE(QDir(empty).exists() && QDir(empty).isEmpty()) << "a pasta vazia ficou como estava";
    }
    EXPECT_THROW(demo::writeLargeBase(QDir::tempPath() + "/nao-usada", 900000, 1), std::invalid_argument);
}

// A run that fails on the way takes back the tables it wrote and the folders
// it made, and leaves a folder that was there.
TEST(LargeBase, AFailureOnTheWayLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString made = QDir(dir.path()).filePath("nova/grande");
    const QString there = QDir(dir.path()).filePath("existente");
    ASSERT_TRUE(QDir().mkpath(there));
    for (const QString &folder : {made, there}) {
        payroll::faults::setFailurePoint(payroll::faults::FailAt::TableWritten, 4);  // the fifth table fails
        EXPECT_THROW(demo::writeLargeBase(folder, 3, 1), std::exception);
        payroll::faults::setFailurePoint(payroll::faults::FailAt::Nothing);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("nova")));
    EXPECT_TRUE(QDir(there).exists());
    EXPECT_TRUE(QDir(there).isEmpty())
        << QDir(there).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();
    demo::writeLargeBase(there, 3, 1);
    EXPECT_EQ(payroll::readRows(QDir(there).filePath("CADFUN.DB")).size(), 3);
}

TEST(Fixture, NamedRowsBecomeTypedFieldsAndUnknownFieldsAreRefused)
{
    QTemporaryDir dir;
    const QString db = demo::writeTable(
        dir.path(), "Cadfun",
        {{{"CODFUN", "000001"}, {"NR_CPF", "1234567890"}, {"DT_AFAST", "10/09/2023"}, {"dependen", 2}}});
    const Row row = payroll::readRows(db).first();
    EXPECT_EQ(row[8], QVariant(1234567890.0));
    EXPECT_EQ(row[14], QVariant(QDate(2023, 9, 10)));
    EXPECT_EQ(row[19], QVariant(2));
    EXPECT_THROW(demo::writeTable(dir.path(), "HISTFP", {{{"NAO_EXISTE", "1"}}}), std::invalid_argument);
    EXPECT_THROW(demo::writeTable(dir.path(), "OCORRENC", {{{"VALOR", "doze"}}}), std::invalid_argument);
}

}  // namespace
