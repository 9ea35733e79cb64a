#include "termination/CaseTables.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace termination;

TEST(CaseTables, MovementKindsListZ19FirstAndMLast)
{
    CaseTables tables;
    core::MemTable &kinds = tables.JvTipoMov;
    ASSERT_EQ(kinds.rowCount(), 42);
    EXPECT_EQ(kinds.valueAt(0, "CodMotivos").toString(), "Z19");
    EXPECT_EQ(kinds.valueAt(41, "CodMotivos").toString(), "M  ");
    EXPECT_EQ(kinds.valueAt(41, "DescMotivo").toString(), "Mudança de regime jurídico.");
    EXPECT_EQ(kinds.valueAt(40, "CodMotivos").toString(), "N1 ");
    EXPECT_EQ(kinds.valueAt(39, "DescMotivo").toString(),
              "Transferência  de  empregado  para  outra  empresa  que  tenha  assumido  os encargos trabalhistas, "
              "sem que tenha havido rescisão de contrato de trabalho.");
    // Filling again does not double the list.
    fillTipoMov(kinds);
    EXPECT_EQ(kinds.rowCount(), 42);
}

TEST(CaseTables, MovementTakesTheShownDescriptionBeforePost)
{
    CaseTables tables;
    core::MemTable &mov = tables.JvMovTrabalhador;
    mov.insert();
    mov.setValue("Motivo", "P1 ");
    mov.setValue("DataMov", "10/02/2023");
    mov.setValue("DescMotivo", "digitado");
    mov.post();
    EXPECT_EQ(mov.text("DescMotivo"), "Afastamento temporário por motivo de doença, por período superior a 15 dias.");
    mov.insert();
    mov.setValue("Motivo", "ZZZ");
    mov.post();
    EXPECT_EQ(mov.text("DescMotivo"), "");
    mov.insert();
    mov.setValue("Motivo", "X1 ");
    mov.cancel();
    EXPECT_EQ(mov.rowCount(), 2);
}

TEST(CaseTables, MovementKindTypedWithoutItsTrailingBlanks)
{
    const CaseTables tables;
    struct Row {
        const char *name;
        const char *typed;
        const char *code;
    };
    const Row rows[] = {
        {"two characters", "P1", "P1 "},
        {"one character", "M", "M  "},
        {"as stored", "N1 ", "N1 "},
        {"partly padded", "M ", "M  "},
        {"three characters", "Z19", "Z19"},
        {"extra blanks", "Z7   ", "Z7 "},
        {"leading blank counts", " P1", " P1"},
        {"case counts", "p1", "p1"},
        {"no such kind", "ZZ", "ZZ"},
        {"prefix of a kind", "Z1", "Z1 "},
        {"empty", "", ""},
        {"blanks", "  ", "  "},
    };
    for (const Row &row : rows)
        EXPECT_EQ(movementKindCode(tables.JvTipoMov, row.typed), row.code) << row.name;
}

TEST(CaseTables, CalculatedMonthDescriptions)
{
    CaseTables tables;
    core::MemTable &months = tables.JvDadosFinaceiros;
    const char *codes[][3] = {
        {"1", "Fixo", "Hora"}, {"2", "Variavel", "Mensal"}, {"3", "Fixo + Variavel", "Diario"}, {"4", "", ""}};
    for (const auto &c : codes) {
        months.append();
        months.setValue("MesAno", "012023");
        months.setValue("FormacaoSalario", c[0]);
        months.setValue("TipoSalario", c[0]);
        months.post();
        EXPECT_EQ(months.text("CalcFormacaoSalario"), c[1]);
        EXPECT_EQ(months.text("CalcTipoSalario"), c[2]);
    }
}

TEST(CaseTables, BackEmptiesFourTables)
{
    CaseTables tables;
    for (core::MemTable *t : {&tables.JVFerias, &tables.Jv13SalariosPagos, &tables.JvMovTrabalhador,
                              &tables.JvDadosFinaceiros, &tables.JvOutrosDescontos}) {
        t->append();
        t->setValue(t->fields().first().name,
                    t->fields().first().type == core::FieldType::Date ? QVariant(QDate(2023, 1, 1))
                                                                      : QVariant(QStringLiteral("1")));
        t->post();
    }
    tables.closeOnBack();
    EXPECT_EQ(tables.JVFerias.rowCount(), 0);
    EXPECT_EQ(tables.Jv13SalariosPagos.rowCount(), 0);
    EXPECT_EQ(tables.JvMovTrabalhador.rowCount(), 0);
    EXPECT_EQ(tables.JvDadosFinaceiros.rowCount(), 0);
    EXPECT_EQ(tables.JvOutrosDescontos.rowCount(), 1);
    EXPECT_EQ(tables.JvTipoMov.rowCount(), 42);
}
