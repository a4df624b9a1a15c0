// A frame that animates a fold-out panel: a moving image slides down over the closed image while
// it opens and back up while it closes; the owner shows the panel's contents once it is open.
#pragma once

#include <QFrame>
#include <QPixmap>

class QTimer;

class CAnimMenu : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QPixmap closeImage READ closeImage WRITE setCloseImage)
    Q_PROPERTY(QPixmap moveImage READ moveImage WRITE setMoveImage)
    Q_PROPERTY(QPixmap openImage READ openImage WRITE setOpenImage)
public:
    enum AnimWindowStatus { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };
    Q_ENUM(AnimWindowStatus)
    static constexpr int kStepMs = 20;
    static constexpr int kStepRows = 2;

    explicit CAnimMenu(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap closeImage() const { return mClose; }
    QPixmap moveImage() const { return mMove; }
    QPixmap openImage() const { return mOpen; }
    AnimWindowStatus state() const { return mState; }
    int position() const { return mPosition; }
    QTimer* animationTimer() const { return mTimer; }
    void setAnimStatus(AnimWindowStatus state);

public slots:
    void setCloseImage(const QPixmap& image);
    void setMoveImage(const QPixmap& image);
    void setOpenImage(const QPixmap& image);
    void startAnimation();
    void setOpen(bool open);
    void animProc();

signals:
    void stateChanged(CAnimMenu::AnimWindowStatus);
    void showMenu(bool);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeSize(const QPixmap& image);

    QPixmap mClose;
    QPixmap mMove;
    QPixmap mOpen;
    QTimer* mTimer = nullptr;
    int mPosition = 0;
    AnimWindowStatus mState = kClosed;
};
