#pragma once

// Runs a piece of a test in a child process, so that a crash or a hang
// fails the case instead of stopping the test runner.

#include <QString>

#include <functional>

namespace childprocess {

// Runs `work` in a child that is stopped after `seconds`. Returns what
// `work` returned (empty when the case holds), or how the child died.
QString run(const std::function<QString()> &work, int seconds = 10);

}  // namespace childprocess
