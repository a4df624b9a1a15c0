#include "ButtonEventFilter.h"

#include "IMemAPI.h"
#include "MemIds.h"
#include "Utilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kCaptionPoints = 8;
} // namespace

ButtonEventFilter::ButtonEventFilter(QAbstractButton* button, const QString& caption, IMemAPI* memAPI)
    : QObject(button), m_memAPI(memAPI), m_caption(caption) {}

bool ButtonEventFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!button->isChecked())
            return false;
        // The bus is already the target: only the mode goes on, the button keeps its state.
        if (m_memAPI)
            m_memAPI->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip,
                                       0, 1, m_memAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        return true;
    case QEvent::Paint: {
        if (m_painting)
            return false;
        m_painting = true;
        QPaintEvent own(static_cast<QPaintEvent*>(event)->region());
        QCoreApplication::sendEvent(button, &own);
        m_painting = false;
        paintCaption(button);
        return true;
    }
    default:
        return false;
    }
}

void ButtonEventFilter::paintCaption(QAbstractButton* button) {
    QPainter painter(button);
    QFont font(QStringLiteral("Dewarden Dot Font 1"));
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(kCaptionPoints));
    // The substitute for the dot font is taller than the button: fit it, and elide a long name,
    // so a caption never runs over the button's edges.
    if (QFontMetrics(font).height() > button->height())
        font.setPixelSize(std::max(6, button->height() - 1));
    painter.setFont(font);
    painter.setPen(button->isChecked() ? Qt::black : Qt::white);
    const QString shown = QFontMetrics(font).elidedText(m_caption, Qt::ElideRight, button->width() - 2);
    painter.drawText(button->rect(), Qt::AlignCenter, shown);
}
