// The rows of the patch list page, one per call of the grid layout: an input row holds the
// channel's label, its short name and the pop-up of the port that feeds it; an output row holds the
// bus's label, its short name and the pop-up of every port that the bus feeds. Kinds above 55 make
// output rows. The rows stand in columns with a little more space after every block of four.
#pragma once

#include "CGridLayout.h"

class IMemAPI;
class QFrame;

class patchLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT
public:
    static constexpr int kOutputKind = 56;
    static constexpr int kRowHeight = 13;
    static constexpr int kInputRowWidth = 139;
    static constexpr int kOutputRowWidth = 157;
    static constexpr int kInputRows48 = 56;
    static constexpr int kInputRows32 = 40;
    static constexpr int kOutputRows = 30;
    static constexpr int kInputRowsPerColumn = 24;
    static constexpr int kOutputRowsPerColumn = 16;
    // The last bus with an orange label and an editable name; the monitor rows follow.
    static constexpr int kLastNamedOutputRow = 27;
    // On the 32-channel model the stereo inputs start the third column after row 32.
    static constexpr int kLastMonoRow32 = 32;
    // Input rows show four characters; the name binding allows the console's eight.
    static constexpr int kFormNameLength = 4;

    explicit patchLayout(QObject* parent = nullptr, IMemAPI* memAPI = nullptr);

    IMemAPI* memAPI() const { return mMemAPI; }
    // True when the memory interface reports the 32-channel model; false without the extended
    // interface.
    static bool is32ChannelModel(IMemAPI* memAPI);
    // The input channel row (from 1) stands for: rows 33 to 40 of the 32-channel model are the
    // stereo inputs 48 to 55.
    static int inputChannelOfRow(int row, bool model32);
    // A bare input row at the position in the frame: label, name editor and pop-up, binding nothing.
    static QFrame* newInputRow(QWidget* frame, const QPoint& at);
    // A bare output row: label and pop-up, with the name editor only when asked for.
    static QFrame* newOutputRow(QWidget* frame, const QPoint& at, bool withName);

signals:
    void inPatchCreated(QWidget* row);
    void outPatchCreated(QWidget* row);

protected:
    QWidget* createWidget(QWidget* frame, QPoint& position, int row, int kind) override;

private:
    QWidget* createInputRow(QWidget* frame, QPoint& position, int row);
    QWidget* createOutputRow(QWidget* frame, QPoint& position, int row);

    IMemAPI* mMemAPI;
};
