// The main window: its central widget is the component's workspace; closing it asks to save a
// changed session. Key presses that reach it go no further.
#pragma once

#include <QMainWindow>
#include <QRecursiveMutex>

#include <cstdint>

class IMemAPI;

class CForeignWindowWrapper : public QMainWindow {
    Q_OBJECT
public:
    static const QString& title();

    // The program passes handle 0: a top-level window.
    CForeignWindowWrapper(std::uint64_t foreignParent, const QPoint* position, const QSize* size);

    // A handle equal to the current one changes nothing; a null handle leaves the window top-level.
    void mySetParent(std::uint64_t foreignParent, const QPoint* position, const QSize* size, bool unused);
    std::uint64_t foreignParent() const { return m_foreignParent; }

    void setMemAPI(IMemAPI* memAPI) { m_memAPI = memAPI; }
    IMemAPI* memAPI() const { return m_memAPI; }

public slots:
    virtual void hide();

signals:
    void aboutToHide();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether the window may close now; asks to save a changed session.
    bool closeAllowed();

    std::uint64_t m_foreignParent = 0;
    QRecursiveMutex m_parentLock;
    IMemAPI* m_memAPI = nullptr;
};
