#pragma once

// Texts in GoogleTest failures as texts ("JOSÉ"), not as lists of bytes.

#include <QString>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os);
