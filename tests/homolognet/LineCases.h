#pragma once

// Tables of small document cases: each row changes the complete case and
// names the blocks of consecutive lines the document must hold and the
// texts no line may hold.

#include "DocumentCheck.h"
#include "HomologFixture.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace check {

struct LineCase {
    const char *name;
    std::function<void(fixture::Case &)> change;
    QList<QStringList> blocks;  // each must appear as consecutive lines
    QStringList absent = {};    // no line may contain these
};

inline void PrintTo(const LineCase &row, std::ostream *os)
{
    *os << row.name;
}

inline void expectLines(const LineCase &row)
{
    fixture::Case c = fixture::complete();
    row.change(c);
    const QStringList lines = c.lines();
    for (const QStringList &block : row.blocks)
        EXPECT_TRUE(hasBlock(lines, block)) << "missing:\n" << block.join('\n').toStdString();
    for (const QString &text : row.absent)
        EXPECT_FALSE(mentions(lines, text)) << "unexpected: " << text.toStdString();
}

// A parameterised suite over LineCase rows, in the Brazilian locale.
class LineCaseTest : public ::testing::TestWithParam<LineCase> { };

}  // namespace check
