// The class template of the strip windows: a row of identical strips of class T inside the
// window's scroll area, whose foldable sections fold together in every strip.
//
// T needs: a constructor (parent, name, flags), getLayeringData() returning its CLayerData with
// the layers in top-to-bottom order (the sections that never fold last), setLayerNumber(int),
// modifyOverride(int layer, bool shown, uint mask), and an outer QFrame (its first QFrame,
// depth first) covering the whole strip. A send column (CCompositeAux with layering) may be
// registered once per group of four sends; it folds those groups itself.
#pragma once

#include "CCompositeAux.h"
#include "CLayerData.h"
#include "CUserInterfaceServer.h"
#include "ConsoleLook.h"
#include "IMemAPI.h"
#include "TLayerWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QList>
#include <QMenu>
#include <QScrollArea>

#include <cstdint>

namespace NSStripWindow {

constexpr std::uint32_t kAllShown = 0xFFFFFFFFu;
constexpr int kMaskBits = 32;
// The window's frame around the row of strips.
constexpr int kBorder = 2;

inline bool bitSet(std::uint32_t mask, int bit) {
    return bit >= 0 && bit < kMaskBits && (mask & (1u << bit)) != 0;
}

// The first QFrame below the widget, depth first in child order.
inline QFrame* outerFrame(const QObject* widget) {
    for (QObject* child : widget->children()) {
        if (auto* frame = qobject_cast<QFrame*>(child))
            return frame;
        if (QFrame* inner = outerFrame(child))
            return inner;
    }
    return nullptr;
}

} // namespace NSStripWindow

template <class T> class TStripGroup : public QWidget {
public:
    TStripGroup(QWidget* parent, const char* name) : QWidget(parent) {
        if (name)
            setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_StaticContents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }

    T* addStrip(QWidget* parent, int n) {
        T* strip = new T(parent ? parent : this, nullptr, Qt::WindowFlags());
        strip->setObjectName(QStringLiteral("ChannelStrip%1").arg(n));
        strip->setAttribute(Qt::WA_StaticContents);
        layout()->addWidget(strip);
        strip->show();
        if (stripHeight == 0 || stripWidth == 0) {
            if (QFrame* frame = NSStripWindow::outerFrame(strip)) {
                stripWidth = frame->width();
                stripHeight = frame->height();
            }
            firstStrip = strip;
            availableMask = strip->getLayeringData().foldableMask();
        }
        strip->setLayerNumber(n);
        return strip;
    }

    QList<T*> strips() const {
        QList<T*> list;
        for (QObject* child : children())
            if (auto* strip = dynamic_cast<T*>(child))
                list.append(strip);
        return list;
    }

    // Stacks the shown layers of every strip from the top and fixes the row's height to theirs.
    void relayout() {
        int y = 0;
        for (T* strip : strips()) {
            iterationCursor = strip;
            y = relayoutStrip(*strip);
        }
        setFixedHeight(y);
        ++relayouts;
    }

    int stripCount = 0;
    int stripHeight = 0;
    int stripWidth = 0;
    std::uint32_t foldMask = NSStripWindow::kAllShown;
    std::uint32_t availableMask = 0;
    T* firstStrip = nullptr;
    T* iterationCursor = nullptr;
    // Relayouts done, for the window's callers to see that an equal mask changed nothing.
    int relayouts = 0;

private:
    int relayoutStrip(T& strip) {
        const CLayerData& data = strip.getLayeringData();
        const QList<QWidget*>& layers = data.layers();
        int y = 0;
        int k = 0;
        bool columnPlaced = false;
        for (int i = 0; i < layers.size(); ++i) {
            const bool available = NSStripWindow::bitSet(availableMask, i);
            const bool shown = !available || NSStripWindow::bitSet(foldMask, k);
            const bool show = strip.modifyOverride(i, shown, foldMask);
            QWidget* layer = layers.at(i);
            auto* column = qobject_cast<CCompositeAux*>(layer);
            if (column && column->hasLayering()) {
                if (!columnPlaced) {
                    // Bit j of the byte: the j-th group of four sends is shown.
                    const std::uint32_t rest = k < NSStripWindow::kMaskBits ? foldMask >> k : 0;
                    column->setLayerCollapsed(uchar(rest & 0xFFu));
                    column->setLayerMoved(y);
                    y += column->calcHeight();
                    columnPlaced = true;
                }
            } else if (layer) {
                if (show) {
                    if (layer->y() != y)
                        layer->move(0, y);
                    y += layer->height();
                    layer->setVisible(true);
                } else {
                    layer->setVisible(false);
                }
            }
            if (available)
                ++k;
        }
        return y;
    }
};

