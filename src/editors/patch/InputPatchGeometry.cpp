/*
 * Translates positions in the input patch grid into channel indices and port numbers for a console
 * model, and picks the matching pictures. Both translations check their range against the row and
 * column counts, so counts and shifts must be changed together.
 */
#include "InputPatchGeometry.h"

namespace NSInputPatch {

namespace {

constexpr int kRows48 = 56;
constexpr int kColumns48 = 120;
constexpr int kRows32 = 40;
constexpr int kColumns32 = 104;

bool is32(int model) {
    return model == kModel32;
}

} // namespace

int rowCount(int model) {
    return is32(model) ? kRows32 : kRows48;
}

int columnCount(int model) {
    return is32(model) ? kColumns32 : kColumns48;
}

// On the 32-channel model row 31 shows channel 31, row 32 shows channel 48 and the last row, 39,
// shows channel 55.
int channelOfRow(int model, int row) {
    if (row < 0 || row >= rowCount(model))
        return -1;
    return is32(model) && row >= kFirstShiftedIndex ? row + kShift : row;
}

// On the 32-channel model column 31 is port 32, column 32 is port 49 and the last column, 103, is
// port 120.
int portOfColumn(int model, int column) {
    if (column < 0 || column >= columnCount(model))
        return -1;
    return column + (is32(model) && column >= kFirstShiftedIndex ? kShiftedPortOffset : kPortOffset);
}

Pictures picturesFor(int model) {
    QString headerSuffix;
    QString portSuffix;
    if (model == kModel32) {
        headerSuffix = QStringLiteral("_32");
        portSuffix = QStringLiteral("_32ch");
    } else if (model == kModelStageBox) {
        headerSuffix = portSuffix = QStringLiteral("_es");
    }
    return Pictures{QStringLiteral(":/img/k9rx_ptch_bak_input_corner.png"),
                    QStringLiteral(":/img/k9rx_input_patch_upperframe%1.png").arg(headerSuffix),
                    QStringLiteral(":/img/k9rx_ptch_bak_input_row_headings.png"),
                    QStringLiteral(":/img/k9rx_ptch_bal_blue.png"),
                    QStringLiteral(":/img/k9rx_input_patch_port_off%1.png").arg(portSuffix),
                    QStringLiteral(":/img/k9rx_input_patch_port_on%1.png").arg(portSuffix)};
}

// Ports start at 1, so 0 matches no column; on the 32-channel model 33 to 48 match none either.
bool portShown(int model, int port) {
    for (int column = 0; column < columnCount(model); ++column)
        if (portOfColumn(model, column) == port)
            return true;
    return false;
}

} // namespace NSInputPatch
