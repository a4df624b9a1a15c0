// Fills the main window's "&View" menu each time it opens: the layers of the active strip window,
// or a single disabled "None".
#pragma once

#include <QObject>

class IClientServices;

class SaveLoadQObject : public QObject {
    Q_OBJECT
public:
    explicit SaveLoadQObject(IClientServices* services);

    static const QString& viewMenuTitle();

public slots:
    void layerMenuAboutToShow();

private:
    IClientServices* m_services;
};
