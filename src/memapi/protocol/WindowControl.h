#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QUuid>

class IMemAPI;

// The editor windows the console may open by name: the registrations of the editors, and the
// opening of the registered window on the GUI thread when the console asks for it.
class WindowControl {
public:
    explicit WindowControl(IMemAPI& memAPI) : mMemAPI(memAPI) {}

    // Registers an editor window under its eight-character name and number; false for another name.
    bool registerWindow(const char* name, const QUuid& clsid, int index, quint16 number);
    QMap<QString, QPair<QUuid, int>> registrations() const;
    // True when the preferences let the console open editor windows.
    bool fromConsole();
    // The console asked for the window of this name and number: opened on the GUI thread, if
    // registered.
    void open(const QByteArray& name, int number);
    // Opens (or closes, when it is the active window) the editor; on the GUI thread.
    void openEditor(const QUuid& clsid, int subId);

private:
    IMemAPI& mMemAPI;
    mutable QMutex mLock;
    QMap<QString, QPair<QUuid, int>> mWindows;
};
