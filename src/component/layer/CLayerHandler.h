// Turns a strip window's layers into a menu: the pop-up on a context-menu request and the
// contents of the main window's "&View" menu. It reads and changes the window's fold mask only
// through layerBase.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QSettings;
class layerBase;

class CLayerHandler : public QObject {
    Q_OBJECT
public:
    explicit CLayerHandler(QObject* parent);

    // The first of object and its ancestors that is a strip window.
    static layerBase* findLayer(QObject* object);
    // Fills the menu with "Show All", "Hide All" and one checkable entry per foldable layer;
    // true when the window has a foldable layer.
    bool populateLayerMenu(QMenu* menu, layerBase* layer);
    // Runs the layer menu of that window at the position (in the window's coordinates).
    bool executeLayerMenu(layerBase* layer, const QPoint& position);

    layerBase* getCurrentLayerBase() const;
    static void setBitMask(layerBase* layer, std::uint32_t mask);
    static std::uint32_t getBitMask(layerBase* layer);
    // Sets a stored default layering on the window; nothing changes without one.
    static void applyDefaultLayering(layerBase* layer);
    // Where default layerings are kept: the user's settings.
    static std::unique_ptr<QSettings> openDefaultStore();
    static QString defaultKey(const layerBase* layer);

public slots:
    void changeLayer(QAction* action);
    void showAll();
    void foldAll();
    void setDefault();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool runMenu(QWidget* parent, layerBase* layer, const QPoint& globalPosition);
};
