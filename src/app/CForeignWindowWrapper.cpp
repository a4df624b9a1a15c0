#include "CForeignWindowWrapper.h"

#include "IMemAPI.h"
#include "K9Version.h"
#include "MainThread.h"
#include "TDocuSaveLoad.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMutexLocker>

const QString& CForeignWindowWrapper::title() {
    static const QString text = QStringLiteral(K9RX_PROGRAM_TITLE);
    return text;
}

CForeignWindowWrapper::CForeignWindowWrapper(std::uint64_t foreignParent, const QPoint* position,
                                             const QSize* size)
    : QMainWindow(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    QMutexLocker locker(&m_parentLock);
    mySetParent(foreignParent, position, size, false);
}

void CForeignWindowWrapper::mySetParent(std::uint64_t foreignParent, const QPoint* position,
                                        const QSize* size, bool) {
    QMutexLocker locker(&m_parentLock);
    if (foreignParent == m_foreignParent)
        return;
    // Embedding in a window of another program is not offered: the window stays top-level.
    Q_UNUSED(position);
    Q_UNUSED(size);
    m_foreignParent = 0;
}

void CForeignWindowWrapper::hide() {
    emit aboutToHide();
    QMainWindow::hide();
}

void CForeignWindowWrapper::keyPressEvent(QKeyEvent*) {}

bool CForeignWindowWrapper::closeAllowed() {
    if (!m_memAPI || !NS_Utilities::mainThreadRunning())
        return true;
    // Unsaved library console files are asked about first, as New and Open Session do.
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(m_memAPI))
        if (!QApplication::activeModalWidget() && !toral->canResetLibFile(this))
            return false;
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(m_memAPI->MAPI_qself());
    if (!document || !document->DSL_documentDirty())
        return true;
    // A changed session is never dropped behind an open dialog's back: the window stays.
    if (QApplication::activeModalWidget())
        return false;
    // The question New and Open ask: a session opened from a file or saved to one names it and
    // Yes saves there; only a session without a file asks for one. Only a save that reports
    // success lets the changes go.
    return document->DSL_discardCurrentDocument(this, 0) == NS_Utilities::TDocuSaveLoad::kOk;
}

void CForeignWindowWrapper::closeEvent(QCloseEvent* event) {
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
