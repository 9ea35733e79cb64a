#include "dirf/Collection.h"

#include "core/MemTable.h"
#include "core/PackedKeyMap.h"
#include "payroll/Database.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dirf {

namespace {

// A field as one number, to compare with the codes written in the rules:
// up to three UTF-16 units and their count, so "1" and "01" differ and a
// longer text matches no code. Run for every entry of the year.
class Code {
public:
    explicit Code(const QString &text)
        : m_packed(
            pack(std::u16string_view(reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size()))))
    {
    }
    template <std::size_t N>
    bool is(const char16_t (&code)[N]) const
    {
        return m_packed == pack(std::u16string_view(code, N - 1));
    }
    template <std::size_t... N>
    bool in(const char16_t (&...codes)[N]) const
    {
        return (is(codes) || ...);
    }

private:
    static constexpr std::uint64_t kNoCode = ~std::uint64_t(0);
    static constexpr std::uint64_t pack(std::u16string_view text)
    {
        if (text.size() > 3)
            return kNoCode;
        std::uint64_t packed = std::uint64_t(text.size());
        for (const auto unit : text)
            packed = (packed << 16) | unit;
        return packed;
    }
    std::uint64_t m_packed;
};

// A text of its own, for keeping a borrowed one past its owner.
QString owned(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// The pay entries of a year, and of one month when given, of the wanted
// employee codes: one pass over the pay-entry table (a year is a range of
// it), each entry offered with its code's place among the wanted. A large
// base has hundreds of thousands of entries in a year; one query per
// employee would look for each employee's among all of them again, and
// keeping them all to visit them by employee would hold them twice. Every
// value is bound.
class EntryPass {
public:
    EntryPass(const PayItemLookup &items, const QStringList &codes) : m_items(items), m_codes(codes)
    {
        for (int i = 0; i < codes.size(); ++i) {
            if (!codes[i].isEmpty())
                m_wanted.insert(codes[i], i);
        }
    }

    // visit(slot, entry, kindChanged): the entry's texts are borrowed from
    // this pass and from the codes; a text kept longer is copied with
    // owned(). kindChanged is false while the entries visited share their
    // month, payroll kind and pay item.
    template <typename Visit>
    void run(payroll::Database &db, const QString &year, const QString &month, Visit visit)
    {
        QVector<std::pair<QString, QString>> equal = {{QStringLiteral("OCORRANO"), year}};
        if (!month.isEmpty())
            equal.append({QStringLiteral("OCORRMES"), month});
        PayEntry e;
        e.ano = year;
        // Slots by the code's bytes; a code field of up to eight bytes
        // (CODFUN has six) is looked up as one number. -1 for a code
        // nobody wants.
        core::PackedKeyMap<int> slotOfShortCode;
        std::unordered_map<std::string, int> slotOfCode;
        const auto slotOf = [&](const payroll::ScannedRecord &record) {
            std::pair<int *, bool> slot;
            if (record.packs(0)) {
                const std::uint64_t packed = record.packedKey(0);
                if (packed == 0)  // an empty code equals no employee code
                    return -1;
                slot = slotOfShortCode.tryEmplace(packed, -1);
            } else {
                const std::string_view code = record.bytes(0);
                if (code.empty())
                    return -1;
                const auto [it, fresh] = slotOfCode.try_emplace(std::string(code), -1);
                slot = {&it->second, fresh};
            }
            if (slot.second)
                *slot.first = m_wanted.value(record.text(0), -1);
            return *slot.first;
        };
        db.scanRecords(QStringLiteral("Ocorrenc"), equal,
                       {QStringLiteral("CODFUN"), QStringLiteral("OCORRMES"), QStringLiteral("TIPOFOLHA"),
                        QStringLiteral("HCODIGO"), QStringLiteral("VALOR")},
                       [&](const payroll::ScannedRecord &record) {
                           // The texts of every record, each read again only
                           // when it changed: in key order, long runs of entries
                           // share their month, kind and pay item.
                           bool sameKind = true;
                           if (!record.sameAsBefore(1)) {
                               e.mes = record.text(1);
                               sameKind = false;
                           }
                           if (!record.sameAsBefore(2)) {
                               e.tipo = record.text(2);
                               sameKind = false;
                           }
                           if (!record.sameAsBefore(3)) {
                               e.hcodigo = record.text(3);
                               describe(e);
                               sameKind = false;
                           }
                           // An entry skipped below still counts as the one before.
                           m_kindChanged = m_kindChanged || !sameKind;
                           const int slot = slotOf(record);
                           if (slot < 0)
                               return;
                           const QString &codfun = m_codes[slot];
                           e.codfun = QString::fromRawData(codfun.constData(), codfun.size());
                           e.valor = amountOf(record.number(4));
                           visit(slot, std::as_const(e), std::exchange(m_kindChanged, false));
                       });
    }

private:
    // What a pay item says, looked up once per item, not per entry.
    void describe(PayEntry &e)
    {
        const auto [it, fresh] = m_described.try_emplace(e.hcodigo);
        if (fresh) {
            it->second.hcodigo = e.hcodigo;
            m_items.describe(it->second);
        }
        e.grupo = it->second.grupo;
        e.f1 = it->second.f1;
        e.f2 = it->second.f2;
    }
    // A payroll repeats its amounts (a salary month after month): each
    // stored value is turned into money once.
    core::Money amountOf(double value)
    {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (const core::Money *known = m_amounts.find(bits))
            return *known;
        const core::Money amount = core::Money::fromDouble(value);  // may refuse the value
        m_amounts.tryEmplace(bits, amount);
        return amount;
    }

    const PayItemLookup &m_items;
    const QStringList &m_codes;
    QHash<QString, int> m_wanted;
    core::PackedKeyMap<core::Money> m_amounts;
    std::map<QString, PayEntry> m_described;
    bool m_kindChanged = true;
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
    return Code(group).in(u"016", u"018", u"020");
}

}  // namespace

