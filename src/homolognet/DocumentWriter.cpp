/*
 * Writes one case as an XML document in a single pass from the root element to its closing tag.
 * FrameWriter takes values from the page inputs, the read-only texts and the branch row, puts them
 * into file form with the forms helpers and hands them to a LineWriter. Inside the open contract
 * it gives way to ContractSections, which shares the same writer, case and progress. Elements come
 * out in the order of the calls, so moving a call moves its element in the file. Errors are not
 * caught here and end the generation at the value that caused them.
 */
#include "homolognet/DocumentWriter.h"

#include "homolognet/ContractSections.h"
#include "homolognet/LineWriter.h"
#include "homolognet/Progress.h"
#include "homolognet/ValueForms.h"

#include "core/DateText.h"
#include "termination/CaseInputs.h"
#include "termination/Record.h"

#include <QStringList>

#include <stdexcept>

namespace homolognet {

namespace {

// Causes of termination that come with a notice date.
bool causeHasNotice(const QString &cause)
{
    // Built once, on the first call. The match is exact and case-sensitive, so the argument must
    // already be the bare code, and an empty cause gives false.
    static const QStringList causes = {"SJ1", "SJ2", "JC2", "RA1", "RA2", "FE1", "FE2"};
    return causes.contains(cause);
}

// Employer, employee and contract: the document up to the contract's own
// fields, and its closing.
class FrameWriter {
public:
    // Only references are kept, so the writer, the case and the progress must outlive this object.
    // The case is not const because ContractSections moves the cursors of its tables.
    FrameWriter(LineWriter &out, HomolognetCase &c, Progress &progress)
        : m_out(out), m_case(c), m_in(c.inputs), m_progress(progress)
    {
    }

    // Tags are opened and closed in different methods: writeEmployee() leaves Empregado, Contratos
    // and Contrato open, writeContract() adds fields to the open contract, and the closing lines
    // stand here after the sections. Reordering these calls or returning early between them would
    // leave the document badly nested.
    void write()
    {
        m_out.line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"));
        m_out.line(0,
                   QStringLiteral("<Empregador xmlns=\"%1\" xmlns:xsi=\"%2\">")
                       .arg(QLatin1String(kHomolognetNamespace), QLatin1String(kSchemaInstanceNamespace)));
        // The main bar must add up: three steps from this method, three inside writeInitialData(),
        // one after the contract fields and three in writeSections() make ten, and the caller's
        // first one makes kMainSteps, 11. A step added or removed here has to be matched in that
        // constant.
        step(QStringLiteral("Iniciando Geração...<Dados Iniciais>"));
        writeInitialData();
        step(QStringLiteral("Gerando dados de identificação do empregador"));
        writeEmployer();
        step(QStringLiteral("Gerando dados de idetificação do empregado"));
        writeEmployee();
        writeContract();
        m_progress.stepMain();

        ContractSections sections(m_out, m_case, m_progress);
        // One object serves both calls, and the order matters: the codes written after the
        // employee are the ones the sections have used, so writeCodes() has to come second.
        sections.writeSections();
        m_out.line(8, QStringLiteral("</Contrato>"));
        m_out.line(4, QStringLiteral("</Contratos>"));
        m_out.line(4, QStringLiteral("</Empregado>"));
        sections.writeCodes();
        m_out.line(0, QStringLiteral("</Empregador>"));
    }

private:
    void step(const QString &status)
    {
        m_progress.status(status);
        m_progress.stepMain();
    }

    QString text(const QString &control) const { return m_in.text(control); }
    bool checked(const QString &control) const { return m_in.checked(control); }
    // Index 0 alone counts as the first choice. Every other index gives false, which the callers
    // write as the second choice, "2".
    bool firstItem(const QString &radioGroup) const { return m_in.itemIndex(radioGroup) == 0; }
    QString decimalOf(const QString &control) const { return forms::decimalOfEdit(text(control), control); }
    QString dateOf(const QString &control) const { return forms::date(text(control), control); }
    // A read-only field of the page; every one of them is in the texts.
    QString shown(const QString &control) const
    {
        // A name missing from the map is a programming mistake, not bad input, so it throws
        // instead of writing an empty element. A text that is present but empty is returned as it
        // is. generateFile() turns the exception into a refusal and cancels the output.
        const auto it = m_case.shown.constFind(control);
        if (it == m_case.shown.constEnd())
            throw std::logic_error("Campo sem texto: " + control.toStdString());
        return *it;
    }
    QString shownDate(const QString &control) const { return forms::date(shown(control), control); }

