#pragma once

#include "IMemAPI.h"

class QObject;

// Binds parameter-bound objects to their addresses for a window's channel: picks the parsed
// entry that serves the channel, resolves relative channels and parameters, and walks whole
// object trees, children before their parents. Qt Core only: the workspace's windows come
// from the installed widget side.
class WidgetBinder {
public:
    // The operation of one pass of the binding walk.
    enum EActionMode { eBlockSignals = 0, eUnblockAndRefresh = 1, eAssign = 2, eRefresh = 3 };

    static int32_t assignServerChannel(IMemAPI& memAPI, TMemProxy* proxy, int channel);
    static int32_t assignServer(IMemAPI& memAPI, QObject* root, int channel);
    static void walk(IMemAPI& memAPI, QObject* object, EActionMode mode, int channel);
    // Refreshes every proxy of the widget's tree, or of every window of the workspace when the
    // widget is null; runs on the GUI thread.
    static void refresh(IMemAPI& memAPI, QObject* widget);

    // The entry of the parsed address that serves the window channel, or null.
    static const IMemAPI::TSingleAddress* pickEntry(const IMemAPI::TCompleteAddress& parsed, int channel);
    // Resolves relative channel codes and marked parameters of the entry for the window channel.
    static IMemAPI::TSingleAddress resolve(const IMemAPI::TSingleAddress& entry, int channel);
};
