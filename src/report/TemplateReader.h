#pragma once

#include "Template.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads report templates saved by the old platform's report tool (XML,
// root TfrxReport), in the subset a form needs:
//  - root: the data-set names (Datasets/item), variables with literal
//    values; a script or an inherited template is refused;
//  - pages (TfrxReportPage): paper, margins, orientation, font,
//    TitleBeforeHeader;
//  - bands: report title, page header, header, master data, footer, child,
//    page footer, report summary;
//  - objects: memos (TfrxMemoView, TfrxSysMemoView), lines, shapes.
// Coordinates are 96-dpi pixels relative to the band; Font.Height is minus
// the size in pixels; colours are Windows BGR integers; numbers may have a
// decimal comma. Anything else is listed in Template::ignored, never
// dropped silently.
struct TemplateLoad {
    enum Status { Loaded, Missing, Refused };
    Status status = Missing;
    Template report;
    QString error;  // Refused: the message for the operator, naming the file
};

// Reads the file. A missing file is Missing, with no message.
TemplateLoad loadTemplate(const QString &fileName);
// Reads template bytes; `fileName` names them in messages.
TemplateLoad readTemplate(const QByteArray &bytes, const QString &fileName);

// Such files may mix UTF-8 text with CP1252 bytes: every byte that is not
// part of a well-formed UTF-8 sequence is taken as CP1252.
QByteArray repairUtf8(const QByteArray &bytes);

}  // namespace report
