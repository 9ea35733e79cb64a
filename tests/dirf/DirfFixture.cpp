#include "DirfFixture.h"

#include "tools/FixtureBase.h"

#include <QDir>

namespace dirffixture {

namespace {

using demo::NamedRow;

NamedRow employee(const char *codfun, const char *nome, const char *cpf, const char *admis, const char *afast)
{
    return {{"CODFUN", codfun},
            {"NOME", QString::fromUtf8(nome)},
            {"NR_CPF", cpf},
            {"DT_ADMIS", admis},
            {"DT_AFAST", afast}};
}

NamedRow entry(const char *ano, const char *mes, const char *tipo, const char *item, const char *codfun,
               const char *valor)
{
    return {{"OCORRANO", ano}, {"OCORRMES", mes},  {"TIPOFOLHA", tipo},
            {"HCODIGO", item}, {"CODFUN", codfun}, {"VALOR", valor}};
}

QVector<NamedRow> baseEntries()
{
    return {
        entry("2023", "01", "F", "001", "000010", "3500.00"), entry("2023", "01", "F", "040", "000010", "385.00"),
        entry("2023", "05", "F", "001", "000010", "3500.00"), entry("2023", "05", "F", "040", "000010", "390.50"),
        entry("2023", "05", "F", "042", "000010", "120.25"),  entry("2023", "12", "F", "040", "000010", "400.00"),
        entry("2023", "12", "D", "030", "000010", "3500.00"), entry("2023", "12", "D", "041", "000010", "280.00"),
        entry("2023", "00", "F", "060", "000010", "12.34"),   entry("2022", "12", "F", "040", "000010", "370.00"),
        entry("2022", "11", "F", "040", "000010", "999.00"),  entry("2023", "02", "F", "040", "000020", "200.00"),
        entry("2023", "03", "F", "041", "000020", "75.00"),   entry("2023", "03", "F", "032", "000020", "1800.00"),
        entry("2023", "08", "F", "040", "000021", "250.00"),  entry("2023", "09", "F", "040", "000021", "300.00"),
        entry("2023", "09", "F", "053", "000021", "185.40"),  entry("2023", "09", "F", "054", "000021", "610.00"),
        entry("2023", "04", "F", "001", "000030", "999.99"),
    };
}

}  // namespace

void writeBase(const QString &folder)
{
    demo::writeTable(folder, "CADFUN",
                     {employee("000010", "Alice Andrade", "11144477735", "10/05/2019", ""),
                      employee("000020", "Bruno Barros", "22255588846", "01/02/2015", "31/03/2023"),
                      employee("000021", "Bruno Barros Segundo", "22255588846", "01/08/2023", ""),
                      employee("000030", "Carla Castro", "33366699957", "01/01/2020", "15/12/2022"),
                      employee("000040", "Davi Duarte", "44477711107", "01/01/2024", ""),
                      employee("000050", "Elisa Esteves", "", "01/01/2020", ""),
                      employee("000060", "Fábio Farias", "1234567890", "01/03/2021", "")});
    demo::writeTable(
        folder, "FILIAL",
        {{{"CODIGO", "001"}, {"CGC", "12345678000195"}, {"NOME", QString::fromUtf8("CONFECÇÕES AURORA")}}});
    demo::writeTable(folder, "RESPONSA",
                     {{{"Nome", "Helena Prado"},
                       {"CPF", "11144477735"},
                       {"DDDFone", "051"},
                       {"Fone", "32145678"},
                       {"E_Mail", "helena@aurora.example.com.br"}},
                      {{"Nome", "Sem DDD"}, {"CPF", "22255588846"}, {"DDDFone", "0X1"}, {"Fone", "1"}}});
    const QVector<std::pair<const char *, const char *>> groups = {
        {"026", "020"}, {"012", "040"}, {"014", "041"}, {"016", "042"}, {"018", "043"}, {"019", "030"},
        {"021", "020"}, {"017", "024"}, {"020", "044"}, {"034", "046"}, {"035", "047"}, {"036", "048"},
        {"009", "032"}, {"046", "022"}, {"700", "053"}, {"701", "054"}, {"787", "070"}, {"788", "071"}};
    QVector<NamedRow> fixa;
    for (const auto &[group, item] : groups)
        fixa.append({{"FCODIGO", group}, {"FDESCRICAO", "GRUPO"}, {"FHISTORICO", item}});
    demo::writeTable(folder, "FIXAOCOR", fixa);
    const QVector<std::tuple<const char *, int, int>> items = {
        {"001", 1, 1}, {"040", 1, 0}, {"041", 2, 0}, {"042", 0, 0}, {"043", 0, 0}, {"030", 2, 1}, {"020", 3, 1},
        {"024", 1, 1}, {"044", 0, 0}, {"046", 1, 0}, {"047", 2, 0}, {"048", 3, 0}, {"032", 0, 0}, {"022", 0, 0},
        {"053", 0, 0}, {"054", 1, 0}, {"070", 0, 0}, {"071", 0, 0}, {"060", 1, 1}};
    QVector<NamedRow> hist;
    for (const auto &[code, f1, f2] : items)
        hist.append({{"HCODIGO", code}, {"HNOME", "Rubrica"}, {"HFLAGIRRF", f1}, {"HPRODESC", f2}});
    demo::writeTable(folder, "HISTFP", hist);
    demo::writeTable(folder, "OCORRENC", baseEntries());
}

void writeEntries(const QString &folder, const QVector<QVariantMap> &extra)
{
    QDir dir(folder);
    for (const QString &file : dir.entryList({"OCORRENC.*"}, QDir::Files))
        dir.remove(file);
    demo::writeTable(folder, "OCORRENC", baseEntries() + extra);
}

}  // namespace dirffixture
