/*
 * Checks a text typed for one employee field and sets it in the table as the kind of value the
 * column holds. Rules for particular columns come first, then those of the column's kind, and the
 * value is set once, as the last step. Every refusal is thrown as a DatabaseError that names the
 * field by label and column, so a text refused by the checks leaves the record's value as it was.
 */
#include "EmployeeRecord.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Outcome.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"

namespace maintenance {

namespace {

// Never returns, and the checks below rely on it: they go on without a return or an else, using
// the index, date or number just tested.
[[noreturn]] void refuse(const QString &field, const QString &why)
{
    throw payroll::DatabaseError(
        QStringLiteral("%1 (%2): %3. Nada foi gravado.").arg(employeeFieldLabel(field), field.toUpper(), why));
}

// Sets the value; one the table refuses is refused naming the editor's field.
void setRefusingAs(payroll::Table &cadfun, const QString &field, const QString &name, const QVariant &value)
{
    // The table's own refusal is caught and thrown again through refuse(), so it reads like the
    // refusals made here.
    const core::Outcome<core::Done> set = core::guarded([&] { cadfun.setValue(name, value); });
    if (set.refused())
        refuse(field, set.refusal());
}

}  // namespace

bool isYesNoFlag(const QString &field)
{
    return field.compare(QLatin1String("FLAG_FERVC"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("FLAG_FERPR"), Qt::CaseInsensitive) == 0;
}

// The label "Uf" stands for two columns, UF and SIGLA, so a label alone does not identify a field;
// look fields up by column name.
const QVector<EmployeeField> &employeeFields()
{
    static const QVector<EmployeeField> fields = {
        {"Codigo", "CODFUN"},
        {"Nome", "NOME"},
        {"Endereço", "ENDERECO"},
        {"Cidade", "CIDADE"},
        {"Bairro", "BAIRRO"},
        {"Uf", "UF"},
        {"Cep", "CEP"},
        {"Num PIS", "NR_PIS"},
        {"Num CPF", "NR_CPF"},
        {"Salario", "VLR_SALAR"},
        {"Salario Familial", "SAL_FAM"},
        {"Data Nascimento", "DT_NASC"},
        {"Data Afastamento", "DT_AFAST"},
        {"Num Cart. Profissional", "NR_CART"},
        {"Serie", "SERIE"},
        {"Uf", "SIGLA"},
        {"Hrs. Semanais", "HR_SEMAN"},
        {"Dependentes", "DEPENDEN"},
        {"CBO", "CBO"},
        {"Nome Mãe", "NOMEMAE"},
        {"Data Ini Ferias", "DT_INIFERI"},
        {"Data Fim Ferias", "DT_FINFERI"},
        {"Ferias Vencidas", "FLAG_FERVC"},
        {"Ferias Proporcionais", "FLAG_FERPR"},
        {"Data Adimissão", "DT_ADMIS"},
        {"Sexo", "SEXO"},
        {"Tipo Salario", "TIPO_PAG"},
    };
    return fields;
}

// A field missing from the list is its own label, which lets refuse() name a column that does not
// exist.
QString employeeFieldLabel(const QString &field)
{
    for (const EmployeeField &f : employeeFields())
        if (field.compare(QLatin1String(f.field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(f.label);
    return field;
}

void setEmployeeField(payroll::Table &cadfun, const QString &field, const QString &text)
{
    const int index = cadfun.fieldIndex(field);
    if (index < 0)
        refuse(field, QStringLiteral("o campo não existe na tabela CADFUN"));
    const payroll::FieldInfo &info = cadfun.fields()[index];
    if (info.name.compare(QLatin1String("CODFUN"), Qt::CaseInsensitive) == 0)
        refuse(field, QStringLiteral("o código do funcionário não pode ser alterado aqui"));
    // The comparison is exact, without trimming or change of case: "m", "M " and an empty text are
    // all refused.
    if (info.name.compare(QLatin1String("SEXO"), Qt::CaseInsensitive) == 0 && text != QLatin1String("M")
        && text != QLatin1String("F"))
        refuse(field, QStringLiteral("use M (Masculino) ou F (Feminino), não \"%1\"").arg(text));
    if (info.name.compare(QLatin1String("TIPO_PAG"), Qt::CaseInsensitive) == 0 && text != QLatin1String("1")
        && text != QLatin1String("5"))
        refuse(field, QStringLiteral("use 1 (Mensalista) ou 5 (Horista), não \"%1\"").arg(text));
    // The case loading knows only "S": a flag is S or N, stored upper case.
    if (isYesNoFlag(info.name)) {
        // Unlike the two codes above, a flag may be typed loosely: " s " is stored as "S". A blank
        // is refused, so a flag cannot be emptied here.
        const QString flag = text.trimmed().toUpper();
        if (flag != QLatin1String("S") && flag != QLatin1String("N"))
            refuse(field, QStringLiteral("use S (sim) ou N (não), não \"%1\"").arg(text));
        setRefusingAs(cadfun, field, info.name, flag);
        return;
    }

    // Stays null unless a case below fills it, so an empty text, a blank date or a blank number
    // clears the field instead of storing "" or 0.
    QVariant value;
    switch (info.kind) {
    case payroll::FieldKind::Alpha:
        if (text.size() > info.size)
            refuse(field,
                   QStringLiteral("o texto tem %1 caracteres e o campo aceita no máximo %2")
                       .arg(text.size())
                       .arg(info.size));
        value = text.isEmpty() ? QVariant() : QVariant(text);
        break;
    case payroll::FieldKind::Date:
        if (!core::isBlankDate(text)) {
            const auto date = core::tryParseDate(text);
            if (!date)
                refuse(field, QStringLiteral("\"%1\" não é uma data válida (use dd/mm/aaaa)").arg(text));
            value = *date;
        }
        break;
    case payroll::FieldKind::Short:
    case payroll::FieldKind::Long:
    case payroll::FieldKind::Number: {
        const bool whole = info.kind != payroll::FieldKind::Number;
        // The two refusing cases need no break, since refuse() throws. Past this switch the text
        // is a number within range, or blank.
        switch (core::readNumberText(text)) {
        case core::NumberReading::NotANumber:
            refuse(field, QStringLiteral("\"%1\" não é um número%2").arg(text, whole ? " inteiro" : ""));
        case core::NumberReading::OutOfRange:
            refuse(field, QStringLiteral("\"%1\" passa do máximo (%2)").arg(text, core::largestNumberText()));
        case core::NumberReading::Accepted: break;
        }
        if (text.trimmed().isEmpty())
            break;
        const auto number = core::numberTextValue(text, whole ? 0 : 4);
        // A whole field is read twice, to no decimals and to four, and both must agree: "2,0"
        // gives 2 each time and passes, while "2,5" differs from its rounded value and is refused
        // rather than silently rounded.
        if (whole && *number != *core::numberTextValue(text, 4))
            refuse(field, QStringLiteral("\"%1\" não é um número inteiro").arg(text));
        if (whole) {
            const double v = number->toDouble();
            // The range is symmetric, so -32768 is refused although 16 bits could hold it.
            if (info.kind == payroll::FieldKind::Short && (v < -32767 || v > 32767))
                refuse(field, QStringLiteral("\"%1\" passa do máximo do campo (32767)").arg(text));
            value = int(v);
        } else {
            value = number->toDouble();
        }
        break;
    }
    default: refuse(field, QStringLiteral("o editor não altera campos deste tipo"));
    }
    setRefusingAs(cadfun, field, info.name, value);
}

}  // namespace maintenance
