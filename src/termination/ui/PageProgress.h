#pragma once

#include "homolognet/Progress.h"

class QLabel;
class QProgressBar;

namespace termination::ui {

// The generation's progress on the case page: LStatus, JVP1 and JVP2,
// each change repainted at once so the operator follows the writing.
class PageProgress : public homolognet::Progress {
public:
    PageProgress(QLabel *status, QProgressBar *main, QProgressBar *detail);

    void status(const QString &text) override;
    void resetBars(int mainMaximum) override;
    void stepMain() override;
    void resetDetail(int maximum) override;
    void stepDetail() override;

private:
    QLabel *m_status;
    QProgressBar *m_main;
    QProgressBar *m_detail;
};

}  // namespace termination::ui
