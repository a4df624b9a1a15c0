// Shots of editor windows: the component is built with the real memory interface, offline, each
// listed editor is opened through the window server and its window written as <name>.png to the
// screenshot folder. Every editor subsystem adds its windows to the list in WindowShots.cpp.
#pragma once

#include <QSize>
#include <QString>
#include <QVector>

namespace K9WindowShots {

struct Shot {
    QString name;
    QString path; // empty when it could not be written
    QSize size;   // the window's size
};

// Opens every listed editor and the workspace scenes and writes their pictures. Needs an
// application object.
QVector<Shot> takeAll();

} // namespace K9WindowShots
