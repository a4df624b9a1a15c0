#include "ButtonEventFilter.h"

#include "IMemAPI.h"
#include "MemIds.h"
#include "Utilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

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
            m_memAPI->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip, 0, 1,
                                       m_memAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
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
    painter.setFont(font);
    painter.setPen(button->isChecked() ? Qt::black : Qt::white);
    painter.drawText(button->rect(), Qt::AlignCenter, m_caption);
}
