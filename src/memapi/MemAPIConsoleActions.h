#pragma once

#include "NamedFunctions.h"

#include <cstdint>

class QObject;
class ToralIMemAPI;

// What the console's named functions do to the editor's memory: library operations, channel copy,
// paste, move and clear, and the library-attribute signal. The decoding lives in NamedFunctions.
class MemAPIConsoleActions {
public:
    explicit MemAPIConsoleActions(ToralIMemAPI& api) : mApi(api) {}
    MemAPIConsoleActions(const MemAPIConsoleActions&) = delete;
    MemAPIConsoleActions& operator=(const MemAPIConsoleActions&) = delete;

    // 0 or the memory's code.
    int32_t libraryAction(const NamedFunctions::LibAction& action);
    // Operation 0 to 3; 0 when it was done.
    int32_t channelOperation(int operation, int selector, int a, int b, int c);
    // Emits the library-attribute signal on the GUI thread.
    void libraryAttributeChanged(int kind, int index, int channel);
    static void libraryAttributeChangedBridge(QObject* qself, int kind, int index, int channel);

private:
    ToralIMemAPI& mApi;
};
