#pragma once

#include <QString>

namespace homolognet {

// What the generation shows while it writes: the status label LStatus, the
// main bar JVP1 (one step per part of the document, 11 in all) and the
// detail bar JVP2 (one step per row of the section being written). The
// window repaints each change at once; tests and the CLI record or ignore.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void status(const QString &text) { (void)text; }
    // Both bars to 0; JVP1's maximum set (JVP2 keeps its own).
    virtual void resetBars(int mainMaximum) { (void)mainMaximum; }
    virtual void stepMain() { }
    // JVP2 to 0 with a new maximum.
    virtual void resetDetail(int maximum) { (void)maximum; }
    virtual void stepDetail() { }
};

}  // namespace homolognet
