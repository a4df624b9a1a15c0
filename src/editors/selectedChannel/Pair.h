// The pair handlers: each shows or hides one named control of its class inside a generated mix
// send cell, found by the cell number of the pair.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

// The control classes in the order of the kind index passed to setChildVisible.
extern const char* const widgetKindString[3];
// The object-name pattern of each kind; "%1" stands for the cell number.
extern const QString pairWidgetNames[3];

class ParentPair {
public:
    virtual ~ParentPair() = default;
    // side 0 or 1 within the pair whose first cell is pairIndex (from 0) in the form's mix cells.
    virtual void setChildVisible(QObject* cell, unsigned side, int kind, std::uint8_t pairIndex,
                                 bool visible) = 0;

protected:
    // The one descendant of cell with the kind's name for that cell, or null when none or several.
    static QObject* uniqueNamedChild(QObject* cell, unsigned side, int kind, std::uint8_t pairIndex);
};

template <class T> class Pair : public ParentPair {
public:
    void setChildVisible(QObject* cell, unsigned side, int kind, std::uint8_t pairIndex,
                         bool visible) override {
        if (auto* widget = qobject_cast<T*>(uniqueNamedChild(cell, side, kind, pairIndex)))
            widget->setVisible(visible);
    }
};
