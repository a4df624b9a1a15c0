// One session command (new, open, save, save as) run outside the menu's call chain: the memory
// lock is taken at once and held until the command starts 50 ms later.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class IClientServices;
class IMemAPI;

class SaveLoadHelper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 50;

    SaveLoadHelper(IMemAPI* memAPI, IClientServices* services, QWidget* parent, int command);

public slots:
    void performAction();

private:
    IMemAPI* m_memAPI;
    IClientServices* m_services;
    QPointer<QWidget> m_parent;
    int m_command;
};
