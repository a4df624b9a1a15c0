// The patch grid tests' fixture: the real memory interface (with or without a simulated console)
// and a grid area built the way the input patch page builds it.
#pragma once

#include "CPatchEditor.h"
#include "EditorsFixture.h"
#include "PatchRowHeaders.h"

#include <QWidget>

#include <memory>

namespace patchgridtest {

// The input page's pictures per column count: 120 ports (48-channel) or 104 (32-channel).
inline QString upperFrameFor(int columns) {
    return columns == 104 ? QStringLiteral(":/img/k9rx_input_patch_upperframe_32.png")
                          : QStringLiteral(":/img/k9rx_input_patch_upperframe.png");
}
inline QString portStripFor(int columns, bool lit) {
    const QString suffix = columns == 104 ? QStringLiteral("_32ch") : QString();
    return QStringLiteral(":/img/k9rx_input_patch_port_%1%2.png").arg(lit ? "on" : "off", suffix);
}

class PatchGridFixture : public editorstest::EditorsFixture {
protected:
    PatchGridFixture() { keepSession = true; }
    void startModel(int model, bool withConsole = false) {
        Options options;
        options.model = model;
        options.console = withConsole;
        start(options);
    }

    // A host with an input row header and the grid area in it; the row header knows the memory
    // interface from the start only when bindAtOnce is set.
    CPatchEditor* buildInputArea(int rows, int columns, bool bindAtOnce = false,
                                 Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAsNeeded) {
        host = std::make_unique<QWidget>();
        rowHeader = new inputPatchRowHeader(host.get(), bindAtOnce ? api : nullptr);
        rowHeader->setRows(rows);
        return new CPatchEditor(
            host.get(), "patchGrid", QStringLiteral("FEkPatchInInput/kPatchIn"), static_cast<quint16>(rows),
            static_cast<quint16>(columns), QStringLiteral(":/img/k9rx_ptch_bak_input_corner.png"),
            upperFrameFor(columns), QStringLiteral(":/img/k9rx_ptch_bak_input_row_headings.png"),
            QStringLiteral(":/img/k9rx_ptch_bal_blue.png"), portStripFor(columns, false),
            portStripFor(columns, true), QStringLiteral("2224"), QString(), rowHeader, nullptr, horizontal,
            Qt::ScrollBarAsNeeded);
    }

    void TearDown() override {
        host.reset();
        EditorsFixture::TearDown();
    }

    std::unique_ptr<QWidget> host;
    inputPatchRowHeader* rowHeader = nullptr;
};

} // namespace patchgridtest
