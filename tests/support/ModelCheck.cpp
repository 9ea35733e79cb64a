#include "support/ModelCheck.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QSet>
#include <QWidget>

ModelTesters watchModels(const QWidget &window)
{
    ModelTesters testers;
    QSet<QAbstractItemModel *> watched;
    for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        for (QAbstractItemModel *model = view->model(); model && !watched.contains(model);) {
            watched.insert(model);
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal));
            const auto *proxy = qobject_cast<QAbstractProxyModel *>(model);
            model = proxy ? proxy->sourceModel() : nullptr;
        }
    }
    return testers;
}
