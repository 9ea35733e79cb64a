#pragma once

#include "DataSet.h"
#include "Document.h"
#include "Issues.h"
#include "PageFlow.h"
#include "Template.h"

#include <QDate>

namespace report {

// Builds the pages of a template fed with `sources`: on each template page
// the report title, the page header at the top of every page, each master
// band once per row of its data set (its header before, its footer after),
// children after their band, the summary after the data and the page
// footer at the bottom of every page. Stretched bands grow to fit their
// stretching memos and push the objects below them down; a band is never
// split across pages. [TotalPages#] gets a second pass. What could not be
// done goes to `issues`.
Document layoutTemplate(const Template &report, const DataSources &sources, Issues &issues,
                        const QDate &today = QDate::currentDate());
// The same with `marks` on the pages: the running head at the top of each,
// the footer at the bottom when there is more than one page, and the notes
// where a data band's rows go on to the next page. The header of a master
// band goes with its first row; its last row goes with its footer, and the
// last group's with the report summary too.
Document layoutTemplate(const Template &report, const DataSources &sources, Issues &issues, const PageMarks &marks,
                        const QDate &today = QDate::currentDate());

}  // namespace report
