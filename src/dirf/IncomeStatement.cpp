/*
 * Turns the year's collected payroll values into annual income statements, one per selected
 * employee who had any value, together with their texts and file names. The base is read into an
 * employee list and a values table; the table's rows are summed per CPF into the statement's
 * amounts, and those amounts decide which third parties are attached. The complementary lines are
 * later written from the finished statement alone, without going back to the tables. The remaining
 * functions give the messages, the refusals and the names of the PDF files.
 */
#include "dirf/IncomeStatement.h"

#include "dirf/DirfBase.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/ValuesTable.h"

#include "shell/EmployeeList.h"

#include "core/MemTable.h"
#include "core/TaxIds.h"

namespace dirf {

namespace {

// Applied to finished sums, not to each month, so that fractions of a cent are not lost along the
// way. A half goes away from zero: 10.0050 becomes 10.01 and -10.0050 becomes -10.01.
core::Money cents(core::Money value)
{
    return value.roundedTo(2, core::Rounding::HalfAwayFromZero);
}

QString amount(core::Money value)
{
    return value.formatGrouped2();
}

// The digits of a registration number: nothing else reaches a file name.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

}  // namespace

// Each amount is tested by itself, so a positive and a negative one do not cancel out. In
// statementAmounts the values are already rounded, so a sum below half a cent counts as nothing.
bool StatementAmounts::isEmpty() const
{
    for (const core::Money &m : {rendimentos, previdenciaOficial, previdenciaComplementar, pensaoAlimenticia,
                                 impostoRetido, indenizacoesRescisao, decimoTerceiro, impostoDecimoTerceiro,
                                 outrosExclusivos, planoSaude, pensaoDecimoTerceiro}) {
        if (!m.isZero())
            return false;
    }
    return true;
}

// Adds up the rows given, which must all belong to one employee, in two groups: months 1 to 12 and
// month 13. With no rows the amounts stay zero, which incomeStatements takes as having no values.
StatementAmounts statementAmounts(const core::MemTable &table, const QVector<int> &rows)
{
    // The exact four-decimal sums, per value, of months 1 to 12 and of the 13th salary.
    MonthValues year, thirteenth;
    const int monthColumn = table.fieldIndex(QStringLiteral("Mes"));
    // The columns are looked up once, before the loop over the rows. The same number serves as
    // ValueField, as index here and as index of the sums.
    int columns[kValueFieldCount];
    for (int f = 0; f < kValueFieldCount; ++f)
        columns[f] = table.fieldIndex(valueFieldName(ValueField(f)));
    for (int row : rows) {
        const int month = table.valueAt(row, monthColumn).toInt();
        // A row whose month is outside 1 to 13 enters neither sum.
        if (month < 1 || month > 13)
            continue;
        MonthValues &sum = month == 13 ? thirteenth : year;
        for (int f = 0; f < kValueFieldCount; ++f)
            sum[ValueField(f)] += table.valueAt(row, columns[f]).value<core::Money>();
    }
    StatementAmounts a;
    a.rendimentos = cents(year[RendTributavel]);
    a.previdenciaOficial = cents(year[PrevOficial]);
    a.previdenciaComplementar = cents(year[PrevPrivadaComFapi]);
    a.pensaoAlimenticia = cents(year[PensaoAlimenticia]);
    a.impostoRetido = cents(year[ImpostoRetido]);
    // Both groups are added before rounding: 10.0040 + 5.0040 = 15.0080 gives 15.01, while
    // rounding each first would give 15.00.
    a.indenizacoesRescisao = cents(year[Isentos_IndenizaOuRescisa] + thirteenth[Isentos_IndenizaOuRescisa]);
    // The 13th salary is stated net of these deductions: 3000.00 - 330.00 - 189.59 - 500.00 =
    // 1980.41. Its tax is not taken off here but stated by itself in the next amount.
    a.decimoTerceiro = cents(thirteenth[RendTributavel] - thirteenth[PrevOficial] - thirteenth[Dependentes]
                             - thirteenth[PensaoAlimenticia]);
    a.impostoDecimoTerceiro = cents(thirteenth[ImpostoRetido]);
    a.planoSaude = cents(year[PSE_ValorPagoAnoTitular] + thirteenth[PSE_ValorPagoAnoTitular]);
    // Already deducted from decimoTerceiro above; kept apart as well because the complementary
    // lines state it.
    a.pensaoDecimoTerceiro = cents(thirteenth[PensaoAlimenticia]);
    return a;
}

StatementSet incomeStatements(const StatementInputs &in, const core::MemTable &list, const core::MemTable &table)
{
    StatementSet set;
    // Grouped once for the whole list. A CPF with no rows in the table gets an empty vector below,
    // hence zero amounts.
    const QHash<QString, QVector<int>> rows = rowsByCpf(table);
    const int enviar = list.fieldIndex(QStringLiteral("Enviar"));
    const int cpfColumn = list.fieldIndex(QStringLiteral("Cpf"));
    const int nomeColumn = list.fieldIndex(QStringLiteral("Nome"));
    for (int row = 0; row < list.rowCount(); ++row) {
        if (!list.valueAt(row, enviar).toBool())
            continue;
        const QString cpf = list.valueAt(row, cpfColumn).toString();
        const QString nome = list.valueAt(row, nomeColumn).toString();
        const StatementAmounts amounts = statementAmounts(table, rows.value(cpf));
        if (amounts.isEmpty()) {
            // Who left before the year is listed only in case they were paid.
            const QDate left = list.valueAt(row, list.fieldIndex(QStringLiteral("Afastamento"))).toDate();
            // For base year 2023, someone without values who left in 2022 is passed over silently;
            // one who left in 2023 or has no leaving date is reported in withoutValues.
            if (!left.isValid() || left.year() >= in.anoBase)
                set.withoutValues << cpf + QLatin1Char(' ') + nome;
            continue;
        }
        IncomeStatement s;
        s.anoBase = in.anoBase;
        s.basis = in.basis;
        s.payer = in.payer;
        s.cpf = cpf;
        s.nome = nome;
        s.amounts = amounts;
        // Alimony on the 13th salary alone is enough to name the recipient. When none is known for
        // this CPF, alimentando stays unset and the complementary line says so.
        if (!amounts.pensaoAlimenticia.isZero() || !amounts.pensaoDecimoTerceiro.isZero()) {
            if (const AlimonyRecipient *r = in.parties.recipientOf(cpf))
                s.alimentando = *r;
        }
        // The entity, like the operator below, is attached only when an amount was paid to it, so
        // a statement does not carry third parties that do not concern the employee.
        if (!amounts.previdenciaComplementar.isZero())
            s.previdencia = in.parties.previdencia;
        if (!amounts.planoSaude.isZero())
            s.operadora = in.parties.operadora;
        // A text of spaces only becomes empty, and complementaryLines then adds no line for it.
        s.informacoes = in.informacoes.trimmed();
        s.responsavel = in.responsavel;
        s.data = in.data;
        set.statements.append(s);
    }
    return set;
}

core::Outcome<StatementRun> statementsOfBase(payroll::Query &QFunc, const QString &folder, const StatementInputs &in,
                                             const QString &only)
{
    return core::guarded([&]() -> core::Outcome<StatementRun> {
        StatementRun run;
        shell::AbrirQueryFuncionario(QFunc, QString(), QString(), QStringLiteral("NR_CPF"));
        const auto list = newEmployeeList();
        // Everyone paid in the year gets a statement, whoever left before it
        // too; who had no value is dropped afterwards.
        fillEmployeeList(QFunc, in.anoBase, *list, EarlierLeavers::Listed);
        // With no CPF given, everyone stays selected as filled. The check comes before the
        // collection, so an unknown CPF is refused before any values are gathered.
        if (!only.isEmpty()) {
            const QString unknown = selectOnly(*list, only, in.anoBase);
            if (!unknown.isEmpty())
                return core::Refusal{unknown, {}};
        }
        const auto table = newValuesTable();
        CollectionProgress quiet;
        // The health-plan amounts always: the employee deducts them in the annual return.
        const core::Outcome<CollectionResult> collected = collect(
            {folder, branchNumber(in.payer), in.anoBase, QString(), {in.basis == StatementBasis::Cash, true}}, *list,
            *table, quiet);
        // The result may be read only after this test; a refused collection passes its reason on
        // unchanged.
        if (collected.refused())
            return collected.why();
        run.leftOut = collected->leftOut;
        run.set = incomeStatements(in, *list, *table);
        return run;
    });
}

// The amounts, not the third parties, decide which lines appear: an amount without its recipient,
// entity or operator still gets a line, saying it was not informed. The basis line is always
// present, so the list is never empty.
QStringList complementaryLines(const IncomeStatement &s)
{
    QStringList lines;
    lines << (s.basis == StatementBasis::Cash
                  ? QStringLiteral("Valores pelo regime de caixa: rendimentos e retenções no mês do pagamento.")
                  : QStringLiteral("Valores pelo regime de competência: rendimentos e retenções no mês de "
                                   "referência da folha."));
    const StatementAmounts &a = s.amounts;
    if (!a.planoSaude.isZero()) {
        // Either the CNPJ or the name is enough for the operator to be printed; only when both are
        // empty is it called not informed.
        const QString op = s.operadora.cnpj.isEmpty() && s.operadora.nome.isEmpty()
            ? QStringLiteral("operadora não informada")
            : QStringLiteral("operadora CNPJ %1 - %2").arg(core::formattedCnpj(s.operadora.cnpj), s.operadora.nome);
        // Both texts go into one arg call, which replaces the markers in a single pass: a "%2"
        // inside an operator's name is not taken for a marker.
        lines << QStringLiteral("Plano privado de assistência à saúde coletivo empresarial, %1: valor pago pelo "
                                "titular no ano %2.")
                     .arg(op, amount(a.planoSaude));
    }
    if (!a.pensaoAlimenticia.isZero() || !a.pensaoDecimoTerceiro.isZero()) {
        const QString who = s.alimentando
            ? QStringLiteral("a %1, CPF %2").arg(s.alimentando->nome, core::formattedCpf(s.alimentando->cpf))
            : QStringLiteral("(alimentando não informado)");
        QString line = QStringLiteral("Pensão alimentícia paga %1: %2 nos rendimentos do quadro 3")
                           .arg(who, amount(a.pensaoAlimenticia));
        // The year's amount is printed even when zero, as when only the 13th salary had alimony;
        // this part is added only when there is something to state.
        if (!a.pensaoDecimoTerceiro.isZero())
            line += QStringLiteral(" e %1 no 13º salário").arg(amount(a.pensaoDecimoTerceiro));
        lines << line + QLatin1Char('.');
    }
    if (!a.previdenciaComplementar.isZero()) {
        lines << (s.previdencia.isEmpty() ? QStringLiteral("Previdência complementar: entidade não informada.")
                                          : QStringLiteral("Previdência complementar: CNPJ %1 - %2.")
                                                .arg(core::formattedCnpj(s.previdencia.cnpj), s.previdencia.nome));
    }
    if (!s.informacoes.isEmpty())
        lines << s.informacoes;
    return lines;
}

QString competenceQuestion()
{
    return QStringLiteral("Os valores foram obtidos pelo regime de competência. O imposto de renda é devido no "
                          "pagamento e o informe de rendimentos segue o regime de caixa: para ele, marque \"Regime de "
                          "Caixa\" e clique em \"Obter dados\" de novo.\n\nEmitir os informes pelo regime de "
                          "competência?");
}

QString noStatementMessage(int anoBase)
{
    return QStringLiteral("Nenhum funcionário selecionado teve valores em %1: não há informe de rendimentos a emitir.")
        .arg(anoBase);
}

QString statementYearRefusal(int anoBase, const QDate &today)
{
    // The current year is accepted although not over: with today in 2024, 2024 passes and 2025 is
    // refused.
    if (anoBase <= today.year())
        return QString();
    return QStringLiteral("O ano-calendário %1 ainda não começou: o informe de rendimentos vale para o ano atual "
                          "ou anteriores.")
        .arg(anoBase);
}

QString freeTextRefusal(const QString &text)
{
    // A text of exactly the limit passes. The size is in UTF-16 units, so a character such as an
    // emoji counts as two, and outer spaces count too.
    if (text.size() <= kFreeTextLimit)
        return QString();
    return QStringLiteral("O texto das informações complementares tem %1 caracteres; o quadro 7 comporta até %2.")
        .arg(text.size())
        .arg(kFreeTextLimit);
}

// For CPF 123.456.789-01 and the name "É d'Água" the result is 12345678901-E_d_Agua.pdf.
QString statementFileName(const QString &cpf, const QString &nome)
{
    // Letters and digits only: the name travels to any disk and any e-mail.
    QString folded;
    bool gap = false;
    // The decomposed form splits "É" into "E" and a combining accent. The accent is skipped
    // without opening a gap, so the word is not broken in two.
    for (const QChar c : nome.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (plain) {
            // The underscore waits for the next plain character, so a run of separators gives one
            // underscore and none stands at the start or the end.
            if (gap && !folded.isEmpty())
                folded += QLatin1Char('_');
            folded += c;
            gap = false;
        } else {
            gap = true;
        }
        if (folded.size() >= 60)
            break;
    }
    // One pass can add an underscore and a letter, taking 59 characters to 61; this brings the
    // name back to 60.
    folded.truncate(60);
    const QString digits = digitsOf(cpf);
    // The hyphen is used only between two parts that both exist; with neither, the name falls back
    // to "informe".
    const QString stem = digits.isEmpty() || folded.isEmpty() ? digits + folded : digits + QLatin1Char('-') + folded;
    return (stem.isEmpty() ? QStringLiteral("informe") : stem) + QStringLiteral(".pdf");
}

QString allStatementsFileName(const QString &cgc, int anoBase)
{
    const QString digits = digitsOf(cgc);
    // A cgc without digits drops the prefix and its hyphen: "12.345" and 2023 give
    // 12345-INFORMES-2023.pdf, an empty one INFORMES-2023.pdf.
    return (digits.isEmpty() ? QString() : digits + QLatin1Char('-')) + QStringLiteral("INFORMES-")
        + QString::number(anoBase) + QStringLiteral(".pdf");
}

}  // namespace dirf
