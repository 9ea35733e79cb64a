#include "dirf/Collection.h"

#include "core/MemTable.h"
#include "payroll/Database.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dirf {

namespace {

// A field against codes written in the rules: the lengths are known, so a
// comparison is a few instructions, run for every entry of the year.
template <std::size_t N>
bool is(const QString &value, const char16_t (&code)[N])
{
    return QStringView(value) == QStringView(code, qsizetype(N - 1));
}

bool in(const QString &value, std::initializer_list<QStringView> codes)
{
    for (const QStringView code : codes) {
        if (QStringView(value) == code)
            return true;
    }
    return false;
}

// A text of its own, for keeping a borrowed one past its owner.
QString owned(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The pay entries of a year, and of one month when given, read in one pass
// over the pay-entry table (a year is a range of it) and kept per employee
// code, their texts shared: a large base has hundreds of thousands of
// entries in a year, and one query per employee would look for each
// employee's among all of them again. Every value is bound.
class YearEntries {
public:
    static YearEntries read(payroll::Database &db, const QString &year, const QString &month)
    {
        YearEntries found;
        found.m_year = year;
        QVector<std::pair<QString, QString>> equal = {{QStringLiteral("OCORRANO"), year}};
        if (!month.isEmpty())
            equal.append({QStringLiteral("OCORRMES"), month});
        // Slots by the code's bytes; a code of up to eight (CODFUN has six)
        // is looked up as one number, since a text key has no zero byte.
        std::unordered_map<std::uint64_t, std::size_t> slotOfShortCode;
        std::unordered_map<std::string, std::size_t> slotOfCode;
        std::unordered_map<std::string, std::uint32_t> texts;
        // The text of each field of the record before: in key order, long
        // runs of entries share their month, kind and pay item.
        std::array<std::uint32_t, 4> before{};
        const auto shared = [&](const payroll::ScannedRecord &record, int field) {
            std::uint32_t &id = before[std::size_t(field)];
            if (record.sameAsBefore(field))
                return id;
            const auto [it, fresh] = texts.try_emplace(std::string(record.bytes(field)), 0);
            if (fresh) {
                it->second = std::uint32_t(found.m_texts.size());
                found.m_texts.push_back(record.text(field));
                found.m_described.emplace_back();
            }
            id = it->second;
            return id;
        };
        db.scanRecords(QStringLiteral("Ocorrenc"), equal,
                       {QStringLiteral("CODFUN"), QStringLiteral("OCORRMES"), QStringLiteral("TIPOFOLHA"),
                        QStringLiteral("HCODIGO"), QStringLiteral("VALOR")},
                       [&](const payroll::ScannedRecord &record) {
                           // The texts first: `shared` follows every record.
                           const Entry entry{shared(record, 1), shared(record, 2), shared(record, 3), record.number(4)};
                           const std::string_view code = record.bytes(0);
                           if (code.empty())  // equals no employee code
                               return;
                           std::pair<std::size_t *, bool> slot;
                           if (code.size() <= sizeof(std::uint64_t)) {
                               std::uint64_t packed = 0;
                               std::memcpy(&packed, code.data(), code.size());
                               const auto [it, fresh] = slotOfShortCode.try_emplace(packed, found.m_entries.size());
                               slot = {&it->second, fresh};
                           } else {
                               const auto [it, fresh] = slotOfCode.try_emplace(std::string(code),
                                                                               found.m_entries.size());
                               slot = {&it->second, fresh};
                           }
                           if (slot.second) {
                               found.m_slots.insert(record.text(0), *slot.first);
                               found.m_entries.emplace_back();
                           }
                           found.m_entries[*slot.first].push_back(entry);
                       });
        return found;
    }

    // The entries of one employee code, in file order, described by their
    // pay items. Their texts are borrowed from this and from `codfun`
    // (copying a borrowed text counts no reference, and a year has hundreds
    // of thousands of entries): an entry must not outlive either, and a
    // text kept longer is copied with owned().
    QVector<PayEntry> of(const QString &codfun, const PayItemLookup &items) const
    {
        const auto borrowed = [](const QString &owner) {
            return owner.isNull() ? QString() : QString::fromRawData(owner.constData(), owner.size());
        };
        const auto slot = m_slots.constFind(codfun);
        if (slot == m_slots.constEnd())
            return {};
        const std::vector<Entry> &stored = m_entries[*slot];
        QVector<PayEntry> entries(qsizetype(stored.size()));
        for (std::size_t i = 0; i < stored.size(); ++i) {
            PayEntry &e = entries[qsizetype(i)];
            e.ano = borrowed(m_year);
            e.codfun = borrowed(codfun);
            e.mes = borrowed(m_texts[stored[i].mes]);
            e.tipo = borrowed(m_texts[stored[i].tipo]);
            e.hcodigo = borrowed(m_texts[stored[i].hcodigo]);
            e.valor = amountOf(stored[i].valor);
            // What a pay item says is looked up once per item, not per entry.
            std::optional<PayEntry> &described = m_described[stored[i].hcodigo];
            if (!described) {
                described.emplace();
                described->hcodigo = e.hcodigo;
                items.describe(*described);
            }
            e.grupo = borrowed(described->grupo);
            e.f1 = borrowed(described->f1);
            e.f2 = borrowed(described->f2);
        }
        return entries;
    }

private:
    struct Entry {
        std::uint32_t mes, tipo, hcodigo;  // in m_texts
        double valor;
    };
    // A payroll repeats its amounts (a salary month after month): each
    // stored value is turned into money once.
    core::Money amountOf(double value) const
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (const auto it = m_amounts.find(bits); it != m_amounts.end())
            return it->second;
        const core::Money amount = core::Money::fromDouble(value);  // may refuse the value
        m_amounts.emplace(bits, amount);
        return amount;
    }
    mutable std::unordered_map<std::uint64_t, core::Money> m_amounts;
    QString m_year;
    std::vector<QString> m_texts;
    mutable std::vector<std::optional<PayEntry>> m_described;  // by pay item, in m_texts
    QHash<QString, std::size_t> m_slots;                       // by the code as text
    std::vector<std::vector<Entry>> m_entries;
};

// The termination date of every registration: a merged person's
// registrations are judged each by its own.
QHash<QString, QDate> terminations(payroll::Database &db)
{
    payroll::FieldList fields;
    QVector<payroll::Row> rows;
    db.runQuery({QStringLiteral("select CODFUN, DT_AFAST from CADFUN")}, {}, fields, rows);
    QHash<QString, QDate> dates;
    for (const payroll::Row &row : rows) {
        const QVariant v = row.value(1);
        const QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (date.isValid())
            dates.insert(textOf(row.value(0)), date);
    }
    return dates;
}

bool isTaxGroup(const QString &group)
{
    return in(group, {u"016", u"018", u"020"});
}

}  // namespace

