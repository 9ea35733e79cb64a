#include "dirf/StatementReport.h"

#include "core/TaxIds.h"
#include "report/PageFlow.h"
#include "report/TextLayout.h"

#include <QHash>

namespace dirf {

using report::Block;
using report::FontChoice;
using report::Item;
using report::TextStyle;

namespace {

constexpr double kWidth = 190;      // A4 less 10 mm on each side
constexpr double kValueWidth = 32;  // the amount column of boxes 3 to 6
constexpr double kRule = 0.2;
constexpr double kGap = 1.0;  // text inside a frame

TextStyle arial(double points, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    TextStyle s;
    s.font.family = QStringLiteral("Arial");
    s.font.pointSize = points;
    s.font.bold = bold;
    s.align = align;
    s.gapX = kGap;
    s.clip = true;
    return s;
}

// Most of a statement is the model's fixed wording: each text is laid out
// once and placed again on the next page (a thousand statements are a
// thousand pages). One cache per thread; it is emptied when it grows large.
class LayoutCache {
public:
    static LayoutCache &instance()
    {
        thread_local LayoutCache cache;
        return cache;
    }
    double height(const QString &text, const TextStyle &style, double width)
    {
        const QString key = keyOf(text, style, QSizeF(width, 0));
        const auto found = m_heights.constFind(key);
        if (found != m_heights.constEnd())
            return *found;
        trim();
        return *m_heights.insert(key, report::textHeight(text, style, width));
    }
    Item item(const QRectF &box, const QString &text, const TextStyle &style)
    {
        const QString key = keyOf(text, style, box.size());
        auto found = m_items.constFind(key);
        if (found == m_items.constEnd()) {
            trim();
            found = m_items.insert(key, report::textItem(QRectF(QPointF(0, 0), box.size()), text, style));
        }
        Item placed = *found;
        placed.translate(box.topLeft());
        return placed;
    }

private:
    static QString keyOf(const QString &text, const TextStyle &style, const QSizeF &size)
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
            .arg(style.font.pointSize)
            .arg(style.font.bold)
            .arg(int(style.align))
            .arg(style.gapX)
            .arg(style.gapY)
            .arg(size.width(), 0, 'f', 3)
            .arg(size.height(), 0, 'f', 3)
            .arg(text);
    }
    void trim()
    {
        if (m_items.size() + m_heights.size() > 20000) {
            m_items.clear();
            m_heights.clear();
        }
    }
    QHash<QString, Item> m_items;
    QHash<QString, double> m_heights;
};

// A band of the page, built top-down.
class Band {
public:
    Block block;

