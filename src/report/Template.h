#pragma once

#include "Document.h"
#include "Issues.h"

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace report {

// A report template as read from its file (see TemplateReader.h for the
// format). Sizes are kept in the file's unit, 96-dpi pixels; paper and
// margins in millimetres.

enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
enum class ShiftMode { Always, WhenOverlapped, DontShift };
enum class ObjectKind { Memo, Line, Shape };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };

struct TemplateFont {
    QString name = QStringLiteral("Arial");
    double heightPx = 13;  // Arial 10 at 96 dpi
    int style = 0;         // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    QColor color = Qt::black;

    FontChoice choice() const;
};

struct TemplateFrame {
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    int sides = 0;
    QColor color = Qt::black;
    double widthPx = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

struct DisplayFormat {
    enum Kind { Text, Numeric, DateTime, Boolean };
    Kind kind = Text;
    QString format;
    QString decimalSeparator;  // empty: the regional one
};

struct TemplateObject {
    QString name;
    QString className;
    ObjectKind kind = ObjectKind::Memo;
    QRectF rect;  // px, relative to the band
    bool visible = true;

    // Memo
    QString text;
    QString dataSet;
    QString dataField;
    bool allowExpressions = true;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool clipped = true;
    double gapX = 2;
    double gapY = 1;
    StretchMode stretch = StretchMode::DontStretch;
    ShiftMode shift = ShiftMode::Always;
    TemplateFont font;
    QColor fill;  // invalid = transparent
    TemplateFrame frame;
    DisplayFormat display;
    bool hideZeros = false;

    // Line
    bool diagonal = false;
    // Shape
    ShapeKind shape = ShapeKind::Rectangle;
    double curvePx = 2;
};

enum class BandKind { ReportTitle, PageHeader, Header, MasterData, Footer, Child, PageFooter, ReportSummary };

struct TemplateBand {
    QString name;
    BandKind kind = BandKind::MasterData;
    double top = 0;  // px; orders the bands only
    double height = 0;
    bool stretched = false;
    bool visible = true;
    bool startNewPage = false;
    bool printIfDetailEmpty = false;
    QString child;     // name of the TfrxChild printed after this band
    QString dataSet;   // MasterData
    int rowCount = 0;  // MasterData without a data set
    // MasterData in columns: rows go across, left to right, then down.
    int columns = 0;
    double columnWidth = 0;  // px
    double columnGap = 0;    // px
    QVector<TemplateObject> objects;
};

struct TemplatePage {
    QString name;
    double paperWidth = 210;  // mm
    double paperHeight = 297;
    double leftMargin = 10;
    double rightMargin = 10;
    double topMargin = 10;
    double bottomMargin = 10;
    TemplateFont font;
    bool titleBeforeHeader = true;
    QVector<TemplateBand> bands;  // ordered by top
};

struct Template {
    QString fileName;
    QStringList dataSets;               // names the report was given
    QHash<QString, QString> variables;  // lower-case name -> literal value
    QVector<TemplatePage> pages;
    Issues ignored;  // what the reader left out

    TemplateObject *findObject(const QString &name);
    // Sets the whole text of the memo named `name`; false (nothing changes)
    // when there is no memo of that name.
    bool setMemoText(const QString &name, const QString &text);
};

// Replaces the whole text of the memo `componente`; a template without it
// is left as it is.
void AjustaTextoMemoFastReport(Template &report, const QString &componente, const QString &texto);

}  // namespace report
