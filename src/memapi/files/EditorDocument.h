#pragma once

#include "ConsoleFileCodec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class IClientServices;
class QDataStream;
class ToralIMemAPI;

// What the editor document writes and reads: the editor file (the version record, the console
// image, the selections, the preference record and the window state), the console file on its own
// and the whole state inside another stream. Loading checks a whole file before anything of the
// session changes.
class EditorDocument {
public:
    static constexpr int kEditorFile = 0;
    static constexpr int kConsoleFile = 1;
    static constexpr int kWholeState = 2;
    // The preference record of the whole state carries the remembered ports.
    static constexpr int kPreferencesWithPorts = 1;

    // A record about to be written into the memory: its name and id, and how far the load is.
    using Progress = std::function<void(const QString& label, std::int64_t done, std::int64_t total)>;

    explicit EditorDocument(ToralIMemAPI& api) : mApi(api) {}

    // 0 or the first failure; kE_FAIL for an unknown kind.
    std::int32_t save(QDataStream& stream, int kind);
    std::int32_t load(QDataStream& stream, int kind);
    // Whether the rest of the stream's device is a loadable document of the kind; reads it, leaves
    // the session as it is. A file cut short or damaged has its cause in problem (may be null).
    std::int32_t loadTest(QDataStream& stream, int kind, QString* problem = nullptr);

    // The Master window's re-synchronisation editor.
    static constexpr int kResynchroniseEditor = 3;
    static void openResynchronisation(IClientServices& services);

    // The model type in effect: the preferences' when there are any, else the memory's.
    int modelInEffect();
    // The model type noted before the session was erased for this load; online it stays.
    void setModelInEffect(int type) { mModelInEffect = type; }

    // Replaces the progress display of a console image load (by default a dialog on the GUI thread).
    void setProgress(Progress progress) { mProgress = std::move(progress); }

private:
    std::int32_t saveEditorFile(QDataStream& stream, int preferenceMode);
    std::int32_t loadEditorFile(QDataStream& stream, int preferenceMode);
    std::int32_t saveConsoleFile(QDataStream& stream);
    std::int32_t loadConsoleImage(const QByteArray& image, ConsoleFileCodec::Administrator administrator);

    ToralIMemAPI& mApi;
    Progress mProgress;
    int mModelInEffect = -1;
};
