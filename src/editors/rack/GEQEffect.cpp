/*
 * Builds the GEQ/EFFECT page as a column of empty frames and later fills them with rack strips
 * opened through the add-on's client services. The frames exist from construction on, but the
 * strips arrive only with postInitialize, which needs owner() and so a complete concrete object. A
 * strip is found again among its frame's children, not through a stored pointer.
 */
#include "GEQEffect.h"

#include "GEQEffectRack.h"
#include "IClientServices.h"
#include "RackAddOn.h"
#include "RackIEditorExtensions.h"

#include <QFrame>

namespace {

constexpr int kPlaceholderX = 10;
// Racks 1-4 and 5-8 are 71 apart, with a wider gap between the two groups.
constexpr int kPlaceholderY[GEQEffect::kRacks] = {32, 103, 174, 245, 332, 403, 474, 545};

} // namespace

GEQEffect::GEQEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    setObjectName(QStringLiteral("GEQEffect"));
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("GEQ/EFFECT"));
    for (int i = 0; i < kRacks; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("rack%1MounterPlaceHolder").arg(i + 1));
        // The frame takes the strip's own size, so a strip placed at (0, 0) covers it exactly.
        frame->setGeometry(kPlaceholderX, kPlaceholderY[i], GEQEffectRack::kWidth, GEQEffectRack::kHeight);
        frame->setFrameShape(QFrame::NoFrame);
        m_placeholders[i] = frame;
    }
    m_placeholders[kRacks - 1]->setFrameShadow(QFrame::Plain);
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    init();
}

QFrame* GEQEffect::placeholder(int rack) const {
    return rack >= 0 && rack < kRacks ? m_placeholders[rack] : nullptr;
}

// Null means a rack outside 0 to 7 or a frame that has no strip yet. Only direct children are
// searched, so widgets inside a strip are not considered.
QWidget* GEQEffect::strip(int rack) const {
    QFrame* frame = placeholder(rack);
    return frame ? frame->findChild<GEQEffectRackIEditorExtensions*>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

void GEQEffect::postInitialize(int) {
    RackAddOn* addOn = owner();
    if (!addOn || !addOn->clientServices())
        return;
    IClientServices* services = addOn->clientServices();
    for (int i = 0; i < kRacks; ++i) {
        QWidget* widget = nullptr;
        services->CS_openEditor(RackAddOn::classId(), RackAddOn::kRackStrip, &widget, nullptr, false);
        auto* rack = dynamic_cast<GEQEffectRackIEditorExtensions*>(widget);
        // A strip that does not open ends the filling: later placeholders stay empty.
        if (!rack)
            return;
        // The strip learns its rack before it is moved and shown, so it first appears with its own
        // rack number.
        rack->setRackNo(i);
        services->CS_reparent(rack, m_placeholders[i], QPoint(0, 0), true);
        rack->show();
    }
}
