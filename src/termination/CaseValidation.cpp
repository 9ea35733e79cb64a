#include "CaseValidation.h"

#include <functional>

namespace termination {

namespace {

// The findings' texts, in rule order (the operators know them as written).
const char *const kMessages[] = {
    "Não selecionou nome do arquivo... Guia 0",  // 1
    "Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses p/ Base... Guia 0",  // 2
    "Para Calculo Convencionado do 13º c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses Maiores p/ Base... Guia 0",  // 3
    "Para Calculo Convencionado das férias c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses p/ Base Guia... 0",  // 4
    "Para Calculo Convencionado das férias c/ Apuração pelos Ultimos meses, deve preencher Qtd de Meses Maiores p/ Base... Guia 0",  // 5
    "Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Meses p/ Base... Guia 0",  // 6
    "Para Calculo Convencionado do aviso prévio, deve preencher Qtd de Ultimos Meses Maiores... Guia 0",  // 7
    "Para Calculo Convencionado do aviso prévio, deve preencher Duração do Aviso prévio... Guia 0",  // 8
    "Cnpj / Cei do Empregador em branco... Guia 1",  // 9
    "Nome do Empregador em branco... Guia 1",  // 10
    "Cep do Empregador em branco... Guia 1",  // 11
    "Endereço do Empregador em branco... Guia 1",  // 12
    "Numero do Endereço do Empregador em branco... Guia 1",  // 13
    "Bairro do Empregador em branco... Guia 1",  // 14
    "Cidade do Empregador em branco... Guia 1",  // 15
    "Estado/UF do Empregador em branco... Guia 1",  // 16
    "CNAE do Empregador em branco... Guia 1",  // 17
    "Cnpj da Entidade Sindical Patronal em branco... Guia 1",  // 18
    "Codigo Sindical da Entidade Sindical Patronal em branco... Guia 1",  // 19
    "Selecione Tomador com SIM ou NÂO... Guia 1",  // 20
    "Para selecionar Tomador,  informe o numero de inscrição CNPJ / CEI do mesmo... Guia 1",  // 21
    "Numero do PIS do Trabalhador em branco... Guia 2",  // 22
    "Numero do CPF do Trabalhador em branco... Guia 2",  // 23
    "Nome do Trabalhador em branco... Guia 2",  // 24
    "Data Nascimento do Trabalhador em branco... Guia 2",  // 25
    "Nome Mae do Trabalhador em branco... Guia 2",  // 26
    "CEP do Trabalhador em branco... Guia 2",  // 27
    "Endereço do Trabalhador em branco... Guia 2",  // 28
    "Numero do Endereço do do Trabalhador em branco... Guia 2",  // 29
    "Bairro do Trabalhador em branco... Guia 2",  // 30
    "Cidade do Trabalhador em branco... Guia 2",  // 31
    "EStado/UF do Trabalhador em branco... Guia 2",  // 32
    "Numero Cart. Prof. do Trabalhador em branco... Guia 2",  // 33
    "Serie Cart. Prof. do Trabalhador em branco... Guia 2",  // 34
    "Sigla UF Cart. Prof. do Trabalhador em branco... Guia 2",  // 35
    "Codigo CBO do Trabalhador em branco... Guia 2",  // 36
    "Não selecionou Data Base da Categoria Profissional... Guia 3",  // 37
    "Formato de Data Base da Categoria Diferente de 4 digitos : deve ser mmdd (mesdia) Exemplo : 10 de oububro fica 1010, ou 01 de fevereiro fica 0201... Guia 2",  // 38
    "Formato de Data Base da Categoria Profissional (Mês)... Guia 2",  // 39
    "Formato de Data Base da Categoria Profissional (Dia em branco ou com menos de dois digitos)... Guia 2",  // 40
    "Formato de Data Base da Categoria Profissional (Dia Deve estar entre 01 e 31)... Guia 2",  // 41
    "Não selecionou Salario Liquido Mes Anterior Rescisão... Guia 3",  // 42
    "Não selecionou Quantidade Descanso Remunerado Mes Rescisão... Guia 3",  // 43
    "Não selecionou Data de Admissão do Funcionário... Guia 2",  // 44
    "Não selecionou Numero Horas Jornada Semanal do Funcionário... Guia 2",  // 45
    "Causa do afastamento precisa que informe Data do Aviso Prévio ... Guia 3",  // 46
    "Não selecionou Data de Afastamento... Guia 3",  // 47
    "Não selecionou Causa do Afastamento... Guia 3",  // 48
    "Não selecionou Tipo do Contrato de Trabalho... Guia 3",  // 49
    "Não selecionou Categoria de Trabalhador... Guia 3",  // 50
    "Não selecionou numero de dependentes... Guia 2",  // 51
    "Tipo de contrato de trabalho precisa que informe data do término de contrato por prazo determinado... Guia 3",  // 52
};
constexpr int kRuleCount = int(sizeof(kMessages) / sizeof(kMessages[0]));
static_assert(kRuleCount == 52);

class CaseView {
public:
    CaseView(const CaseInputs &inputs, const Record &employer, const DisplayTexts &shown)
        : m_inputs(inputs), m_employer(employer), m_shown(shown)
    {
    }
    QString input(const char *name) const { return m_inputs.text(QString::fromLatin1(name)); }
    bool inputEmpty(const char *name) const { return input(name).isEmpty(); }
    bool convencionado(const char *method) const { return m_inputs.itemIndex(QString::fromLatin1(method)) == 1; }
    bool lastMonths(const char *base) const { return m_inputs.itemIndex(QString::fromLatin1(base)) == 0; }
    // Absent fields count as empty: the check never fails.
    bool employerEmpty(const char *field) const
    {
        const QString name = QString::fromLatin1(field);
        return !m_employer.has(name) || m_employer.text(name).isEmpty();
    }
    QString shown(const char *name) const { return m_shown.value(QString::fromLatin1(name)); }
    bool shownEmpty(const char *name) const { return shown(name).isEmpty(); }

private:
    const CaseInputs &m_inputs;
    const Record &m_employer;
    const DisplayTexts &m_shown;
};

const QString kBlank = QString::fromLatin1(kBlankDate);

bool dataBaseMonthWrong(const QString &mmdd)
{
    static const QStringList months = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    return !months.contains(mmdd.left(2));
}

bool dataBaseDayOutOfRange(const QString &mmdd)
{
    const QString day = mmdd.mid(2, 2);
    return QString::compare(day, QLatin1String("01")) < 0 || QString::compare(day, QLatin1String("31")) > 0;
}

bool causeNeedsNotice(const QString &cause)
{
    static const QStringList codes = {"SJ1", "SJ2", "JC2", "RA1", "RA2", "FE1", "FE2"};
    return codes.contains(cause.left(3));
}

using Condition = std::function<bool(const CaseView &)>;

// Condition of each rule, in the order of kMessages.
QVector<Condition> conditions()
{
    auto dataBase = [](const CaseView &v) { return v.input("i_DTBaseCategoriaProfissional"); };
    return {
        [](const CaseView &v) { return v.inputEmpty("eArqXml"); },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisDecimoTerceiro") && v.lastMonths("i_TPDecimoTerceiro") &&
                   v.inputEmpty("i_NRDecimoTerceiroUltimosMesesQuantidade");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisDecimoTerceiro") && v.lastMonths("i_TPDecimoTerceiro") &&
                   v.inputEmpty("i_NRDecimoTerceiroUltimosMesesMaiores");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisFerias") && v.lastMonths("i_TPFerias") &&
                   v.inputEmpty("i_NRFeriasUltimosMesesQuantidade");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisFerias") && v.lastMonths("i_TPFerias") &&
                   v.inputEmpty("i_NRFeriasUltimosMesesMaiores");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio") &&
                   v.inputEmpty("i_NRAvisoPrevioUltimosMesesQuantidade");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio") &&
                   v.inputEmpty("i_NRAvisoPrevioUltimosMesesMaiores");
        },
        [](const CaseView &v) {
            return v.convencionado("i_TPCalculoMediasVariaveisAvisoPrevio") && v.inputEmpty("i_NRDuracaoAvisoPrevio");
        },
        [](const CaseView &v) { return v.employerEmpty("CGC"); },
        [](const CaseView &v) { return v.employerEmpty("NOME"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_CEP"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_ENDERE"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_NUMERO"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_BAIRRO"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_CIDADE"); },
        [](const CaseView &v) { return v.employerEmpty("FIL_ESTADO"); },
        [](const CaseView &v) { return v.employerEmpty("COD_CNAE"); },
        [](const CaseView &v) { return v.inputEmpty("eNumeroCnpjSindicatoFilial"); },
        [](const CaseView &v) { return v.inputEmpty("i_NRCodigoSindicalEspCees"); },
        [](const CaseView &v) { return v.inputEmpty("CbxTomador"); },
        [](const CaseView &v) {
            return v.input("CbxTomador") == QLatin1String("SIM") && v.shownEmpty("i_NRCnpjCeiTomadorObra");
        },
        [](const CaseView &v) { return v.shownEmpty("DbeNumeroPis"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNumeroCpf"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNomeFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeDataNascFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNomeMaeFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeCepFuncionario"); },
        [](const CaseView &v) { return v.inputEmpty("edEnderecoFuncionario"); },
        [](const CaseView &v) { return v.inputEmpty("edNumeroFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeBairroFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeCidadeFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeUfFuncionario"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNumeroCarteiraProf"); },
        [](const CaseView &v) { return v.shownEmpty("DbeSerieCartProf"); },
        [](const CaseView &v) { return v.shownEmpty("DbeSiglaUfCarteira"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNumeroCBOFunc"); },
        [dataBase](const CaseView &v) { return dataBase(v).isEmpty(); },
        // Rules 38 to 41 are independent: one bad text may give several findings.
        [dataBase](const CaseView &v) { return !dataBase(v).isEmpty() && dataBase(v).size() != 4; },
        [dataBase](const CaseView &v) { return !dataBase(v).isEmpty() && dataBaseMonthWrong(dataBase(v)); },
        [dataBase](const CaseView &v) { return !dataBase(v).isEmpty() && dataBase(v).size() < 4; },
        [dataBase](const CaseView &v) { return !dataBase(v).isEmpty() && dataBaseDayOutOfRange(dataBase(v)); },
        [](const CaseView &v) { return v.inputEmpty("eSalarioLiqMesAnteriorResc"); },
        [](const CaseView &v) { return v.inputEmpty("eQtdDescansoRemMesAfast"); },
        [](const CaseView &v) { return v.shownEmpty("DbeDataAdmissFunc"); },
        [](const CaseView &v) { return v.shownEmpty("DbeHorasSemanaisFuncionario"); },
        [](const CaseView &v) {
            return causeNeedsNotice(v.input("i_TPCausaAfastamento")) && v.input("i_DTAvisoPrevio") == kBlank;
        },
        [](const CaseView &v) {
            return v.shownEmpty("DbeDataAfastaFuncionario") || v.shown("DbeDataAfastaFuncionario") == kBlank;
        },
        [](const CaseView &v) { return v.inputEmpty("i_TPCausaAfastamento"); },
        [](const CaseView &v) { return v.inputEmpty("i_TPContratoTrabalho"); },
        [](const CaseView &v) { return v.inputEmpty("i_TPCategoriaTrabalhador"); },
        [](const CaseView &v) { return v.shownEmpty("DbeNumeroDependentesFuncionario"); },
        [](const CaseView &v) {
            const QString kind = v.input("i_TPContratoTrabalho").left(1);
            return (kind == QLatin1String("2") || kind == QLatin1String("3")) &&
                   v.input("i_DTTerminoContratoPrazoDeterminado") == kBlank;
        },
    };
}

}  // namespace

ValidationResult validateCase(const CaseInputs &inputs, const Record &employer, const DisplayTexts &shown)
{
    static const QVector<Condition> rules = conditions();
    Q_ASSERT(rules.size() == kRuleCount);

    ValidationResult result;
    result.log << QStringLiteral("Iniciando geração de arquivo para Homolognet...") << QStringLiteral("Validação básica...")
               << QStringLiteral("Selecionou Funcionario : ") + shown.value(QStringLiteral("DbeCodFuncionario")) +
                      QStringLiteral(" - ") + shown.value(QStringLiteral("DbeNomeFuncionario"));

    const CaseView view(inputs, employer, shown);
    for (int i = 0; i < kRuleCount; ++i) {
        if (rules[i](view))
            result.findings << QString::fromUtf8(kMessages[i]);
    }
    if (result.findings.isEmpty()) {
        result.gerarEnabled = true;
        return result;
    }
    result.log << QString()
               << QStringLiteral("Erros encontrados : Verifique de acordo com a guia e preencha corretamente antes de "
                                 "prossguir...")
               << result.findings;
    const bool overridden = inputs.checked(QStringLiteral("ChkNaoQueroValidarOArquivo"));
    result.gerarEnabled = overridden;
    result.errosValidacao = overridden ? 0 : 1;
    return result;
}

}  // namespace termination