    double height(const QString &text, const TextStyle &style, double width) const
    {
        return LayoutCache::instance().height(text, style, width);
    }
    void text(const QRectF &box, const QString &text, const TextStyle &style)
    {
        if (!text.isEmpty())
            block.add(LayoutCache::instance().item(box, text, style));
    }
    void frame(const QRectF &box) { block.add(Item::rectItem(box, QColor(), kRule)); }
    void rule(double x, double top, double bottom) { block.add(Item::lineItem(QLineF(x, top, x, bottom), kRule)); }
};

QString money(const core::Money &value)
{
    return value.formatGrouped2();
}

// The heading: the authority on the left, the title and the year on the right.
Block heading(const IncomeStatement &s)
{
    constexpr double kLeft = 72;
    const QStringList authority = {
        QStringLiteral("Ministério da Fazenda"), QStringLiteral("Secretaria Especial da Receita Federal do Brasil"),
        QStringLiteral("Imposto sobre a Renda da Pessoa Física"), QStringLiteral("Exercício de %1").arg(s.anoBase + 1)};
    const TextStyle authorityStyle = arial(7.5, true);
    const QString title = QStringLiteral("COMPROVANTE DE RENDIMENTOS PAGOS E DE IMPOSTO SOBRE A RENDA RETIDO NA FONTE");
    const QString year = QStringLiteral("Ano-calendário de %1").arg(s.anoBase);
    const TextStyle titleStyle = arial(10, true, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle yearStyle = arial(9, true, Qt::AlignHCenter | Qt::AlignTop);

    Band band;
    double left = 1;
    for (const QString &line : authority)
        left += band.height(line, authorityStyle, kLeft);
    const double titleHeight = band.height(title, titleStyle, kWidth - kLeft);
    const double right = 1.5 + titleHeight + 1 + band.height(year, yearStyle, kWidth - kLeft);
    const double height = std::max(left, right) + 1.5;
    band.block.height = height;
    band.frame(QRectF(0, 0, kLeft, height));
    band.frame(QRectF(kLeft, 0, kWidth - kLeft, height));
    double y = (height - left) / 2 + 0.5;
    for (const QString &line : authority) {
        const double h = band.height(line, authorityStyle, kLeft);
        band.text(QRectF(0, y, kLeft, h), line, authorityStyle);
        y += h;
    }
    y = (height - right) / 2 + 0.75;
    band.text(QRectF(kLeft, y, kWidth - kLeft, titleHeight), title, titleStyle);
    y += titleHeight + 1;
    band.text(QRectF(kLeft, y, kWidth - kLeft, band.height(year, yearStyle, kWidth - kLeft)), year, yearStyle);
    return band.block;
}

Block notice()
{
    const QString text = QStringLiteral(
        "Verifique as condições e o prazo para a apresentação da Declaração do Imposto sobre a Renda da Pessoa "
        "Física para este ano-calendário no sítio da Secretaria Especial da Receita Federal do Brasil na Internet, "
        "no endereço www.gov.br/receitafederal.");
    const TextStyle style = arial(7);
    Band band;
    const double h = band.height(text, style, kWidth);
    band.block.height = h + 2;
    band.text(QRectF(0, 1, kWidth, h), text, style);
    return band.block;
}

// "3. Rendimentos ..." over a box, with "Valores em reais" at the right when the box holds amounts.
Block boxTitle(const QString &title, bool amounts)
{
    const TextStyle style = arial(8, true, Qt::AlignLeft | Qt::AlignBottom);
    const TextStyle unit = arial(6.5, false, Qt::AlignRight | Qt::AlignBottom);
    const double titleWidth = amounts ? kWidth - kValueWidth : kWidth;
    Band band;
    const double h = band.height(title, style, titleWidth) + 0.8;
    band.block.height = h + 0.6;  // a little air above the frame
    band.text(QRectF(0, 0, titleWidth, h), title, style);
    if (amounts)
        band.text(QRectF(kWidth - kValueWidth, 0, kValueWidth, h), QStringLiteral("Valores em reais"), unit);
    return band.block;
}

struct Field {
    QString caption;
    QString value;
    double width;
};

// A row of framed fields, each a small caption over its value.
Block fields(const QVector<Field> &row, double minHeight = 8)
{
    const TextStyle caption = arial(6);
    const TextStyle value = arial(8.5);
    Band band;
    double height = minHeight;
    for (const Field &f : row)
        height = std::max(height, band.height(f.caption, caption, f.width) + band.height(f.value, value, f.width) + 1);
    band.block.height = height;
    double x = 0;
    for (const Field &f : row) {
        const QRectF box(x, 0, f.width, height);
        band.frame(box);
        const double ch = band.height(f.caption, caption, f.width);
        band.text(QRectF(x, 0.3, f.width, ch), f.caption, caption);
        band.text(QRectF(x, 0.3 + ch, f.width, height - ch - 0.3), f.value, value);
        x += f.width;
    }
    return band.block;
}

struct Line {
    QString caption;
    QString value;  // empty: a blank amount
};

// Numbered lines with their amounts right-aligned in the last column.
Block amountLines(const QVector<Line> &lines)
{
    const TextStyle caption = arial(7, false, Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle value = arial(8, false, Qt::AlignRight | Qt::AlignVCenter);
    const double captionWidth = kWidth - kValueWidth;
    Band band;
    for (const Line &line : lines) {
        const double h = std::max(band.height(line.caption, caption, captionWidth), report::lineHeight(value.font))
            + 1.2;
        const QRectF row(0, band.block.height, kWidth, h);
        band.frame(row);
        band.rule(captionWidth, row.top(), row.bottom());
        band.text(QRectF(0, row.top(), captionWidth, h), line.caption, caption);
        band.text(QRectF(captionWidth, row.top(), kValueWidth, h), line.value, value);
        band.block.height += h;
    }
    return band.block;
}

Block section(const QString &title, const Block &body, bool amounts = false)
{
    Block block = boxTitle(title, amounts);
    block.append(body);
    Block gap;
    gap.height = 1.2;
    block.append(gap);
    return block;
}

Block payer(const IncomeStatement &s)
{
    return section(QStringLiteral("1. Fonte Pagadora Pessoa Jurídica"),
                   fields({{QStringLiteral("CNPJ"), core::formattedCnpj(s.payer.CGC), 45},
                           {QStringLiteral("Nome Empresarial"), s.payer.NOME, kWidth - 45}}));
}

Block beneficiary(const IncomeStatement &s)
{
    Block body = fields({{QStringLiteral("CPF"), core::formattedCpf(s.cpf), 45},
                         {QStringLiteral("Nome Completo"), s.nome, kWidth - 45}});
    body.append(fields(
        {{QStringLiteral("Natureza do Rendimento"), QStringLiteral("Rendimentos do trabalho assalariado"), kWidth}}));
    return section(QStringLiteral("2. Pessoa Física Beneficiária dos Rendimentos"), body);
}

Block taxable(const StatementAmounts &a)
{
    return section(
        QStringLiteral("3. Rendimentos Tributáveis, Deduções e Imposto sobre a Renda Retido na Fonte"),
        amountLines({
            {QStringLiteral("01. Total dos rendimentos (inclusive férias)"), money(a.rendimentos)},
            {QStringLiteral("02. Contribuição previdenciária oficial"), money(a.previdenciaOficial)},
            {QStringLiteral("03. Contribuições a entidades de previdência complementar, pública ou privada, e a "
                            "fundos de aposentadoria programada individual (Fapi) (preencher também o quadro 7)"),
             money(a.previdenciaComplementar)},
            {QStringLiteral("04. Pensão alimentícia (preencher também o quadro 7)"), money(a.pensaoAlimenticia)},
            {QStringLiteral("05. Imposto sobre a renda retido na fonte"), money(a.impostoRetido)},
        }),
        true);
}

Block exempt(const StatementAmounts &a)
{
    const QString zero = money(core::Money());
    return section(
        QStringLiteral("4. Rendimentos Isentos e Não Tributáveis"),
        amountLines({
            {QStringLiteral("01. Parcela isenta dos proventos de aposentadoria, reserva remunerada, reforma e pensão "
                            "(65 anos ou mais), exceto a parcela isenta do 13º (décimo terceiro) salário"),
             zero},
            {QStringLiteral("02. Parcela isenta do 13º salário de aposentadoria, reserva remunerada, reforma e pensão "
                            "(65 anos ou mais)"),
             zero},
            {QStringLiteral("03. Diárias e ajudas de custo"), zero},
            {QStringLiteral("04. Pensão e proventos de aposentadoria ou reforma por moléstia grave; proventos de "
                            "aposentadoria ou reforma por acidente em serviço"),
             zero},
            {QStringLiteral("05. Lucros e dividendos, apurados a partir de 1996, pagos por pessoa jurídica (lucro "
                            "real, presumido ou arbitrado)"),
             zero},
            {QStringLiteral("06. Valores pagos ao titular ou sócio da microempresa ou empresa de pequeno porte, "
                            "exceto pró-labore, aluguéis ou serviços prestados"),
             zero},
            {QStringLiteral("07. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e por "
                            "acidente de trabalho"),
             money(a.indenizacoesRescisao)},
            {QStringLiteral("08. Juros de mora recebidos, devidos pelo atraso no pagamento de remuneração por "
                            "exercício de emprego, cargo ou função"),
             zero},
            {QStringLiteral("09. Outros (especificar)"), zero},
        }),
        true);
}

Block exclusive(const StatementAmounts &a)
{
    return section(QStringLiteral("5. Rendimentos sujeitos à Tributação Exclusiva (rendimento líquido)"),
                   amountLines({
                       {QStringLiteral("01. Décimo terceiro salário"), money(a.decimoTerceiro)},
                       {QStringLiteral("02. Imposto sobre a renda retido na fonte sobre 13º salário"),
                        money(a.impostoDecimoTerceiro)},
                       {QStringLiteral("03. Outros"), money(a.outrosExclusivos)},
                   }),
                   true);
}

// None in the payroll: the model's lines, blank.
Block accumulated()
{
    Block body = fields({{QStringLiteral("6.01 Número do processo: (especificar)"), QString(), kWidth - 45},
                         {QStringLiteral("Quantidade de meses"), QString(), 45}});
    body.append(fields({{QStringLiteral("Natureza do rendimento: (especificar)"), QString(), kWidth}}));
    body.append(amountLines({
        {QStringLiteral("01. Total dos rendimentos tributáveis (inclusive férias e décimo terceiro salário)"), {}},
        {QStringLiteral("02. Exclusão: Despesas com a ação judicial"), {}},
        {QStringLiteral("03. Dedução: Contribuição previdenciária oficial"), {}},
        {QStringLiteral("04. Dedução: Pensão alimentícia (preencher também o quadro 7)"), {}},
        {QStringLiteral("05. Imposto sobre a renda retido na fonte"), {}},
        {QStringLiteral("06. Rendimentos isentos de pensão, proventos de aposentadoria ou reforma por moléstia grave "
                        "ou aposentadoria ou reforma por acidente em serviço"),
         {}},
    }));
    return section(QStringLiteral("6. Rendimentos Recebidos Acumuladamente - Art. 12-A da Lei nº 7.713, de 1988 "
                                  "(sujeitos à tributação exclusiva)"),
                   body, true);
}

// Box 7 in `height` mm (title included): the text at the largest size, from 7.5 points down, that fits.
Block complementary(const IncomeStatement &s, double height)
{
    Block block = boxTitle(QStringLiteral("7. Informações Complementares"), false);
    const double boxHeight = std::max(6.0, height - block.height - 1.2);
    const QString text = complementaryLines(s).join(QLatin1Char('\n'));
    TextStyle style = arial(7.5);
    style.gapY = 0.8;
    while (style.font.pointSize > 4.5 && LayoutCache::instance().height(text, style, kWidth) > boxHeight)
        style.font.pointSize -= 0.5;
    Band band;
    band.block.height = boxHeight;
    const QRectF box(0, 0, kWidth, boxHeight);
    band.frame(box);
    band.text(box, text, style);
    block.append(band.block);
    Block gap;
    gap.height = 1.2;
    block.append(gap);
    return block;
}

Block responsible(const IncomeStatement &s)
{
    Block body = fields(
        {
            {QStringLiteral("Nome"), s.responsavel, 100},
            {QStringLiteral("Data"), s.data.isValid() ? s.data.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 30},
            {QStringLiteral("Assinatura"), QString(), kWidth - 130},
        },
        12);
    // The line to sign on.
    body.add(Item::lineItem(QLineF(132, body.height - 3, kWidth - 2, body.height - 3), kRule));
    return section(QStringLiteral("8. Responsável pelas Informações"), body);
}

Block footer()
{
    const TextStyle style = arial(6.5);
    Band band;
    const QString text = QStringLiteral("Aprovado pela IN RFB nº 2.060, de 13 de dezembro de 2021.");
    band.block.height = band.height(text, style, kWidth) + 0.5;
    band.text(QRectF(0, 0.5, kWidth, band.block.height - 0.5), text, style);
    return band.block;
}

}  // namespace

report::Page statementPage(const IncomeStatement &s)
{
    report::PageFlow flow{report::PageGeometry()};
    flow.add(heading(s));
    flow.add(notice());
    flow.add(payer(s));
    flow.add(beneficiary(s));
    flow.add(taxable(s.amounts));
    flow.add(exempt(s.amounts));
    flow.add(exclusive(s.amounts));
    flow.add(accumulated());
    const Block end = responsible(s);
    const Block foot = footer();
    flow.add(complementary(s, flow.remaining() - end.height - foot.height));
    flow.add(end);
    flow.add(foot);
    const QVector<report::Page> pages = flow.finish();
    return pages.isEmpty() ? report::Page() : pages.first();
}

report::Document statementDocument(const QVector<IncomeStatement> &statements)
{
    report::Document document;
    document.pages.reserve(statements.size());
    for (const IncomeStatement &s : statements)
        document.pages.append(statementPage(s));
    return document;
}

QString statementTitle(int anoBase)
{
    return QStringLiteral("Comprovante de Rendimentos %1").arg(anoBase);
}

}  // namespace dirf
