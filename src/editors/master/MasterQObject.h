// Keeps the Synchronization menu in line with the online word: each time the menu is about to
// open, "Offline Edit" is checked while the user's online bit is clear, and "Re-Synchronize..."
// is enabled only while the editor is online.
#pragma once

#include <QObject>

class IClientServices;
class IMemAPI;

class MasterQObject : public QObject {
    Q_OBJECT
public:
    static const QString& menuTitle();

    MasterQObject(IClientServices* services, IMemAPI* memAPI, QObject* parent = nullptr);

    // Connects the menu's aboutToShow() once; false while the menu does not exist.
    bool connectMenu();

public slots:
    void menuAboutToShow();

private:
    IClientServices* m_services;
    IMemAPI* m_memAPI;
};
