#include "dirf/LayoutRules.h"

#include "core/TaxIds.h"

#include <QHash>
#include <QRegularExpression>

namespace dirf::layout {

namespace {

// Monthly records: January to December, then the 13th salary.
QVector<FieldRule> months()
{
    static const char *const names[] = {"janeiro",  "fevereiro", "março",      "abril",    "maio",
                                        "junho",    "julho",     "agosto",     "setembro", "outubro",
                                        "novembro", "dezembro",  "13º salário"};
    QVector<FieldRule> fields;
    for (const char *name : names)
        fields.append({name, Kind::Amount, false});
    return fields;
}

const QVector<RecordRule> &rules()
{
    static const QVector<RecordRule> all = [] {
        const QVector<FieldRule> m = months();
        QVector<RecordRule> r = {
            {"Dirf",
             Place::Header,
             kFirstRank,
             {{"ano de referência", Kind::Year, true},
              {"ano-calendário", Kind::Year, true},
              {"indicador de retificadora", Kind::Flag, true},
              {"número do recibo", Kind::Receipt, false},
              {"identificador de estrutura do leiaute", Kind::Structure, true}}},
            {"RESPO",
             Place::Responsible,
             kFirstRank,
             {{"CPF", Kind::Cpf, true},
              {"nome", Kind::Text, true, 60},
              {"DDD", Kind::Ddd, true},
              {"telefone", Kind::Phone, true},
              {"ramal", Kind::Extension, false},
              {"fax", Kind::Phone, false},
              {"correio eletrônico", Kind::Text, false, 50}}},
            {"DECPJ",
             Place::Declarant,
             kFirstRank,
             {{"CNPJ", Kind::Cnpj, true},
              {"nome empresarial", Kind::Text, true, 150},
              {"natureza do declarante", Kind::Nature, true},
              {"CPF do responsável perante o CNPJ", Kind::Cpf, true},
              {"indicador de sócio ostensivo de SCP", Kind::Flag, true},
              {"indicador de depositário de crédito judicial", Kind::Flag, true},
              {"indicador de administradora de fundo ou clube", Kind::Flag, true},
              {"indicador de rendimentos pagos no exterior", Kind::Flag, true},
              {"indicador de plano privado de assistência à saúde", Kind::Flag, true},
              {"indicador de pagamentos dos Jogos de 2016", Kind::Flag, true},
              {"décimo segundo indicador", Kind::Flag, true},
              {"indicador de situação especial", Kind::Flag, true},
              {"data do evento", Kind::Date, false}}},
            {"IDREC", Place::Code, kFirstRank, {{"código da receita", Kind::Code4, true}}},
            {"BPFDEC",
             Place::Beneficiary,
             kFirstRank,
             {{"CPF", Kind::Cpf, true},
              {"nome", Kind::Text, true, 60},
              {"data do laudo de moléstia grave", Kind::Date, false},
              {"indicador de pensão alimentícia", Kind::Flag, true},
              {"indicador de previdência complementar", Kind::Flag, true}}},
            {"BPJDEC",
             Place::Beneficiary,
             kFirstRank,
             {{"CNPJ", Kind::Cnpj, true}, {"nome empresarial", Kind::Text, true, 150}}},
            {"RTRT", Place::Value, 1, m},
            {"RTPO", Place::Value, 2, m},
            {"INFPC", Place::Value, 3, {{"CNPJ", Kind::Cnpj, true}, {"nome empresarial", Kind::Text, true, 150}}},
            {"RTPP", Place::Value, 3, m},
            {"RTDP", Place::Value, 4, m},
            {"INFPA",
             Place::Value,
             5,
             {{"CPF", Kind::Cpf, true},
              {"data de nascimento", Kind::Date, true},
              {"nome", Kind::Text, true, 60},
              {"relação de dependência", Kind::Relation, true}}},
            {"RTPA", Place::Value, 5, m},
            {"RTDS", Place::Value, 6, m, 2024},
            {"RTIRF", Place::Value, 7, m},
            {"RIDAC", Place::Value, 8, m},
            {"RIIRP", Place::Value, 8, m},
            {"RIAP", Place::Value, 8, m},
            {"RIMOG", Place::Value, 8, m},
            {"RIP65", Place::Value, 8, m},
            {"RIVC", Place::Value, 8, m},
            {"RIBMR", Place::Value, 8, m},
            {"RIO", Place::Value, 9, {{"valor anual", Kind::Amount, true}, {"descrição", Kind::Text, true, 60}}},
            {"PSE", Place::PseHead, kFirstRank, {}},
            {"OPSE",
             Place::PseOperator,
             kFirstRank,
             {{"CNPJ da operadora", Kind::Cnpj, true},
              {"nome empresarial da operadora", Kind::Text, true, 150},
              {"registro ANS", Kind::Ans, true}}},
            {"TPSE",
             Place::PseHolder,
             kFirstRank,
             {{"CPF", Kind::Cpf, true}, {"nome", Kind::Text, true, 60}, {"valor pago no ano", Kind::Amount, true}}},
            {"DTPSE",
             Place::PseDependant,
             kFirstRank,
             {{"CPF", Kind::Cpf, false},
              {"data de nascimento", Kind::Date, true},
              {"nome", Kind::Text, true, 60},
              {"relação de dependência", Kind::Relation, true},
              {"valor pago no ano", Kind::Amount, true}}},
            {"FIMDirf", Place::End, kFirstRank, {}},
        };
        return r;
    }();
    return all;
}

}  // namespace

const RecordRule *ruleFor(const QString &id)
{
    static const QHash<QString, const RecordRule *> byId = [] {
        QHash<QString, const RecordRule *> h;
        for (const RecordRule &r : rules())
            h.insert(QString::fromLatin1(r.id), &r);
        return h;
    }();
    return byId.value(id, nullptr);
}

// The structure identifiers published for each reference year.
QString knownStructure(int referenceYear)
{
    switch (referenceYear) {
    case 2023: return QStringLiteral("ARNZRXP");
    case 2024: return QStringLiteral("B3VH8RQ");
    case 2025: return QStringLiteral("R6GP3ZA");
    default: return QString();
    }
}

QDate compactDate(const QString &text)
{
    return core::isDigits(text, 8, 8) ? QDate::fromString(text, QStringLiteral("yyyyMMdd")) : QDate();
}

// What is wrong with a filled field; empty when it is right.
QString fieldProblem(const FieldRule &rule, const QString &v)
{
    const auto quoted = [&v](const char *what) { return QStringLiteral("\"%1\" %2").arg(v, QString::fromUtf8(what)); };
    switch (rule.kind) {
    case Kind::Text:
        if (rule.maxLength > 0 && v.size() > rule.maxLength)
            return QStringLiteral("tem %1 caracteres; o máximo é %2").arg(v.size()).arg(rule.maxLength);
        return QString();
    case Kind::Year: return core::isDigits(v, 4, 4) ? QString() : quoted("não é um ano de quatro dígitos");
    case Kind::Flag: return v == u"S" || v == u"N" ? QString() : quoted("deve ser S ou N");
    case Kind::Cpf:
        return core::isValidCpf(v) ? QString() : quoted("não é um CPF válido (11 dígitos e dígitos verificadores)");
    case Kind::Cnpj:
        return core::isValidCnpj(v) ? QString() : quoted("não é um CNPJ válido (14 dígitos e dígitos verificadores)");
    case Kind::Date: return compactDate(v).isValid() ? QString() : quoted("não é uma data AAAAMMDD");
    case Kind::Amount:
        if (!core::isDigits(v, 1, 15))
            return quoted("não é um valor em centavos só com dígitos, sem separadores");
        if (v.count(u'0') == v.size())
            return quoted("é zero: um valor zero fica em branco");
        // A leading zero only in the three-digit form of less than one real.
        if (v.startsWith(u'0') && v.size() != 3)
            return quoted("tem zeros à esquerda");
        return QString();
    case Kind::Code4: return core::isDigits(v, 4, 4) ? QString() : quoted("não é um código de quatro dígitos");
    case Kind::Extension: return core::isDigits(v, 1, 6) ? QString() : quoted("não é um ramal de até seis dígitos");
    case Kind::Ddd:
        return core::isDigits(v, 2, 2) && !v.startsWith(u'0') ? QString() : quoted("não é um DDD de dois dígitos");
    case Kind::Phone: return core::isDigits(v, 8, 9) ? QString() : quoted("não é um telefone de 8 ou 9 dígitos");
    case Kind::Nature:
        return v.size() == 1 && QStringLiteral("012348").contains(v) ? QString()
                                                                     : quoted("não é natureza 0, 1, 2, 3, 4 ou 8");
    case Kind::Structure: {
        static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{7}$"));
        return form.match(v).hasMatch() ? QString() : quoted("não tem sete letras maiúsculas ou dígitos");
    }
    case Kind::Receipt: return core::isDigits(v, 12, 12) ? QString() : quoted("não é um recibo de 12 dígitos");
    case Kind::Ans: return core::isDigits(v, 6, 6) ? QString() : quoted("não é um registro ANS de seis dígitos");
    case Kind::Relation: {
        static const QStringList codes = {QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("06"),
                                          QStringLiteral("08"), QStringLiteral("10")};
        return codes.contains(v) ? QString() : quoted("não é relação 03, 04, 06, 08 ou 10");
    }
    }
    return QString();
}

bool mayFollow(Place previous, Place current)
{
    using P = Place;
    const auto oneOf = [previous](std::initializer_list<Place> places) {
        return std::find(places.begin(), places.end(), previous) != places.end();
    };
    switch (current) {
    case P::Header: return previous == P::None;
    case P::Responsible: return previous == P::Header;
    case P::Declarant: return previous == P::Responsible;
    case P::Code: return oneOf({P::Declarant, P::Code, P::Beneficiary, P::Value});
    case P::Beneficiary: return oneOf({P::Code, P::Beneficiary, P::Value});
    case P::Value: return oneOf({P::Beneficiary, P::Value});
    case P::PseHead: return oneOf({P::Declarant, P::Code, P::Beneficiary, P::Value});
    case P::PseOperator: return oneOf({P::PseHead, P::PseOperator, P::PseHolder, P::PseDependant});
    case P::PseHolder: return oneOf({P::PseOperator, P::PseHolder, P::PseDependant});
    case P::PseDependant: return oneOf({P::PseHolder, P::PseDependant});
    case P::End:
        return previous != P::None && previous != P::Header && previous != P::Responsible && previous != P::End;
    case P::None: return false;
    }
    return false;
}

QString whatMayPrecede(Place place)
{
    switch (place) {
    case Place::Header: return QStringLiteral("é o primeiro registro do arquivo");
    case Place::Responsible: return QStringLiteral("vem logo depois do registro Dirf");
    case Place::Declarant: return QStringLiteral("vem logo depois do RESPO");
    case Place::Code: return QStringLiteral("vem depois do declarante ou dos beneficiários de outro código");
    case Place::Beneficiary: return QStringLiteral("precisa de um IDREC antes");
    case Place::Value: return QStringLiteral("precisa de um BPFDEC ou BPJDEC antes");
    case Place::PseHead: return QStringLiteral("vem depois dos beneficiários, uma só vez");
    case Place::PseOperator: return QStringLiteral("precisa do PSE antes");
    case Place::PseHolder: return QStringLiteral("precisa de um OPSE antes");
    case Place::PseDependant: return QStringLiteral("precisa de um TPSE antes");
    case Place::End: return QStringLiteral("é o último registro, depois do declarante");
    case Place::None: break;
    }
    return QString();
}

}  // namespace dirf::layout