    void writeInitialData()
    {
        m_out.line(4, QStringLiteral("<DadosIniciais>"));
        // The weekly answer is written only when the first box is checked. Otherwise the block
        // holds a single "2" and the state of the second box is ignored.
        if (checked(QStringLiteral("i_TPJornadaCumpridaIntegralmente"))) {
            m_out.value(8, QStringLiteral("TPJornadaCumpridaIntegralmente"), QStringLiteral("1"));
            m_out.value(8, QStringLiteral("TPJornadaSemana"),
                        forms::flag(checked(QStringLiteral("i_TPJornadaSemana"))));
        } else {
            m_out.value(8, QStringLiteral("TPJornadaCumpridaIntegralmente"), QStringLiteral("2"));
        }
        m_out.line(8, QStringLiteral("<FormaCalculo>"));

        step(QStringLiteral("Gerando dados do 13º salário"));
        writeAveraging(QStringLiteral("DecimoTerceiro"), QStringLiteral("TPDecimoTerceiro"));
        step(QStringLiteral("Gerando dados de férias"));
        writeAveraging(QStringLiteral("Ferias"), QStringLiteral("TPFerias"));
        step(QStringLiteral("Gerando dados do aviso prévio"));
        // The empty element name is the signal that makes writeAveraging() skip the base choice.
        writeAveraging(QStringLiteral("AvisoPrevio"), QString());

        m_out.line(8, QStringLiteral("</FormaCalculo>"));
        m_out.line(5, QStringLiteral("</DadosIniciais>"));
    }

    // One averaging block: the method line (with its trailing blank) and,
    // for a convencionado method, the base and the month counts. The notice
    // block has no base choice: its counts always follow.
    void writeAveraging(const QString &subject, const QString &baseElement)
    {
        // The element name doubles as the control name once "i_" is put in front: the subject
        // Ferias gives TPCalculoMediasVariaveisFerias, read from i_TPCalculoMediasVariaveisFerias.
        // The base and count names below follow the same pattern, so a control cannot be renamed
        // apart from its element.
        const QString methodElement = QStringLiteral("TPCalculoMediasVariaveis") + subject;
        const bool clt = firstItem(QStringLiteral("i_") + methodElement);
        // Written with line() because value() has no way to add the blank after the closing tag.
        // Nothing needs escaping, since the content is a fixed digit.
        m_out.line(8,
                   QStringLiteral("<%1>%2</%1> ").arg(methodElement, clt ? QStringLiteral("1") : QStringLiteral("2")));
        if (clt)
            return;
        if (!baseElement.isEmpty()) {
            // For vacations, method "1" gives one line, method "2" with base "2" gives two, and
            // method "2" with base "1" gives four, the two counts included. The notice block with
            // method "2" gives three.
            const bool lastMonths = firstItem(QStringLiteral("i_") + baseElement);
            m_out.value(8, baseElement, lastMonths ? QStringLiteral("1") : QStringLiteral("2"));
            if (!lastMonths)
                return;
        }
        const QString quantity = QStringLiteral("NR") + subject + QStringLiteral("UltimosMesesQuantidade");
        const QString largest = QStringLiteral("NR") + subject + QStringLiteral("UltimosMesesMaiores");
        // The counts go out as typed, with no number check at this point.
        m_out.value(8, quantity, text(QStringLiteral("i_") + quantity));
        m_out.value(8, largest, text(QStringLiteral("i_") + largest));
    }

