// Shows one frame of an image strip as a state: the value is the frame.
#pragma once

#include <QPixmap>
#include <QWidget>

class ImageStateDisplay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    explicit ImageStateDisplay(QWidget* parent = nullptr, const QString& name = QString());

    void setCombinedImage(const QPixmap& strip);
    int nSubImages() const { return m_frames; }
    void setnSubImages(int frames);
    int value() const { return m_value; }

public slots:
    void setValue(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_strip;
    int m_frames = 1;
    int m_value = 0;
};
