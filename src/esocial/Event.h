#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace esocial {

inline constexpr char kNamespace[] = "http://www.esocial.gov.br/schema/evt/evtDeslig/v_S_01_03_00";

// One pay item of the termination month in the event (detVerbas).
struct PayItem {
    QString codRubr;     // the payroll's pay item code
    QString ideTabRubr;  // the employer's pay item table
    std::optional<core::Money> qtdRubr;
    core::Money vrRubr;     // positive
    bool discount = false;  // a deduction on the TRCT: counts against the net
    QString description;    // for messages
};

// The values of one S-2299 (evtDeslig), as written.
struct S2299 {
    QString id;  // ID + 1 + CNPJ root + zeros + AAAAMMDDHHMMSS + sequence
    // ideEvento
    int indRetif = 1;
    QString nrRecibo;  // only when indRetif is 2
    int tpAmb = 2;
    QString verProc;
    // ideEmpregador (type 1: CNPJ root) and ideVinculo
    QString cnpjRoot;
    QString cpfTrab;
    QString matricula;
    // infoDeslig
    QString mtvDeslig;
    QDate dtDeslig;
    QDate dtAvPrv;  // null: not written
    bool indPagtoAPI = false;
    QDate dtProjFimAPI;  // only with indPagtoAPI
    int pensAlim = 0;
    std::optional<core::Money> percAliment;
    // verbasResc/dmDev: written when there is a pay item
    QString ideDmDev;
    QString estabCnpj;  // the branch (ideEstabLot type 1)
    QString codLotacao;
    QVector<PayItem> items;
};

// The event without its signature: UTF-8, no indentation (whitespace would
// become part of what is signed).
QByteArray writeUnsigned(const S2299 &event);

// Earnings minus discounts of the event's pay items.
core::Money itemsNet(const S2299 &event);

}  // namespace esocial
