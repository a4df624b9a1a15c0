#pragma once

#include "IEffectDisplay.h"

#include <QString>

#include <memory>

class ToralIMemAPI;

// The effect side of the memory interface: the effect engine's display, type names and lookups,
// the selected effect unit, effect recalls, and the effect-aware reads and writes that go through
// the engine.
class MemAPIEffects {
public:
    explicit MemAPIEffects(ToralIMemAPI& api) : mApi(api) {}
    MemAPIEffects(const MemAPIEffects&) = delete;
    MemAPIEffects& operator=(const MemAPIEffects&) = delete;

    // Never null: shows nothing until an engine is set.
    IEffectDisplay& display() const { return *mDisplay; }
    // Null puts back the display that shows nothing.
    void setDisplay(std::unique_ptr<IEffectDisplay> display) {
        mDisplay = display ? std::move(display) : std::make_unique<NoEffectDisplay>();
    }

    bool getFxParam(FX_PRMINFO& info, int element, int param, int channel, quint32 flags);
    bool setFxParam(int element, int param, int channel, int value, quint32 mask);
    bool isHiddenFxParam(int unit, int position);

    static int typeName2Index(const QString& name, int* io, int* code);
    int32_t unitTypeName(int unit, QString* name);
    static int32_t typeName(QString* name, int type);
    int32_t ioType(QString* name, int type);
    int selectedUnit(int* code);
    int32_t setCurrentUnit(int unit);
    int32_t recall(int entry, int unit);

private:
    ToralIMemAPI& mApi;
    std::unique_ptr<IEffectDisplay> mDisplay = std::make_unique<NoEffectDisplay>();
};
