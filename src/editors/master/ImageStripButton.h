// A plain image button drawn from a strip of frames stacked vertically: frame 0 on, frame 1 off,
// frame 2 (when there is one) pressed. The editors use it where a button needs no memory binding.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class ImageStripButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    explicit ImageStripButton(QWidget* parent = nullptr, const QString& name = QString());

    void setCombinedImage(const QPixmap& strip);
    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_frames; }
    void setnSubImages(int frames);
    // The frame painted now.
    int currentFrame() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_strip;
    int m_frames = 1;
};