bool dismissedIn(const QDate &termination, int baseYear)
{
    return termination.isValid() && termination.year() <= baseYear;
}

int targetMonth(const PayEntry &e)
{
    if (in(e.grupo, {u"019", u"014", u"035", u"018", u"788"})
        || ((is(e.tipo, u"F") || is(e.tipo, u"D")) && is(e.f1, u"2")))
        return 13;
    // "01" to "12" as the payroll writes them, read without conversions.
    if (e.mes.size() == 2 && e.mes[0].isDigit() && e.mes[1].isDigit() && e.mes[0].unicode() < 0x80
        && e.mes[1].unicode() < 0x80) {
        const int month = (e.mes[0].unicode() - '0') * 10 + (e.mes[1].unicode() - '0');
        return month >= 1 && month <= 12 ? month : 0;
    }
    bool ok = false;
    const int month = e.mes.trimmed().toInt(&ok);
    return ok && month >= 1 && month <= 12 ? month : 0;
}

void GravaTmp(MonthValues &row, int month, const PayEntry &e, bool dismissed, const RuleOptions &options,
              core::Money &somaTotalPSE)
{
    const QString &G = e.grupo;
    const QString &T = e.tipo;
    const QString &F1 = e.f1;
    const QString &F2 = e.f2;
    const core::Money V = e.valor;
    const bool F = is(T, u"F"), D = is(T, u"D");

    // 1. The simplified discount; the one of the 13th salary is nothing else.
    if (is(G, u"787") && F)
        row[DescontoSimplificado] += V;
    if (is(G, u"788") && D && month == 13) {
        row[DescontoSimplificado] += V;
        return;
    }
    // 2. Taxable income.
    if (!options.regimeDeCaixa) {
        if ((F && is(F1, u"1")) || ((F || D) && is(F1, u"2")) || (is(T, u"I") && is(F1, u"3"))) {
            if (is(F2, u"1"))
                row[RendTributavel] += V;
            else if (is(F2, u"0"))
                row[RendTributavel] -= V;
        }
    } else if ((in(G, {u"017", u"021"}) && is(T, u"A")) || (is(G, u"021") && is(T, u"I"))
               || (is(G, u"019") && D && !dismissed) || (is(G, u"019") && F && dismissed)) {
        row[RendTributavel] += V;
    }
    // 3. Official social security.
    if ((is(G, u"012") && F) || (is(G, u"014") && D && !dismissed) || (is(G, u"014") && F && dismissed))
        row[PrevOficial] += V;
    // 4. Dependants.
    if ((in(G, {u"034", u"036"}) && F) || (is(G, u"035") && D && !dismissed) || (is(G, u"035") && F && dismissed))
        row[Dependentes] += V;
    // 5. Income tax withheld.
    const bool monthlyTaxKind = options.regimeDeCaixa ? (is(T, u"A") || F) : F;
    if ((in(G, {u"016", u"020"}) && monthlyTaxKind) || (is(G, u"018") && D && !dismissed)
        || (is(G, u"018") && F && dismissed))
        row[ImpostoRetido] += V;
    // 6. Exempt indemnities of a termination.
    if (in(G, {u"009", u"010", u"046", u"047", u"048"}) && F && dismissed)
        row[Isentos_IndenizaOuRescisa] += V;
    // 7. Alimony.
    if (is(G, u"701"))
        row[PensaoAlimenticia] += V;
    // 8. The collective health plan.
    if (options.planoSaude && is(G, u"700")) {
        row[PSE_ValorPagoAnoTitular] += V;
        somaTotalPSE += V;
    }
}