    void writeEmployer()
    {
        const termination::Record &branch = m_case.employer;
        const QString cgc = branch.text(QStringLiteral("CGC"));
        // The registration type sets the width of the number: 14 for CNPJ, 12 for CEI. Type and
        // width must change together.
        if (firstItem(QStringLiteral("i_TPInscricao"))) {
            m_out.value(4, QStringLiteral("TPInscricao"), QStringLiteral("1"));
            m_out.value(4, QStringLiteral("NRCnpjCei"), forms::padded(cgc, 14));
        } else {
            m_out.value(4, QStringLiteral("TPInscricao"), QStringLiteral("2"));
            m_out.value(4, QStringLiteral("NRCnpjCei"), forms::padded(cgc, 12));
        }
        m_out.value(4, QStringLiteral("NORazaoSocial"), branch.text(QStringLiteral("NOME")));
        m_out.value(4, QStringLiteral("NRCnpjEspCees"), forms::padded(cgc, 14));
        m_out.value(4, QStringLiteral("NRCodigoSindicalEspCees"), text(QStringLiteral("i_NRCodigoSindicalEspCees")));
        // Only the exact text "SIM" brings in these two elements. With any other text both are
        // left out, and the read-only number is not looked up.
        if (text(QStringLiteral("CbxTomador")) == QLatin1String("SIM")) {
            m_out.value(4, QStringLiteral("TPInscricaoTomadorObra"),
                        firstItem(QStringLiteral("i_TPInscricaoTomadorObra")) ? QStringLiteral("1")
                                                                              : QStringLiteral("2"));
            m_out.value(4, QStringLiteral("NRCnpjCeiTomadorObra"), shown(QStringLiteral("i_NRCnpjCeiTomadorObra")));
        }
        m_out.value(4, QStringLiteral("Cnae"), branch.text(QStringLiteral("COD_CNAE")));
        writeAddress(branch.text(QStringLiteral("FIL_CEP")), branch.text(QStringLiteral("FIL_ENDERE")),
                     branch.text(QStringLiteral("FIL_NUMERO")), branch.text(QStringLiteral("FIL_BAIRRO")),
                     branch.text(QStringLiteral("FIL_CIDADE")), branch.text(QStringLiteral("FIL_ESTADO")));
    }

    // Shared by employer and employee, with the same indentation for both. Only the postal code is
    // reformatted; the other parts are written as passed.
    void writeAddress(const QString &cep, const QString &street, const QString &number, const QString &district,
                      const QString &city, const QString &state)
    {
        m_out.line(4, QStringLiteral("<Endereco>"));
        m_out.value(8, QStringLiteral("NRCep"), forms::postal(cep));
        m_out.value(8, QStringLiteral("EDLogradouro"), street);
        m_out.value(8, QStringLiteral("NREndereco"), number);
        m_out.value(8, QStringLiteral("NOBairro"), district);
        m_out.value(8, QStringLiteral("NOMunicipio"), city);
        m_out.value(8, QStringLiteral("SGUF"), state);
        m_out.line(4, QStringLiteral("</Endereco>"));
    }

    void writeEmployee()
    {
        m_out.line(4, QStringLiteral("<Empregado>"));
        m_out.value(8, QStringLiteral("NRPisPasep"), shown(QStringLiteral("DbeNumeroPis")));
        m_out.value(8, QStringLiteral("NRCpf"), shown(QStringLiteral("DbeNumeroCpf")));
        m_out.value(8, QStringLiteral("NOEmpregado"), shown(QStringLiteral("DbeNomeFuncionario")));
        m_out.value(8, QStringLiteral("DTNascimento"), shownDate(QStringLiteral("DbeDataNascFuncionario")));
        m_out.value(8, QStringLiteral("NOMae"), shown(QStringLiteral("DbeNomeMaeFuncionario")));
        // The address has two sources: street and number come from the editable inputs, the rest
        // from the read-only texts.
        writeAddress(shown(QStringLiteral("DbeCepFuncionario")), text(QStringLiteral("edEnderecoFuncionario")),
                     text(QStringLiteral("edNumeroFuncionario")), shown(QStringLiteral("DbeBairroFuncionario")),
                     shown(QStringLiteral("DbeCidadeFuncionario")), shown(QStringLiteral("DbeUfFuncionario")));
        m_out.value(4, QStringLiteral("NRCtps"), shown(QStringLiteral("DbeNumeroCarteiraProf")));
        m_out.value(4, QStringLiteral("NRSerieCTPS"), shown(QStringLiteral("DbeSerieCartProf")));
        m_out.value(4, QStringLiteral("SGUfCtps"), shown(QStringLiteral("DbeSiglaUfCarteira")));
        m_out.line(4, QStringLiteral("<Contratos>"));
        m_out.line(8, QStringLiteral("<Contrato>"));
    }

