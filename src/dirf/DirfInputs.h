#pragma once

#include "core/DateText.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dirf {

inline constexpr char kReciboPlaceholder[] = "Informe o recibo a retificar...";
inline constexpr char kTetoPadrao[] = "22487,25";

// The declaration's inputs under the names of the window's controls; the
// window fills them from its controls, the CLI from its options.
struct DeclarationInputs {
    QString eAnoBase = QStringLiteral("2023");
    QString eAnoReferencia = QStringLiteral("2024");
    QString eIdentificadorEstrutura = QStringLiteral("B3VH8RQ");
    QString eArq;
    QString eftMesFiltroTeste;
    bool chkRegimedeCaixa = false;
    bool chkRetificadora = false;
    QString eNumReciboRetifica = QString::fromUtf8(kReciboPlaceholder);
    QString DblResponsavel;  // the chosen name; empty: none
    QString eCpfDeclarante;
    QString CbxNaturezaDeclarante;
    bool chkResp_SitEspecial = false;
    QString eResp_DataSitEspecial = QString::fromLatin1(core::kEmptyDateMask);
    QString eTetoMinimo = QString::fromUtf8(kTetoPadrao);
    bool chkSocioSCP = false;
    bool chkDeclaranteDespCredJud = false;
    bool chkDeclaranteInstAdmIntermFundoClubeInvest = false;
    bool chkDeclaranteRendPagosResDomExterior = false;
    bool chkDeclarantePlanoPrivSaudeAsstSaude = false;
    bool chkPagamentoOlimp2016 = false;
    QString nCodAMS_PSE;  // ANS registration of the health-plan operator
};

// The chosen row of QResponsavel (table Responsa).
struct Responsible {
    QString Nome;
    QString CPF;
    QString DDDFone;
    QString Fone;
    QString E_Mail;
};

// The declaring company: the current row of QFilial.
struct Branch {
    QString CODIGO;
    QString CGC;
    QString NOME;
};

// The items of CbxNaturezaDeclarante, in order.
const QStringList &naturezaItems();

// The base year typed by the operator as a number; nullopt when the text is
// no whole number between 1 and 9999.
std::optional<int> parseYear(const QString &text);
QString notAYearMessage(const QString &text);

// The layout identifier the tax authority published for a reference year
// (the year of the declaration); empty for a year not known here.
QString structureIdentifierFor(int referenceYear);

// Default output file. At opening the folder is always "Dirf2024"; after a
// change of the year edits it is "Dirf" followed by the base year.
QString openingFileName(const QString &cgc, int baseYear);
QString changedFileName(const QString &cgc, int baseYear);

}  // namespace dirf