PayItemLookup PayItemLookup::read(const QString &folder)
{
    const auto db = payroll::Database::at(folder);
    PayItemLookup lookup;
    payroll::FieldList fields;
    QVector<payroll::Row> rows;

    // The first row of id_FHist for an item: its smallest (FCODIGO, FDESCRICAO).
    db->runQuery({QStringLiteral("select FHISTORICO, FCODIGO, FDESCRICAO from FIXAOCOR")}, {}, fields, rows);
    QHash<QString, std::pair<QString, QString>> first;
    for (const payroll::Row &row : rows) {
        const QString item = textOf(row.value(0));
        const std::pair<QString, QString> key{textOf(row.value(1)), textOf(row.value(2))};
        const auto found = first.constFind(item);
        if (found == first.constEnd() || key < *found)
            first.insert(item, key);
    }
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        lookup.m_groups.insert(it.key(), it.value().first);

    db->runQuery({QStringLiteral("select HCODIGO, HFLAGIRRF, HPRODESC from HISTFP")}, {}, fields, rows);
    for (const payroll::Row &row : rows)
        lookup.m_flags.insert(textOf(row.value(0)), {textOf(row.value(1)), textOf(row.value(2))});

    db->runQuery({QStringLiteral("select FHISTORICO from FIXAOCOR where FCODIGO = ?")}, {QStringLiteral("014")}, fields,
                 rows);
    lookup.m_h014 = rows.isEmpty() ? QString() : textOf(rows.first().value(0));
    return lookup;
}

void PayItemLookup::describe(PayEntry &entry) const
{
    entry.grupo = m_groups.value(entry.hcodigo);
    const auto flags = m_flags.constFind(entry.hcodigo);
    if (flags != m_flags.constEnd()) {
        entry.f1 = flags->first;
        entry.f2 = flags->second;
    }
}