    void writeContract()
    {
        // Both codes are extracted once, because the conditions below must test the same values
        // that are written to the file.
        const QString cause = forms::code(text(QStringLiteral("i_TPCausaAfastamento")), 3);
        const QString kind = forms::code(text(QStringLiteral("i_TPContratoTrabalho")), 1);

        m_out.value(12, QStringLiteral("NRCbo"), shown(QStringLiteral("DbeNumeroCBOFunc")));
        m_out.value(12, QStringLiteral("NRCnpjEslCees"), text(QStringLiteral("eNumeroCnpjSindicatoFilial")));
        m_out.value(12, QStringLiteral("NRCodicoSindicalEslCees"), text(QStringLiteral("i_NRCodigoSindicalEspCees")));
        m_out.value(12, QStringLiteral("DTBaseCategoriaProfissional"),
                    text(QStringLiteral("i_DTBaseCategoriaProfissional")));
        m_out.value(12, QStringLiteral("DTAdmissao"), shownDate(QStringLiteral("DbeDataAdmissFunc")));
        m_out.value(12, QStringLiteral("NRTrabalhoSemanal"), shown(QStringLiteral("DbeHorasSemanaisFuncionario")));
        // The date is read only for these causes, so unreadable text left in the field does not
        // stop the generation for another cause.
        if (causeHasNotice(cause))
            m_out.value(12, QStringLiteral("DTAvisoPrevio"), dateOf(QStringLiteral("i_DTAvisoPrevio")));
        m_out.value(12, QStringLiteral("DTAfastamento"), shownDate(QStringLiteral("DbeDataAfastaFuncionario")));
        m_out.value(12, QStringLiteral("TPCausaAfastamento"), cause);
        m_out.value(12, QStringLiteral("TPContratoTrabalho"), kind);
        // Both conditions are needed: kind "2" with cause RA2 writes the two flags, while kind "2"
        // with SJ1, or kind "3" with SJ2, writes neither.
        if (kind == QLatin1String("2") && (cause == QLatin1String("SJ2") || cause == QLatin1String("RA2"))) {
            m_out.value(12, QStringLiteral("TPComprovacaoEmpregoDuranteAvisoPrevio"),
                        forms::flag(checked(QStringLiteral("i_TPComprovacaoEmpregoDuranteAvisoPrevio"))));
            m_out.value(12, QStringLiteral("TPEmpregadoDispensadoAvisoPrevio"),
                        forms::flag(checked(QStringLiteral("i_TPEmpregadoDispensadoAvisoPrevio"))));
        }
        m_out.value(12, QStringLiteral("PCPensaoAlimenticiaTRCT"),
                    decimalOf(QStringLiteral("i_PCPensaoAlimenticiaTRCT")));
        // This indent is twelve blanks followed by two tabs.
        m_out.value({12, 2}, QStringLiteral("PCPensaoAlimenticiaFGTS"),
                    decimalOf(QStringLiteral("i_PCPensaoAlimenticiaFGTS")));
        m_out.value(12, QStringLiteral("TPCategoriaTrabalhador"),
                    forms::code(text(QStringLiteral("i_TPCategoriaTrabalhador")), 2));
        const QString dependants = shown(QStringLiteral("DbeNumeroDependentesFuncionario"));
        m_out.value(12, QStringLiteral("NRDependentesIR"), dependants);
        m_out.value(12, QStringLiteral("NRDependentesSalarioFamilia"), dependants);
        // Kind "2" or "3" requires a readable end date; for other kinds the field is not read at
        // all.
        if (kind == QLatin1String("2") || kind == QLatin1String("3"))
            m_out.value(12, QStringLiteral("DTTerminoContratoPrazoDeterminado"),
                        dateOf(QStringLiteral("i_DTTerminoContratoPrazoDeterminado")));
        m_out.value(12, QStringLiteral("TPContratoTempoParcial"),
                    forms::flag(checked(QStringLiteral("i_TPContratoTempoParcial"))));
        // Rural workers are "2": the reverse of the other check boxes.
        m_out.value(12, QStringLiteral("TPTrabalhador"),
                    checked(QStringLiteral("i_TPTrabalhador")) ? QStringLiteral("2") : QStringLiteral("1"));
        // The settlement date is optional: a blank one drops the element, while one that is filled
        // in but unreadable still stops the generation.
        if (!core::isBlankDate(text(QStringLiteral("i_DTQuitacaoRescisao"))))
            m_out.value({12, 2}, QStringLiteral("DTQuitacaoRescisao"), dateOf(QStringLiteral("i_DTQuitacaoRescisao")));
    }

    LineWriter &m_out;
    HomolognetCase &m_case;
    // Alias of m_case.inputs, not a copy.
    const termination::CaseInputs &m_in;
    Progress &m_progress;
};

}  // namespace

// The device stays the caller's: it is neither opened, closed nor committed here, so
// generateFile() can still cancel the output when an exception passes through.
void writeDocument(QIODevice &device, HomolognetCase &homolognetCase, Progress &progress)
{
    LineWriter out(device);
    FrameWriter(out, homolognetCase, progress).write();
}

}  // namespace homolognet
