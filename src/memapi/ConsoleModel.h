#pragma once

#include <QtGlobal>

#include <cstdint>

class QObject;
class ToralIMemAPI;

// The console model of the memory (32, 48 or the stage-box variant) and what follows a change of
// it, the selected-channel link and the version questions asked when going online.
class ConsoleModel {
public:
    explicit ConsoleModel(ToralIMemAPI& memAPI) : mApi(memAPI) {}
    ~ConsoleModel();
    ConsoleModel(const ConsoleModel&) = delete;
    ConsoleModel& operator=(const ConsoleModel&) = delete;

    static int modelNameToModelType(quint32 code);
    static quint32 modelTypeToModelName(int type);

    int modelType(int* code);
    bool is48Model(int* code);
    int32_t setModelType(int type);
    // The model-name notifier: every change of the stored model, also by the console, runs
    // modelNameChanged.
    QObject* modelNameObserver();
    void releaseModelNameObserver();
    void modelNameChanged();
    // Applies the model type of the preferences, as after loading or at start.
    void reloadModel();
    int32_t postInitialize();
    int32_t setSelChLink(bool on);
    bool isSelChLink(int* code);
    // Sends the memory version request, starts its time-out and asks for the software versions.
    void askConsoleVersions();
    int32_t swapHAParamsAndIOPatch(bool towardsStageBox);

private:
    ToralIMemAPI& mApi;
    QObject* mModelNameNotifier = nullptr;
};