namespace {

struct Selected {
    int listRow;
    int firstValueRow;  // of its thirteen rows in TmpValoresExportar
};

// The cash basis: official social security of month m from the payroll of
// the month before, and of the 13th salary from H014; every registration
// of the person, each judged by its own termination.
void cashBasisPass(payroll::Database &db, const PayItemLookup &items, const CollectionInputs &in,
                   const YearEntries &collected, const QHash<QString, QDate> &ends, const core::MemTable &list,
                   const QVector<Selected> &selected, core::MemTable &table, CollectionProgress &progress)
{
    const int prevColumn = table.fieldIndex(valueFieldName(PrevOficial));
    progress.status(QStringLiteral("Obtendo ocorrências..."));
    for (const Selected &s : selected) {
        for (int m = 0; m < 13; ++m)
            table.setValueAt(s.firstValueRow + m, prevColumn, QVariant::fromValue(core::Money()));
    }
    const QString year = QString::number(in.anoBase);
    const QString yearBefore = QString::number(in.anoBase - 1);
    // The whole year even when the collection took one month only.
    const std::optional<YearEntries> wholeYear = in.mesFiltroTeste.isEmpty()
        ? std::nullopt
        : std::optional(YearEntries::read(db, year, QString()));
    const YearEntries &yearEntries = wholeYear ? *wholeYear : collected;
    const YearEntries decembers = YearEntries::read(db, yearBefore, QStringLiteral("12"));
    progress.startEmployees(int(selected.size()));
    for (const Selected &s : selected) {
        progress.stepEmployee();
        QStringList codes{list.valueAt(s.listRow, QStringLiteral("Codigo")).toString()};
        const QString extra = list.valueAt(s.listRow, QStringLiteral("CodigoExtra1")).toString();
        if (!extra.isEmpty())
            codes << extra;
        QVector<PayEntry> thisYear, december;
        for (const QString &code : codes) {
            thisYear += yearEntries.of(code, items);
            december += decembers.of(code, items);
        }
        YearValues sums{};
        for (int m = 12; m >= 1; --m) {
            progress.status(QStringLiteral("Lendo ocorrências de funcionários...Reg Caixa Mês ") + QString::number(m));
            const QString payrollMonth = FormataMes(m - 1);
            const QVector<PayEntry> &source = m == 1 ? december : thisYear;
            progress.startEntries(int(source.size()));
            for (const PayEntry &e : source) {
                progress.stepEntry();
                if ((m == 1 || e.mes == payrollMonth) && is(e.grupo, u"012") && is(e.tipo, u"F"))
                    sums[std::size_t(m - 1)][PrevOficial] += e.valor;
            }
        }
        if (!items.h014().isEmpty()) {
            progress.startEntries(int(thisYear.size()));
            for (const PayEntry &e : thisYear) {
                progress.stepEntry();
                const bool dismissed = dismissedIn(ends.value(e.codfun), in.anoBase);
                if (e.hcodigo == items.h014() && ((!dismissed && is(e.tipo, u"D")) || (dismissed && is(e.tipo, u"F"))))
                    sums[12][PrevOficial] += e.valor;
            }
        }
        for (int m = 0; m < 13; ++m)
            table.setValueAt(s.firstValueRow + m, prevColumn, QVariant::fromValue(sums[std::size_t(m)][PrevOficial]));
    }
}

// The collection itself; collect() is its boundary.
CollectionResult collectValues(const CollectionInputs &in, const core::MemTable &list, core::MemTable &table,
                               CollectionProgress &progress)
{
    const auto db = payroll::Database::at(in.companyFolder);
    const PayItemLookup items = PayItemLookup::read(in.companyFolder);
    const QHash<QString, QDate> ends = terminations(*db);

    progress.status(QStringLiteral("Criando tabela Dirf para receber dados..."));
    table.close();
    table.open();
    CollectionResult result;

    progress.status(QStringLiteral("Obtendo ocorrências..."));
    const QString year = QString::number(in.anoBase);
    const YearEntries yearEntries = YearEntries::read(*db, year, in.mesFiltroTeste);
    progress.startEmployees(list.rowCount());
    QVector<Selected> selected;
    for (int row = 0; row < list.rowCount(); ++row) {
        progress.stepEmployee();
        if (!list.valueAt(row, QStringLiteral("Enviar")).toBool())
            continue;
        progress.status(QStringLiteral("Gerando referencias do funcionário..."));
        const QString codigo = list.valueAt(row, QStringLiteral("Codigo")).toString();
        const QString extra = list.valueAt(row, QStringLiteral("CodigoExtra1")).toString();
        const QString cpf = list.valueAt(row, QStringLiteral("Cpf")).toString();
        const QString nome = list.valueAt(row, QStringLiteral("Nome")).toString();

        progress.status(QStringLiteral("Lendo ocorrências de funcionários..."));
        QVector<PayEntry> entries = yearEntries.of(codigo, items);
        if (!extra.isEmpty())
            entries += yearEntries.of(extra, items);

        YearValues values{};
        progress.startEntries(int(entries.size()));
        // An employee's entries come by code, all of one code together.
        const QString *dismissedCode = nullptr;
        bool dismissed = false;
        for (const PayEntry &e : entries) {
            progress.stepEntry();
            if (!dismissedCode || *dismissedCode != e.codfun) {
                dismissedCode = &e.codfun;
                dismissed = dismissedIn(ends.value(e.codfun), in.anoBase);
            }
            const int month = targetMonth(e);
            if (month == 0) {
                result.leftOut.append({owned(e.codfun), nome, owned(e.ano), owned(e.mes), owned(e.hcodigo), e.valor,
                                       LeftOutEntry::NoMonth});
                continue;
            }
            MonthValues &target = values[std::size_t(month - 1)];
            const core::Money taxBefore = target[ImpostoRetido];
            GravaTmp(target, month, e, dismissed, in.options, result.somaTotalPSE);
            // Tax withheld that no rule declares is said, never dropped unseen.
            if (isTaxGroup(e.grupo) && !e.valor.isZero() && target[ImpostoRetido] == taxBefore)
                result.leftOut.append({owned(e.codfun), nome, owned(e.ano), owned(e.mes), owned(e.hcodigo), e.valor,
                                       LeftOutEntry::TaxNotDeclared});
        }
        selected.append({row, table.rowCount()});
        appendEmployee(table, in.filial, cpf, codigo, values);
        ++result.employees;
    }

    if (in.options.regimeDeCaixa)
        cashBasisPass(*db, items, in, yearEntries, ends, list, selected, table, progress);

    progress.finish();
    progress.status(QStringLiteral("Confira os valores clicando duas vezes sobre o funcionário, e em seguida, clique "
                                   "em GERAR ARQUIVO para concluir!"));
    return result;
}

}  // namespace

