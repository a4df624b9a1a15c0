// Which console addresses an output port strip shows for a port, by port type and console model:
// the patch source with the pop-up's groups, attenuation, own delay, phase, meter, the port's
// name in the output-port table and the number the patch confirmation knows the port by.
#pragma once

#include "PatchConfirmFrame.h"
#include "PatchConfirmLookups.h"

#include <QString>
#include <QVector>

#include <utility>

namespace NSOutputPort {

enum PortType {
    kEsOutput = 0,
    kOmniOutput = 1,
    kSlot1Output = 2,
    kSlot2Output = 3,
    kSlot3Output = 4,
    k2trOutput = 5
};

using NSPatchCommon::kModel32;
using NSPatchCommon::kModel48;
using NSPatchCommon::kModelStageBox;

// Output patch sources (values of the patch-source parameters).
constexpr int kSourceNone = 0;
constexpr int kSourceMonitorL = 28;
constexpr int kSourceMonitorC = 30;
constexpr int kSourceLast = 182;
// The display tables of the output patch sources and of the output ports.
using NSPatchCommon::kOutputPortTable;
using NSPatchCommon::kOutputSourceTable;

struct AddressAt {
    QString address; // formed with the channel
    int channel = 0;
};

struct PortBinding {
    bool valid = false;
    AddressAt patchSource;
    QString grouping;
    QVector<std::pair<int, int>> removed; // pop-up entries taken out, first and last
    AddressAt attenuation;
    AddressAt delayTime;
    AddressAt delayOn;
    AddressAt phase;
    AddressAt meter;
    int portNameValue = 0;
    int confirmationPort = 0;
};

// Ports of a type on a model; 0 where the model has none of that type.
int portCount(int model, int type);
// The binding of port index of type on model; not valid outside the model's ports.
PortBinding portBinding(int model, int type, int index);
// The monitor output's own delay that a port fed from source shows; not valid unless source is a
// monitor output (MONITOR L, R or C).
bool monitorDelay(int source, AddressAt& time, AddressAt& on);
// The short name of the mix, matrix, stereo output or input channel that source names; false for
// NONE, the monitor and cue outputs and values outside the sources.
bool sourceName(int source, AddressAt& name);

} // namespace NSOutputPort
