#include "ButtonEventFilter.h"

#include "FontMap.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "UndoEdit.h"
#include "Utilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kCaptionPoints = 8;
constexpr int kSmallestPixels = 6;
const char* const kCaptionFamily = "Dewarden Dot Font 1";
} // namespace

QFont ButtonEventFilter::captionFont(int buttonHeight) {
    const QString family = QString::fromLatin1(kCaptionFamily);
    const QStringList faces = FontMap::substitutes(family);
    QFont font(faces.isEmpty() ? family : faces.first());
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(kCaptionPoints));
    // The point size is taller than the button on any common screen: the pixel size steps down
    // until a line fits, so the names read alike offscreen, under X11 and at any screen resolution.
    if (QFontMetrics(font).height() > buttonHeight) {
        int pixels = std::max(kSmallestPixels, buttonHeight);
        font.setPixelSize(pixels);
        while (pixels > kSmallestPixels && QFontMetrics(font).height() > buttonHeight)
            font.setPixelSize(--pixels);
    }
    return font;
}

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
        // The bus is already the target: only the mode goes on, the button keeps its state. The
        // mode takes no undo step.
        if (m_memAPI) {
            const NoUndoStep notUndone;
            m_memAPI->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectFaderFlip,
                                       0, 1, m_memAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        }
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
    const QFont font = captionFont(button->height());
    painter.setFont(font);
    painter.setPen(button->isChecked() ? Qt::black : Qt::white);
    // A long name is elided rather than run over the button's edges.
    const QString shown = QFontMetrics(font).elidedText(m_caption, Qt::ElideRight, button->width() - 2);
    painter.drawText(button->rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