template <class T> class TStripWindow : public TLayerWindow {
public:
    TStripWindow(QWidget* parent, const char* name, Qt::WidgetAttribute attribute, int count,
                 const QString& title, int firstChannel)
        : TLayerWindow(parent, name, attribute, title, firstChannel) {
        m_group = new TStripGroup<T>(scrollArea()->viewport(), nullptr);
        m_group->stripCount = count;
        for (int n = firstChannel; n < firstChannel + count; ++n)
            m_group->addStrip(nullptr, n);
        m_group->adjustSize();
        setMaximumSize(maximumWidth_(), m_group->stripHeight + NSStripWindow::kBorder);
        resize(maximumSize());
        scrollArea()->setWidget(m_group);
    }

    TStripGroup<T>* stripGroup() const { return m_group; }

    QString layerName(int& index) override {
        if (!m_group || !m_group->firstStrip || index < 0)
            return QString();
        const CLayerData& data = m_group->firstStrip->getLayeringData();
        const std::uint32_t foldable = data.foldableMask();
        if (foldable != 0) {
            // The next foldable layer at or after index; none past the mask's last bit.
            while (index < NSStripWindow::kMaskBits && !NSStripWindow::bitSet(foldable, index))
                ++index;
            if (index >= NSStripWindow::kMaskBits)
                return QString();
        }
        return index < data.names().size() ? data.names().at(index) : QString();
    }
    bool isLayerFolded(int k) override {
        // Indices outside the mask are neither folded nor available.
        return m_group && k >= 0 && k < NSStripWindow::kMaskBits &&
               !NSStripWindow::bitSet(m_group->foldMask, k);
    }
    bool isLayerAvailable(int i) override {
        return m_group && NSStripWindow::bitSet(m_group->availableMask, i);
    }
    void foldLayer(int k, bool fold) override {
        if (!m_group)
            return;
        if (k >= 0 && k < NSStripWindow::kMaskBits)
            m_group->foldMask = fold ? (m_group->foldMask & ~(1u << k)) : (m_group->foldMask | (1u << k));
        applyFolding();
    }
    int stripCount() override { return m_group ? m_group->stripCount : 0; }
    void setBitMask(std::uint32_t mask) override {
        if (!m_group || mask == m_group->foldMask)
            return;
        m_group->foldMask = mask;
        applyFolding();
    }
    // The layer menu keeps the console's dark look, as the strips' own pop-ups do.
    void styleLayerMenu(QMenu* menu) override { ConsoleLook::apply(menu); }
    std::uint32_t getBitMask() override { return m_group ? m_group->foldMask : 0; }

    // The strips in the order they were added; empty without a row.
    QList<T*> stripList() const { return m_group ? m_group->strips() : QList<T*>(); }

    // Binds the strips in order to start, start + step, ...
    void assignStripChannels(IMemAPI* memAPI, int start, int step, const QList<T*>* strips = nullptr) {
        if (!memAPI)
            return;
        const QList<T*> list = strips ? *strips : stripList();
        int channel = start;
        for (T* strip : list) {
            memAPI->MAPI_assignServer(strip, short(channel));
            channel += step;
        }
    }

private:
    // Lays the strips out for the fold mask and fits the window and its frame to them (Hide All,
    // Show All and single folds alike). With the frame's updates suspended as well, the row
    // repaints once instead of at every step of the frame's resize.
    void applyFolding() {
        // Read before anything is suspended: the frame's state passes to this window.
        const bool ownUpdates = updatesEnabled();
        QWidget* frame = parentWidget();
        const bool frameUpdates = frame && frame->updatesEnabled();
        setUpdatesEnabled(false);
        if (frameUpdates)
            frame->setUpdatesEnabled(false);
        m_group->relayout();
        fitHeight();
        CUserInterfaceServer::resizeSubWindow(this);
        if (frameUpdates)
            frame->setUpdatesEnabled(true);
        setUpdatesEnabled(ownUpdates);
    }
    int maximumWidth_() const { return m_group->stripCount * m_group->stripWidth + NSStripWindow::kBorder; }
    void fitHeight() {
        const int height = m_group->maximumHeight() + NSStripWindow::kBorder;
        setMaximumHeight(height);
        resize(width(), height);
    }

    TStripGroup<T>* m_group = nullptr;
};
