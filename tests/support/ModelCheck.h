#pragma once

// Qt's model tester on every model a window shows: a model that breaks the
// rules of QAbstractItemModel (rows that change without their signals, a
// wrong parent, data of a bad kind) fails the test where it happens, for as
// long as the returned testers live.

#include <QAbstractItemModelTester>

#include <memory>
#include <vector>

class QWidget;

using ModelTesters = std::vector<std::unique_ptr<QAbstractItemModelTester>>;

// The models of the item views inside `window` (proxies and the models
// under them), each watched once.
ModelTesters watchModels(const QWidget &window);
