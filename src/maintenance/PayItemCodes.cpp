#include "PayItemCodes.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"

namespace maintenance {

const QVector<TrctSeed> &trctSeeds()
{
    static const QVector<TrctSeed> seeds = {
        {"115.1", "Faltas", "S"},
        {"116", "Desconto judicial", "S"},
        {"117", "Desconto Contrib Assistencial", "S"},
        {"118", "Desconto Convênio Médico", "S"},
        {"95.1", "Lei 12506 de 11/10/11", ""},
        {"98.1", "Indenização Art 392 CLT", ""},
        {"103.1", "Aviso Previo Proporcional", "S"},
        {"104.1", "Art 487 § 2º da CLT", "S"},
        {"69.1", "Aviso Previo Proporcional", ""},
        {"56.3", "Média Horas Extras a 50%", ""},
        {"56.4", "Média Horas Extras a 70%", ""},
        {"56.5", "Média Horas Extras a 100%", ""},
        {"89.1", "Ind. Art 479 CLT", ""},
    };
    return seeds;
}

int seedTrctCodes(const QString &folder)
{
    payroll::Table trct(QStringLiteral("TabRubricaTRCT.DB"));
    trct.setFolder(folder);
    trct.open();
    int added = 0;
    for (const TrctSeed &seed : trctSeeds()) {
        if (trct.locate(QStringLiteral("TRCT"), QString::fromUtf8(seed.trct)))
            continue;
        trct.insert();
        trct.setValue(QStringLiteral("TRCT"), QString::fromUtf8(seed.trct));
        trct.setValue(QStringLiteral("Descricao"), QString::fromUtf8(seed.descricao));
        if (*seed.desconto)
            trct.setValue(QStringLiteral("Desconto"), QString::fromUtf8(seed.desconto));
        trct.post();
        ++added;
    }
    return added;
}

QString newCodeTitle(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Oficial: return QStringLiteral("Codigo Rubrica Oficial");
    case CodeKind::Externa: return QStringLiteral("Codigo Rubrica Externa");
    case CodeKind::Descontos: return QStringLiteral("Codigo Descontos");
    }
    return {};
}

namespace {

// The code rules of a new code, each message after `prefix`.
NewCodeCheck checkCode(CodeKind kind, const QString &answer, const QString &folder, const QString &prefix)
{
    if (answer.size() != 3)
        return {{}, prefix + QStringLiteral("Codigo deve ter 3 digitos, exemplo 001 ou 101 ou 301!!!")};
    bool digits = true;
    for (const QChar c : answer)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        return {{}, prefix + QStringLiteral("'%1' não é um número inteiro válido").arg(answer)};
    const int value = answer.toInt();
    switch (kind) {
    case CodeKind::Oficial:
        if (value >= 100)
            return {{}, QStringLiteral("Rubricas oficiais devem ter codigo menor que 100!!!")};
        break;
    case CodeKind::Externa:
        if (value < 100)
            return {{}, QStringLiteral("Rubricas Externas devem ter codigo maior que 100!!!")};
        break;
    case CodeKind::Descontos:
        if (value < 300)
            return {{}, QStringLiteral("Rubricas Externas para devem ter codigo maior que 300!!!")};
        break;
    }
    // Read from the file, whatever a window's table shows.
    payroll::Table rubricas(QStringLiteral("TabRubricas.DB"));
    rubricas.setFolder(folder);
    rubricas.open();
    if (rubricas.locate(QStringLiteral("Codigo"), answer))
        return {{}, prefix + QStringLiteral("Codigo %1 já existe!!!").arg(answer)};
    return {answer, {}};
}

}  // namespace

NewCodeCheck checkNewCode(CodeKind kind, const QString &answer, const QString &folder)
{
    if (answer.isEmpty())
        return {};
    return checkCode(kind, answer, folder, QString::fromUtf8(kInsertError));
}

CodeKind kindOfCode(const QString &code)
{
    const int value = code.toInt();
    return value < 100 ? CodeKind::Oficial : value < 300 ? CodeKind::Externa : CodeKind::Descontos;
}

NewCodeCheck checkChangedCode(const QString &stored, const QString &answer, const QString &folder)
{
    const QString prefix = QString::fromUtf8(kChangeError);
    if (answer == stored)
        return {answer, {}};
    if (answer.trimmed().isEmpty())
        return {{},
                prefix
                    + QStringLiteral("o Codigo não pode ficar vazio; digite um codigo de 3 digitos ou "
                                     "cancele a alteração.")};
    return checkCode(kindOfCode(stored), answer, folder, prefix);
}

const QVector<FlagBox> &flagBoxes()
{
    static const QVector<FlagBox> boxes = {
        {"Valor", "Valor", "S", "N"},
        {"Quantidade", "Quantidade", "S", "N"},
        {"Percentual", "Percentual", "S", "N"},
        {"Vlr Base Calculo", "VlrBaseCalc", "S", "N"},
        {"Oficial", "Oficial", "S", "N"},
        {"Desconto", "Desconto", "S", "N"},
        {"Incide FGTS", "NaoOfic_IncFGTS", "1", "0"},
        {"Incide INSS", "NaoOfic_IncINSS", "1", "0"},
        {"Incide IRRF", "NaoOfic_IncIRRF", "1", "0"},
        {"Integra AVISO PRÉVIO", "NaoOfic_IntAVISOPREV", "1", "0"},
        {"Integra 13º SALARIO", "NaoOfic_Int13", "1", "0"},
        {"Integra FERIAS", "NaoOfic_IntFERIAS", "1", "0"},
    };
    return boxes;
}

void insertNewCode(payroll::Table &rubricas, CodeKind kind, const QString &code)
{
    rubricas.insert();
    for (const FlagBox &box : flagBoxes())
        rubricas.setValue(QString::fromUtf8(box.field), QString::fromUtf8(box.unticked));
    for (const FlagBox &box : flagBoxes())
        if (QByteArray(box.ticked) == "1")
            rubricas.setValue(QString::fromUtf8(box.field), QStringLiteral("1"));
    rubricas.setValue(QStringLiteral("Codigo"), code);
    if (kind == CodeKind::Descontos) {
        rubricas.setValue(QStringLiteral("Desconto"), QStringLiteral("S"));
        rubricas.setValue(QStringLiteral("Valor"), QStringLiteral("S"));
    }
}

}  // namespace maintenance
