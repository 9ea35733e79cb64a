#include "ResumidoReport.h"

#include "TrctPageMarks.h"
#include "TrctSummary.h"

#include "report/PageFlow.h"
#include "report/TextLayout.h"

namespace trct {

using report::Block;
using report::FontChoice;
using report::Item;
using report::TextStyle;

namespace {

constexpr double kBodyWidth = kTrctBodyWidth;
constexpr double kRule = 0.2;  // frame lines, mm
constexpr double kPad = 0.8;   // text inside a frame, mm
constexpr double kCells = 3;
constexpr double kValueWidth = 19;  // the "Valor" part of a grid cell, at least

FontChoice arial(double points, bool bold = false)
{
    FontChoice font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    font.bold = bold;
    return font;
}

TextStyle style(const FontChoice &font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    TextStyle s;
    s.font = font;
    s.align = align;
    s.gapX = kPad;
    s.clip = false;
    return s;
}

void frame(Block &block, const QRectF &r)
{
    block.add(Item::rectItem(r, QColor(), kRule));
}

void text(Block &block, const QRectF &r, const QString &t, const TextStyle &s)
{
    if (!t.isEmpty())
        block.add(report::textItem(r, t, s));
}

// A bold centred caption across the width, framed.
Block captionBar(const QString &caption, double points = 8)
{
    const TextStyle s = style(arial(points, true), Qt::AlignCenter);
    Block block;
    block.height = report::textHeight(caption, s, kBodyWidth) + 1.2;
    const QRectF r(0, 0, kBodyWidth, block.height);
    frame(block, r);
    text(block, r, caption, s);
    return block;
}

struct BoxSpec {
    const char *caption;
    const char *field;  // nullptr: an empty box (signatures, stamps)
    double width;
};

const TextStyle &captionStyle()
{
    static const TextStyle s = style(arial(6));
    return s;
}

const TextStyle &valueStyle()
{
    static const TextStyle s = style(arial(8));
    return s;
}

// A row of boxes: each a numbered caption in its top-left corner with the
// field's display text under it; the row as tall as its tallest box.
Block boxRow(std::initializer_list<BoxSpec> boxes, const report::DataSet &record, double minHeight = 8.5)
{
    struct Sized {
        QString caption;
        QString value;
        double width;
        double captionHeight;
    };
    QVector<Sized> sized;
    double height = minHeight;
    for (const BoxSpec &box : boxes) {
        Sized s{QString::fromUtf8(box.caption),
                box.field && record.rowCount() > 0 ? record.displayText(0, QString::fromLatin1(box.field)) : QString(),
                box.width, 0};
        s.captionHeight = report::textHeight(s.caption, captionStyle(), s.width) + 0.4;
        const double valueHeight = s.value.isEmpty() ? 0 : report::textHeight(s.value, valueStyle(), s.width);
        height = std::max(height, s.captionHeight + valueHeight + 0.8);
        sized.append(s);
    }
    Block block;
    block.height = height;
    double x = 0;
    for (const Sized &s : sized) {
        const QRectF r(x, 0, s.width, height);
        frame(block, r);
        text(block, r.adjusted(0, 0.4, 0, 0), s.caption, captionStyle());
        text(block, r.adjusted(0, s.captionHeight, 0, 0), s.value, valueStyle());
        x += s.width;
    }
    return block;
}

Block titleBlock(const QString &title)
{
    Block block;
    const TextStyle s = style(arial(12, true), Qt::AlignCenter);
    block.height = std::max(8.0, report::textHeight(title, s, kBodyWidth) + 3);
    text(block, QRectF(0, 0, kBodyWidth, block.height), title, s);
    return block;
}

double cellWidth()
{
    return kBodyWidth / kCells;
}

Block columnHeads(double valueWidth)
{
    const TextStyle s = style(arial(7, true), Qt::AlignLeft | Qt::AlignVCenter);
    TextStyle right = s;
    right.align = Qt::AlignRight | Qt::AlignVCenter;
    Block block;
    block.height = report::lineHeight(s.font) + 1.2;
    for (int c = 0; c < kCells; ++c) {
        const QRectF cell(c * cellWidth(), 0, cellWidth(), block.height);
        frame(block, cell);
        text(block, cell.adjusted(0, 0, -valueWidth, 0), QStringLiteral("Rúbricas"), s);
        text(block, QRectF(cell.right() - valueWidth, 0, valueWidth, block.height), QStringLiteral("Valor"), right);
    }
    return block;
}

struct Cell {
    QString rubrica;
    QString valor;
};

// One row of the grid: up to three cells, each the line's name wrapping on
// the left and its amount right-aligned on the right.
Block gridRow(const QVector<Cell> &cells, double valueWidth)
{
    const double nameWidth = cellWidth() - valueWidth;
    QVector<TextStyle> nameStyles;
    const TextStyle valueStyle = style(arial(7), Qt::AlignRight | Qt::AlignTop);
    double height = report::lineHeight(valueStyle.font) + 1;
    for (const Cell &cell : cells) {
        TextStyle s = style(arial(7));
        RLDetailGrid1BeforePrint(cell.rubrica, s.font);
        nameStyles.append(s);
        height = std::max(height, report::textHeight(cell.rubrica, s, nameWidth) + 1);
    }
    Block block;
    block.height = height;
    for (int c = 0; c < kCells; ++c) {
        const QRectF r(c * cellWidth(), 0, cellWidth(), height);
        frame(block, r);
        if (c >= cells.size())
            continue;
        const QRectF name(r.left(), r.top() + 0.5, nameWidth, height - 0.5);
        text(block, name, cells.at(c).rubrica, nameStyles.at(c));
        text(block, QRectF(r.right() - valueWidth, r.top() + 0.5, valueWidth, height - 0.5), cells.at(c).valor,
             valueStyle);
    }
    return block;
}

// Box 154 with its text, beside the fingerprint boxes 155 and 156.
Block homologationRow(const QString &amountInWords)
{
    constexpr double kWide = 130;
    constexpr double kNarrow = (kBodyWidth - kWide) / 2;
    const TextStyle body = style(arial(7));
    const TextStyle words = style(arial(7.5, true));
    const QString paragraph = QStringLiteral(
        "Foi prestada, gratuitamente, assistência ao trabalhador, nos termos do art. 477, § 1º, da Consolidação das "
        "Leis do Trabalho CLT, sendo comprovado, neste ato, o efetivo pagamento das verbas rescisórias acima "
        "especificadas, no valor liquido de");
    const QString closing = QStringLiteral("o qual, devidamente rubricado pelas partes, é parte integrante");
    const QString closing2 = QStringLiteral("do presente Termo de Homologação.");

    Block inner;
    const auto addText = [&inner](const QString &t, const TextStyle &s, double width, double after = 0.3) {
        const double h = t.isEmpty() ? report::lineHeight(s.font) : report::textHeight(t, s, width);
        text(inner, QRectF(0, inner.height, width, h), t, s);
        inner.height += h + after;
    };
    const QString caption = QStringLiteral("154 HOMOLOGAÇÃO");
    addText(caption, captionStyle(), kWide, 0.6);
    addText(paragraph, body, kWide);
    addText(amountInWords, words, kWide);
    addText(closing, body, kWide, 0);
    addText(closing2, body, kWide);
    // Room for the signatures, then the two lines under which they go.
    inner.height += 8;
    const double signWidth = (kWide - 3 * 4) / 2;
    const TextStyle under = style(arial(6.5), Qt::AlignHCenter | Qt::AlignTop);
    for (int i = 0; i < 2; ++i) {
        const double x = 4 + i * (signWidth + 4);
        inner.add(Item::lineItem(QLineF(x, inner.height, x + signWidth, inner.height), kRule));
        text(inner, QRectF(x, inner.height + 0.3, signWidth, 3.5),
             i == 0 ? QStringLiteral("Local e data") : QStringLiteral("Carimbo e assinatura do assistente"), under);
    }
    inner.height += 4.5;

    Block block;
    block.height = std::max(inner.height + 0.4, 34.0);
    for (Item item : inner.items) {
        item.translate(QPointF(0, 0.4));
        block.add(item);
    }
    frame(block, QRectF(0, 0, kWide, block.height));
    const QRectF left(kWide, 0, kNarrow, block.height);
    const QRectF right(kWide + kNarrow, 0, kNarrow, block.height);
    frame(block, left);
    frame(block, right);
    text(block, left.adjusted(0, 0.4, 0, 0), QStringLiteral("155 Digital do Trabalhador"), captionStyle());
    text(block, right.adjusted(0, 0.4, 0, 0), QStringLiteral("156 Digital do responsável legal"), captionStyle());
    return block;
}

Block summaryBlock(const report::DataSet &record, const QString &amountInWords)
{
    Block block = captionBar(QStringLiteral("FORMALIZAÇÃO DA RESCISÃO"));
    block.append(boxRow({{"150 Local e data do recebimento", nullptr, 95},
                         {"151 Carimbo e assinatura do empregador ou preposto", nullptr, 95}},
                        record, 11.5));
    block.append(boxRow({{"152 Assinatura do trabalhador", nullptr, 95},
                         {"153 Assinatura do responsável legal do trabalhador", nullptr, 95}},
                        record, 11.5));
    block.append(homologationRow(amountInWords));
    block.append(boxRow({{"157 Identificação do órgão homologador", nullptr, 95},
                         {"158 Recepção pelo Banco (data e carimbo)", nullptr, 95}},
                        record, 13));
    block.append(captionBar(QStringLiteral("A ASSISTÊNCIA NO ATO DA RESCISÃO CONTRATUAL É GRATUITA.")));
    const TextStyle small = style(arial(6.5));
    const QString notice = QStringLiteral(
        "Pode o trabalhador iniciar ação judicial quanto aos créditos resultantes das relações de trabalho até o "
        "limite de dois anos após a extinção do contrato de trabalho (Inc. XXIX, Art, 7º da Constituição "
        "Federal/1988).");
    Block last;
    const double noticeHeight = report::textHeight(notice, small, kBodyWidth);
    last.height = noticeHeight + 0.8;
    text(last, QRectF(0, 0.8, kBodyWidth, noticeHeight), notice, small);
    block.append(last);
    return block;
}

}  // namespace

void RLDetailGrid1BeforePrint(const QString &rubrica, FontChoice &font)
{
    font.bold = false;
    if (rubrica == QString::fromUtf8(kTotalEarningsLine) || rubrica == QString::fromUtf8(kTotalDeductionsLine)
        || rubrica == QString::fromUtf8(kNetAmountLine))
        font.bold = true;
}

namespace {

// The pages of "2 - Resumido"; with `pages` above 1, each says "Página N de M".
report::Document flowResumido(const report::DataSet &termoRescisao, const report::DataSet &verbasResumido,
                              const ResumidoCaptions &captions, const report::PageMarks &marks, int pages)
{
    const report::DataSet &r = termoRescisao;
    report::PageFlow flow(report::PageGeometry{});
    flow.setPageHeader(marks.runningHead);
    if (pages > 1)
        flow.setPageFooter([&marks, pages](int page) { return marks.footer(page, pages); });

    // Title band.
    flow.add(titleBlock(captions.RLTituloRescCRT));
    flow.add(captionBar(QStringLiteral("IDENTIFICAÇÃO DO EMPREGADOR")));
    flow.add(
        boxRow({{"01 CNPJ/CEI", "01_Empregador_CnpjCei", 45}, {"02 Razão Social/Nome", "02_EmpregadorNome", 145}}, r));
    flow.add(boxRow({{"03 Endereço (logradouro, nº, andar, apartamento)", "03_EmpregadorEndereco", 130},
                     {"04 Bairro", "04_EmpregadorBairro", 60}},
                    r));
    flow.add(boxRow({{"05 Município", "05_EmpregadorMunicipio", 50},
                     {"06 UF", "06_EmpregadorUF", 12},
                     {"07 CEP", "07_EmpregadorCep", 25},
                     {"08 CNAE", "08_EmpregadorCNAE", 30},
                     {"09 CNPJ/CEI Tomadora/Obra", "09_EmpregadorCnpjObra", 73}},
                    r));
    flow.add(captionBar(QStringLiteral("IDENTIFICAÇÃO DO TRABALHADOR")));
    flow.add(boxRow({{"10 PIS/PASEP", "10_EmpregadoPisPasep", 45}, {"11 Nome", "11_EmpregadoNome", 145}}, r));
    flow.add(boxRow({{"12 Endereço (Logradouro, nº, andar, apartamento)", "12_EmpregadoEndereco", 130},
                     {"13 Bairro", "13_EmpregadoBairro", 60}},
                    r));
    flow.add(boxRow({{"14 Município", "14_EmpregadoMunicipio", 55},
                     {"15 UF", "15_EmpregadoUF", 12},
                     {"16 CEP", "16_EmpregadoCep", 25},
                     {"17 Carteira de Trabalho (nº, série, UF)", "17_EmpregadoNumCarteiraTrab", 98}},
                    r));
    flow.add(boxRow({{"18 CPF", "18_EmpregadoCpf", 35},
                     {"19 Data de nascimento", "19_EmpregadoDataNasc", 35},
                     {"20 Nome da mãe", "20_EmpregadoNomeMae", 120}},
                    r));
    flow.add(captionBar(QStringLiteral("DADOS DO CONTRATO")));
    flow.add(boxRow({{"21 Tipo de Contrato", "21_EmpregadoTipoContrato", 95},
                     {"22 Causa do afastamento", "22_EmpregadoCausaAfastamento", 95}},
                    r));
    flow.add(boxRow({{"23 Remuneração Mês Anterior Afast.", "23_EmpregadoSalarioMesAntAfast", 55},
                     {"24 Data de admissão", "24_EmpregadoDataAdmissao", 45},
                     {"25 Data do aviso prévio", "25_EmpregadoDataAvisoPrev", 45},
                     {"26 Data de Afastamento", "26_EmpregadoDataAfast", 45}},
                    r));
    flow.add(boxRow({{"27 Cód. Afastamento", "27_EmpregadoCodAfast", 35},
                     {"28 Pensão Alimentícia (%)(TRCT)", "28_EmpregadoPerPensAlimentTRCT", 50},
                     {"29 Pensão alimentícia (%) (Saque FGTS)", "29_EmpregadoPerPensAlimentFGTS", 55},
                     {"30 Categoria do Trabalhador", "30_EmpregadoCatTrab", 50}},
                    r));
    flow.add(boxRow({{"31 Código Sindical", "31_EmpregadoCodSindical", 45},
                     {"32 CNPJ e Nome da Entidade Sindical Laboral", "32_EmpregadoCNPJeNomeEntSind", 145}},
                    r));

    // Groups on Tipo, three cells to a row, each under its caption and the
    // column heads (again where it continues on another page).
    struct GroupRows {
        QString name;
        QVector<Block> rows;
    };
    QVector<GroupRows> groups;
    const QString tipo = QStringLiteral("Tipo");
    // The amounts' column as wide as the widest amount: every digit printed.
    double valueWidth = kValueWidth;
    for (int i = 0; i < verbasResumido.rowCount(); ++i)
        valueWidth = std::max(valueWidth,
                              report::textWidth(verbasResumido.displayText(i, QStringLiteral("Valor")), arial(7))
                                  + 2 * kPad + 0.5);
    QVector<Cell> row;
    const auto flush = [&] {
        if (!row.isEmpty())
            groups.last().rows.append(gridRow(row, valueWidth));
        row.clear();
    };
    for (int i = 0; i < verbasResumido.rowCount(); ++i) {
        const QString rowGroup = verbasResumido.displayText(i, tipo);
        if (groups.isEmpty() || rowGroup != groups.last().name) {
            flush();
            groups.append({rowGroup, {}});
        }
        row.append({verbasResumido.displayText(i, QStringLiteral("Rubrica")),
                    verbasResumido.displayText(i, QStringLiteral("Valor"))});
        if (row.size() == kCells)
            flush();
    }
    flush();

    const Block summary = summaryBlock(r, captions.RL_154_ValorExtensoLiqRec);
    for (int g = 0; g < groups.size(); ++g) {
        report::ListBands list;
        if (g == 0)
            list.lead = {captionBar(QStringLiteral("DISCRIMINAÇÃO DAS VERBAS RESCISÓRIAS"))};
        list.heading = {captionBar(groups.at(g).name), columnHeads(valueWidth)};
        list.rows = groups.at(g).rows;
        if (g == groups.size() - 1) {
            // The formalisation goes with the rows of the deductions' total
            // and the net amount.
            list.keepLast = 2;
            list.keepAfter = summary.height;
        }
        report::placeList(flow, list, marks);
    }
    flow.addAtBottom(summary);
    report::Document document;
    document.pages = flow.finish();
    return document;
}

}  // namespace

report::Document buildResumidoReport(const report::DataSet &termoRescisao, const report::DataSet &verbasResumido,
                                     const ResumidoCaptions &captions)
{
    const report::PageMarks marks = trctPageMarks(termoRescisao, captions.RLTituloRescCRT);
    report::Document document = flowResumido(termoRescisao, verbasResumido, captions, marks, 0);
    // Numbered again once the count is known; the numbers take room, which
    // may add a page.
    int pages = int(document.pages.size());
    for (int pass = 0; pages > 1 && pass < 3; ++pass) {
        document = flowResumido(termoRescisao, verbasResumido, captions, marks, pages);
        if (int(document.pages.size()) == pages)
            break;
        pages = int(document.pages.size());
    }
    return document;
}

}  // namespace trct
