#pragma once

#include "ToralIMemAPI.h"

#include <QStringList>

#include <cstdint>

class QWidget;

// Takes the console memory down and builds it again for a new session or before a load: the
// running synchronisation, the background task, the entry objects, the undo stores, the notifiers
// and the memory itself. The task is asked to end and waited for, never killed.
class SessionRebuild {
public:
    // A wait for the task beyond this is written to the log; the wait goes on.
    static constexpr int kTaskWaitLogMs = 10000;

    explicit SessionRebuild(ToralIMemAPI& api) : mApi(api) {}

    void reset2defaults(bool rebuild);
    // kE_FAIL without preferences, else the model type's answer.
    std::int32_t reloadModel();
    // The names of the modified library files, in the order the question lists them.
    QStringList dirtyLibraryFiles();
    // Asks about the modified library files, naming what drops them.
    bool canResetLibFile(QWidget* parent, ToralIMemAPI::LibFileDrop by);

private:
    void endTask();
    // The marks of a selective synchronisation go, and their timer stops.
    void dropSelections();

    ToralIMemAPI& mApi;
};