core::Outcome<CollectionResult> collect(const CollectionInputs &in, const core::MemTable &list, core::MemTable &table,
                                        CollectionProgress &progress)
{
    return core::guarded([&] { return collectValues(in, list, table, progress); });
}

QString collectedMessage()
{
    return QStringLiteral("Ok, agora clique duas vezes sobre o funcionário para conferir os valores!\n\n"
                          "Para gerar o arquivo, clique no botão GERAR ARQUIVO...");
}

QString leftOutMessage(const QVector<LeftOutEntry> &leftOut)
{
    const std::pair<LeftOutEntry::Reason, const char *> sections[] = {
        {LeftOutEntry::NoMonth,
         "Os lançamentos abaixo têm mês fora de 01 a 12 e não entraram na DIRF; corrija-os na "
         "folha ou confira os valores do funcionário:\n"},
        {LeftOutEntry::TaxNotDeclared,
         "Os lançamentos de imposto retido abaixo não se enquadram em nenhuma regra da "
         "DIRF (tipo de folha e afastamento) e não entraram no imposto retido; confira "
         "os valores do funcionário:\n"},
    };
    QString text;
    for (const auto &[reason, heading] : sections) {
        QString part;
        for (const LeftOutEntry &e : leftOut) {
            if (e.reason != reason)
                continue;
            part += QStringLiteral("\nFuncionário %1 %2, ano %3, mês \"%4\", rubrica %5, valor %6")
                        .arg(e.codfun, e.nome, e.ano, e.mes, e.hcodigo, e.valor.formatGrouped2());
        }
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QString::fromUtf8(heading) + part;
    }
    return text;
}

}  // namespace dirf
