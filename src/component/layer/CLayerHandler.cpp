/*
 * Builds a menu from a strip window's foldable layers and turns the chosen entry into a new fold
 * mask on that window. A context-menu request arrives through eventFilter or executeLayerMenu;
 * both go to runMenu, which fills a temporary menu with populateLayerMenu and runs it. A chosen
 * entry reaches changeLayer, showAll or foldAll, and these act on the handler's parent, so the
 * window passed in must be that parent for the menu to match. setDefault stores the mask under the
 * window's own key, and applyDefaultLayering puts it back.
 */
#include "CLayerHandler.h"

#include "ProgramSettings.h"
#include "layerBase.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QWidget>

namespace {
// A set bit means shown, so all 32 bits set shows every layer and 0 folds them all.
constexpr std::uint32_t kAllShown = 0xFFFFFFFFu;
constexpr int kNoLayer = -1;
} // namespace

CLayerHandler::CLayerHandler(QObject* parent) : QObject(parent) {}

layerBase* CLayerHandler::findLayer(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (auto* layer = dynamic_cast<layerBase*>(o))
            return layer;
    return nullptr;
}

layerBase* CLayerHandler::getCurrentLayerBase() const {
    return dynamic_cast<layerBase*>(parent());
}

void CLayerHandler::setBitMask(layerBase* layer, std::uint32_t mask) {
    if (layer)
        layer->setBitMask(mask);
}

std::uint32_t CLayerHandler::getBitMask(layerBase* layer) {
    return layer ? layer->getBitMask() : 0;
}

bool CLayerHandler::populateLayerMenu(QMenu* menu, layerBase* layer) {
    if (!menu)
        return false;
    // Cleared before the null test, so a menu filled earlier does not keep its entries when there
    // is no layer now.
    menu->clear();
    if (!layer)
        return false;
    // A refilled menu would otherwise gain a second connection, and one click would then toggle
    // the layer twice and leave it unchanged.
    disconnect(menu, &QMenu::triggered, this, &CLayerHandler::changeLayer);
    QAction* show = menu->addAction(tr("Show All"), this, &CLayerHandler::showAll);
    // The menu-wide triggered signal fires for these two entries as well, so changeLayer also runs
    // for them; with -1 its foldLayer call only lays the window out again.
    show->setData(kNoLayer);
    QAction* hide = menu->addAction(tr("Hide All"), this, &CLayerHandler::foldAll);
    hide->setData(kNoLayer);
    int j = 0;
    int k = 0;
    for (QString name = layer->layerName(j); !name.isEmpty(); name = layer->layerName(j)) {
        if (k == 0)
            menu->addSeparator();
        QAction* entry =
            menu->addAction(QStringLiteral("%1").arg(name).replace(QLatin1Char('_'), QLatin1Char('-')));
        entry->setData(k);
        entry->setCheckable(true);
        entry->setChecked(!layer->isLayerFolded(k));
        ++j;
        ++k;
    }
    if (k == 0) {
        show->setEnabled(false);
        hide->setEnabled(false);
    }
    connect(menu, &QMenu::triggered, this, &CLayerHandler::changeLayer);
    return j != 0;
}

bool CLayerHandler::runMenu(QWidget* parent, layerBase* layer, const QPoint& globalPosition) {
    QMenu menu(parent);
    if (!populateLayerMenu(&menu, layer))
        return false;
    layer->styleLayerMenu(&menu);
    menu.exec(globalPosition);
    return true;
}

bool CLayerHandler::executeLayerMenu(layerBase* layer, const QPoint& position) {
    auto* widget = dynamic_cast<QWidget*>(layer);
    if (!widget)
        return false;
    return runMenu(widget, layer, widget->mapToGlobal(position));
}

bool CLayerHandler::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        layerBase* layer = findLayer(object);
        auto* widget = qobject_cast<QWidget*>(object);
        if (layer && widget && runMenu(widget, layer, static_cast<QContextMenuEvent*>(event)->globalPos()))
            return true;
    }
    return QObject::eventFilter(object, event);
}

void CLayerHandler::changeLayer(QAction* action) {
    layerBase* layer = getCurrentLayerBase();
    if (!action || !layer)
        return;
    bool ok = false;
    const int k = action->data().toInt(&ok);
    if (!ok)
        return;
    layer->foldLayer(k, !layer->isLayerFolded(k));
}

void CLayerHandler::showAll() {
    setBitMask(getCurrentLayerBase(), kAllShown);
}

void CLayerHandler::foldAll() {
    setBitMask(getCurrentLayerBase(), 0);
}

std::unique_ptr<QSettings> CLayerHandler::openDefaultStore() {
    return openProgramSettings();
}

QString CLayerHandler::defaultKey(const layerBase* layer) {
    return layer->windowLayerName() + QStringLiteral("/Preferences/LayerDefault");
}

void CLayerHandler::setDefault() {
    layerBase* layer = getCurrentLayerBase();
    if (!layer)
        return;
    const std::unique_ptr<QSettings> store = openDefaultStore();
    // Stored as a signed 64-bit number so the full mask stays positive: 0xFFFFFFFF is written as
    // 4294967295, and applyDefaultLayering casts it back to the same 32 bits.
    store->setValue(defaultKey(layer), static_cast<qlonglong>(layer->getBitMask()));
    const QString failure = settingsWriteFailure(*store);
    if (!failure.isEmpty())
        qWarning("%s", qPrintable(failure));
}

void CLayerHandler::applyDefaultLayering(layerBase* layer) {
    if (!layer)
        return;
    const std::unique_ptr<QSettings> store = openDefaultStore();
    const QString key = defaultKey(layer);
    if (!store->contains(key))
        return;
    bool ok = false;
    const qlonglong mask = store->value(key).toLongLong(&ok);
    // A key that exists but does not parse as a number folds every layer, unlike a missing key,
    // which leaves the window as it is.
    setBitMask(layer, ok ? static_cast<std::uint32_t>(mask) : 0);
}