bool dismissedIn(const QDate &termination, int baseYear)
{
    return termination.isValid() && termination.year() <= baseYear;
}

int targetMonth(const PayEntry &e)
{
    const Code T(e.tipo);
    if (Code(e.grupo).in(u"019", u"014", u"035", u"018", u"788") || ((T.is(u"F") || T.is(u"D")) && Code(e.f1).is(u"2")))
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
    const Code G(e.grupo);
    const Code T(e.tipo);
    const Code F1(e.f1);
    const Code F2(e.f2);
    const core::Money V = e.valor;
    const bool F = T.is(u"F"), D = T.is(u"D");

    // 1. The simplified discount; the one of the 13th salary is nothing else.
    if (G.is(u"787") && F)
        row[DescontoSimplificado] += V;
    if (G.is(u"788") && D && month == 13) {
        row[DescontoSimplificado] += V;
        return;
    }
    // 2. Taxable income.
    if (!options.regimeDeCaixa) {
        if ((F && F1.is(u"1")) || ((F || D) && F1.is(u"2")) || (T.is(u"I") && F1.is(u"3"))) {
            if (F2.is(u"1"))
                row[RendTributavel] += V;
            else if (F2.is(u"0"))
                row[RendTributavel] -= V;
        }
    } else if ((G.in(u"017", u"021") && T.is(u"A")) || (G.is(u"021") && T.is(u"I")) || (G.is(u"019") && D && !dismissed)
               || (G.is(u"019") && F && dismissed)) {
        row[RendTributavel] += V;
    }
    // 3. Official social security.
    if ((G.is(u"012") && F) || (G.is(u"014") && D && !dismissed) || (G.is(u"014") && F && dismissed))
        row[PrevOficial] += V;
    // 4. Dependants.
    if ((G.in(u"034", u"036") && F) || (G.is(u"035") && D && !dismissed) || (G.is(u"035") && F && dismissed))
        row[Dependentes] += V;
    // 5. Income tax withheld.
    const bool monthlyTaxKind = options.regimeDeCaixa ? (T.is(u"A") || F) : F;
    if ((G.in(u"016", u"020") && monthlyTaxKind) || (G.is(u"018") && D && !dismissed)
        || (G.is(u"018") && F && dismissed))
        row[ImpostoRetido] += V;
    // 6. Exempt indemnities of a termination.
    if (G.in(u"009", u"010", u"046", u"047", u"048") && F && dismissed)
        row[Isentos_IndenizaOuRescisa] += V;
    // 7. Alimony.
    if (G.is(u"701"))
        row[PensaoAlimenticia] += V;
    // 8. The collective health plan.
    if (options.planoSaude && G.is(u"700")) {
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

// The selected people of the list, in list order, and the employee codes
// they are declared by, each code once.
struct Selected {
    int listRow = 0;
    int firstValueRow = 0;   // of its thirteen rows in TmpValoresExportar
    QVector<int> codeSlots;  // Codigo, then CodigoExtra1 when given
};

struct Selection {
    QVector<Selected> people;
    QStringList codes;
};

Selection selectionOf(const core::MemTable &list)
{
    Selection selection;
    QHash<QString, int> slotByCode;
    const auto slotOf = [&](const QString &code) {
        auto it = slotByCode.constFind(code);
        if (it == slotByCode.cend()) {
            it = slotByCode.insert(code, int(selection.codes.size()));
            selection.codes.append(code);
        }
        return *it;
    };
    for (int row = 0; row < list.rowCount(); ++row) {
        if (!list.valueAt(row, QStringLiteral("Enviar")).toBool())
            continue;
        Selected person;
        person.listRow = row;
        person.codeSlots.append(slotOf(list.valueAt(row, QStringLiteral("Codigo")).toString()));
        const QString extra = list.valueAt(row, QStringLiteral("CodigoExtra1")).toString();
        if (!extra.isEmpty())
            person.codeSlots.append(slotOf(extra));
        selection.people.append(person);
    }
    return selection;
}

// What the entries of one employee code add up to. Sums of money do not
// depend on their order, so a person's values are the sums of their codes'.
struct CodeTotals {
    YearValues values{};
    core::Money pse;
    int entries = 0;
    QVector<LeftOutEntry> leftOut;  // in file order; the person's name comes later
};

// The cash basis: official social security of month m from the payroll of
// the month before, and of the 13th salary from H014; every registration
// of the person, each judged by its own termination.
class CashBasis {
public:
    CashBasis(const PayItemLookup &items, const std::vector<bool> &dismissed)
        : m_h014(items.h014()), m_dismissed(dismissed), m_perCode(dismissed.size())
    {
        for (int m = 1; m <= 11; ++m)
            m_payrollMonths.append(FormataMes(m));
    }
    // An entry of the base year.
    void addOfYear(int slot, const PayEntry &e)
    {
        Totals &t = m_perCode[std::size_t(slot)];
        ++t.ofYear;
        const Code T(e.tipo);
        if (Code(e.grupo).is(u"012") && T.is(u"F")) {
            // The payroll of January is February's, ... of November December's.
            const auto month = std::find(m_payrollMonths.cbegin(), m_payrollMonths.cend(), e.mes);
            if (month != m_payrollMonths.cend())
                t.prev[std::size_t(month - m_payrollMonths.cbegin()) + 1] += e.valor;
        }
        const bool dismissed = m_dismissed[std::size_t(slot)];
        if (!m_h014.isEmpty() && e.hcodigo == m_h014 && ((!dismissed && T.is(u"D")) || (dismissed && T.is(u"F"))))
            t.prev[12] += e.valor;
    }
    // An entry of December of the year before: January's.
    void addOfDecemberBefore(int slot, const PayEntry &e)
    {
        Totals &t = m_perCode[std::size_t(slot)];
        ++t.ofDecember;
        if (Code(e.grupo).is(u"012") && Code(e.tipo).is(u"F"))
            t.prev[0] += e.valor;
    }

    void store(const QVector<Selected> &people, core::MemTable &table, CollectionProgress &progress) const
    {
        const int prevColumn = table.fieldIndex(valueFieldName(PrevOficial));
        progress.startEmployees(int(people.size()));
        for (const Selected &person : people) {
            progress.stepEmployee();
            std::array<core::Money, 13> sums{};
            int ofYear = 0, ofDecember = 0;
            for (const int slot : person.codeSlots) {
                const Totals &t = m_perCode[std::size_t(slot)];
                for (std::size_t m = 0; m < sums.size(); ++m)
                    sums[m] += t.prev[m];
                ofYear += t.ofYear;
                ofDecember += t.ofDecember;
            }
            for (int m = 12; m >= 1; --m) {
                progress.status(QStringLiteral("Lendo ocorrências de funcionários...Reg Caixa Mês ")
                                + QString::number(m));
                progress.startEntries(m == 1 ? ofDecember : ofYear);
                progress.stepEntries(m == 1 ? ofDecember : ofYear);
            }
            if (!m_h014.isEmpty()) {
                progress.startEntries(ofYear);
                progress.stepEntries(ofYear);
            }
            for (int m = 0; m < 13; ++m)
                table.setValueAt(person.firstValueRow + m, prevColumn, QVariant::fromValue(sums[std::size_t(m)]));
        }
    }

private:
    struct Totals {
        std::array<core::Money, 13> prev{};
        int ofYear = 0;
        int ofDecember = 0;
    };
    QString m_h014;
    const std::vector<bool> &m_dismissed;
    QStringList m_payrollMonths;  // "01" to "11"
    std::vector<Totals> m_perCode;
};

// What the rules do with the entries of one kind (month, payroll kind and
// pay item). GravaTmp adds an entry's value to some fields and subtracts it
// from others, so what it does with one unit, times the value, is what it
// does with the entry; and a year's entries come in long runs of one kind.
// The rules then run once per run, not once per entry.
class KindEffect {
public:
    KindEffect(const PayEntry &e, const RuleOptions &options) : m_month(targetMonth(e)), m_taxGroup(isTaxGroup(e.grupo))
    {
        if (m_month == 0)
            return;
        PayEntry unit = e;
        unit.valor = core::Money::fromUnits(1);
        for (const bool dismissed : {false, true}) {
            MonthValues row{};
            core::Money pse;
            GravaTmp(row, m_month, unit, dismissed, options, pse);
            Effect &effect = m_effects[dismissed];
            for (int f = 0; f < kValueFieldCount; ++f) {
                if (const std::int64_t times = row[ValueField(f)].units())
                    effect.fields.push_back({ValueField(f), times});
            }
            effect.pse = pse.units();
            effect.declaresTax = !row[ImpostoRetido].isZero();
        }
    }

    // One entry into its code's totals.
    void apply(CodeTotals &totals, const PayEntry &e, bool dismissed) const
    {
        ++totals.entries;
        if (m_month == 0) {
            totals.leftOut.append({owned(e.codfun), QString(), owned(e.ano), owned(e.mes), owned(e.hcodigo), e.valor,
                                   LeftOutEntry::NoMonth});
            return;
        }
        const Effect &effect = m_effects[dismissed];
        MonthValues &target = totals.values[std::size_t(m_month - 1)];
        const std::int64_t value = e.valor.units();
        for (const auto &[field, times] : effect.fields)
            target[field] += core::Money::fromUnits(times * value);
        totals.pse += core::Money::fromUnits(effect.pse * value);
        // Tax withheld that no rule declares is said, never dropped unseen.
        if (m_taxGroup && value != 0 && !effect.declaresTax)
            totals.leftOut.append({owned(e.codfun), QString(), owned(e.ano), owned(e.mes), owned(e.hcodigo), e.valor,
                                   LeftOutEntry::TaxNotDeclared});
    }

private:
    struct Effect {
        std::vector<std::pair<ValueField, std::int64_t>> fields;  // each field's multiple of the value
        std::int64_t pse = 0;
        bool declaresTax = false;
    };
    int m_month;
    bool m_taxGroup;
    std::array<Effect, 2> m_effects;  // employed, dismissed
};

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
    Selection selection = selectionOf(list);
    // Each registration is judged by its own termination.
    std::vector<bool> dismissed;
    for (const QString &code : std::as_const(selection.codes))
        dismissed.push_back(dismissedIn(ends.value(code), in.anoBase));
    std::vector<CodeTotals> totals(std::size_t(selection.codes.size()));
    std::optional<CashBasis> cash;
    if (in.options.regimeDeCaixa)
        cash.emplace(items, dismissed);
    // The cash basis takes the whole year even when the collection takes one month.
    const bool cashInSamePass = cash && in.mesFiltroTeste.isEmpty();
    const QString year = QString::number(in.anoBase);
    EntryPass pass(items, selection.codes);
    std::optional<KindEffect> effect;
    pass.run(*db, year, in.mesFiltroTeste, [&](int slot, const PayEntry &e, bool kindChanged) {
        if (kindChanged || !effect)
            effect.emplace(e, in.options);
        effect->apply(totals[std::size_t(slot)], e, dismissed[std::size_t(slot)]);
        if (cashInSamePass)
            cash->addOfYear(slot, e);
    });
    if (cash && !cashInSamePass)
        pass.run(*db, year, QString(), [&](int slot, const PayEntry &e, bool) { cash->addOfYear(slot, e); });
    if (cash) {
        pass.run(*db, QString::number(in.anoBase - 1), QStringLiteral("12"),
                 [&](int slot, const PayEntry &e, bool) { cash->addOfDecemberBefore(slot, e); });
    }

    progress.startEmployees(list.rowCount());
    auto person = selection.people.begin();
    for (int row = 0; row < list.rowCount(); ++row) {
        progress.stepEmployee();
        if (person == selection.people.end() || person->listRow != row)
            continue;  // not selected
        progress.status(QStringLiteral("Gerando referencias do funcionário..."));
        const QString codigo = list.valueAt(row, QStringLiteral("Codigo")).toString();
        const QString cpf = list.valueAt(row, QStringLiteral("Cpf")).toString();
        const QString nome = list.valueAt(row, QStringLiteral("Nome")).toString();

        progress.status(QStringLiteral("Lendo ocorrências de funcionários..."));
        YearValues values{};
        int entries = 0;
        for (const int slot : std::as_const(person->codeSlots))
            entries += totals[std::size_t(slot)].entries;
        progress.startEntries(entries);
        progress.stepEntries(entries);
        for (const int slot : std::as_const(person->codeSlots)) {
            const CodeTotals &t = totals[std::size_t(slot)];
            for (std::size_t m = 0; m < values.size(); ++m) {
                for (int f = 0; f < kValueFieldCount; ++f)
                    values[m][ValueField(f)] += t.values[m][ValueField(f)];
            }
            result.somaTotalPSE += t.pse;
            for (LeftOutEntry left : t.leftOut) {
                left.nome = nome;
                result.leftOut.append(left);
            }
        }
        person->firstValueRow = table.rowCount();
        appendEmployee(table, in.filial, cpf, codigo, values);
        ++result.employees;
        ++person;
    }

    if (cash) {
        progress.status(QStringLiteral("Obtendo ocorrências..."));
        cash->store(selection.people, table, progress);
    }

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
