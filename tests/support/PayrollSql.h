#pragma once

// The SQL text lines of the case-table queries, as the case loading builds
// them, with '?' where a value goes. Shared by the tests and the benchmark.

#include <QStringList>

namespace payrollsql {

inline QStringList holidayLines()
{
    return {
        " SELECT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES, Ocorrenc.TIPOFOLHA, Ocorrenc.HCODIGO, "
        "Ocorrenc.CODFUN,Ocorrenc.REFER, Ocorrenc.VALOR, Ocorrenc.CENTCUSTO, Ocorrenc.FLAG, ",
        " Ocorrenc.DT_INIFERI, Ocorrenc.DT_FINFERI, Ocorrenc.DT_IGOZFER, Ocorrenc.DT_FGOZFER, Ocorrenc.DT_IABOFER, "
        "Ocorrenc.DT_FABOFER, Fixaocor.FCODIGO, Fixaocor.FDESCRICAO, Fixaocor.FHISTORICO ",
        " FROM Ocorrenc ",
        "    INNER JOIN Fixaocor ",
        "    ON  (Fixaocor.FHISTORICO = Ocorrenc.HCODIGO) ",
    };
}

inline QStringList historyLines()
{
    return {
        " SELECT Ocorrenc.OCORRANO, Ocorrenc.OCORRMES, Ocorrenc.TIPOFOLHA, Ocorrenc.HCODIGO, Ocorrenc.CODFUN, "
        "Ocorrenc.REFER, Ocorrenc.VALOR, Histfp.HNOME,",
        " Histfp.HOMOLOGNET, Tabrubricas.Valor Rubrica_Valor, Tabrubricas.\"Desc\" Rubrica_Desc, "
        "Tabrubricas.Quantidade Rubrica_Qtd, Tabrubricas.VlrBaseCalc ",
        " Rubrica_VlrBaseCalc, Tabrubricas.Oficial Rubrica_Oficial, Tabrubricas.Desconto Rubrica_Desconto, "
        "Tabrubricas.Percentual Rubrica_Percentual, ",
        " Tabrubricas.NaoOfic_IncIRRF, Tabrubricas.NaoOfic_IncINSS, Tabrubricas.NaoOfic_IncFGTS, "
        "Tabrubricas.NaoOfic_IntAVISOPREV, Tabrubricas.NaoOfic_Int13, Tabrubricas.NaoOfic_IntFERIAS ",
        " FROM Ocorrenc",
        "   INNER JOIN Histfp",
        "    ON  (Histfp.HCODIGO = Ocorrenc.HCODIGO)",
        "    INNER JOIN Tabrubricas",
        "    ON  (Tabrubricas.Codigo = Histfp.HOMOLOGNET)",
    };
}

// Holiday periods of an employee: values I, employee code, 026.
inline QStringList holidayQuery()
{
    return holidayLines()
        + QStringList{
            " WHERE   (Ocorrenc.TIPOFOLHA = ?) ",
            "    AND  (Ocorrenc.CODFUN = ?) ",
            "    AND  (Fixaocor.FCODIGO = ?) ",
            " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES ",
        };
}

// 13th salaries: D, employee code, 026, termination year.
inline QStringList thirteenthQuery()
{
    return holidayLines()
        + QStringList{
            " WHERE   (Ocorrenc.TIPOFOLHA = ?) ",
            "    AND  (Ocorrenc.CODFUN = ?) ",
            "    AND  (Fixaocor.FCODIGO = ?) ",
            "    AND  (Ocorrenc.OCORRANO <> ?) ",
            " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES ",
        };
}

// Months: employee code, F, N, S.
inline QStringList monthsQuery()
{
    return historyLines()
        + QStringList{
            " WHERE   (Ocorrenc.CODFUN = ?)",
            "    AND  (Ocorrenc.TIPOFOLHA = ?) ",
            "    AND  (Tabrubricas.Desconto = ?)",
            "    AND  (Tabrubricas.Oficial = ?)",
            " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES",
        };
}

// Other discounts: year, month, employee code, F, S, N.
inline QStringList discountsQuery()
{
    return historyLines()
        + QStringList{
            " WHERE   (Ocorrenc.OCORRANO = ?)",
            "    AND  (Ocorrenc.OCORRMES = ?)",
            "    AND  (Ocorrenc.CODFUN = ?)",
            "    AND  (Ocorrenc.TIPOFOLHA = ?) ",
            "    AND  (Tabrubricas.Desconto = ?)",
            "    AND  (Tabrubricas.Oficial = ?)",
            " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES",
        };
}

// Month entries: year, month, employee code, F, N.
inline QStringList monthEntriesQuery()
{
    return historyLines()
        + QStringList{
            " WHERE   (Ocorrenc.OCORRANO = ?)",    "    AND  (Ocorrenc.OCORRMES = ?)",
            "    AND  (Ocorrenc.CODFUN = ?)",      "    AND  (Ocorrenc.TIPOFOLHA = ?) ",
            "    AND  (Tabrubricas.Desconto = ?)", " ORDER BY Ocorrenc.OCORRANO, Ocorrenc.OCORRMES",
        };
}

}  // namespace payrollsql
