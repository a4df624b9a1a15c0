// The unit views of the external head amps: a KV6TB unit of eight channels (on a slot port, or on
// the ES link of the ES console) and an NV27-ES stage box of sixteen. Each channel has a gain knob
// with its display, a +48 V switch and a high-pass switch; the unit shows its number, the device
// type the console reports there and the console's +48 V master.
#pragma once

#include <QVector>
#include <QWidget>

class CDial;
class CLabelDisplay;
class COnOffButton;
class CPixmapSwitcher;
class CPopup;
class IMemAPI;
class QFrame;
class QLabel;
class RackAddOn;

struct HAChannelWidgets {
    CDial* knobGain = nullptr;
    CLabelDisplay* labelDisplayGain = nullptr;
    COnOffButton* onOffPhantom = nullptr;
    COnOffButton* onOffHPF = nullptr;
    QLabel* labelNo = nullptr;
};

// What both unit views share: the number box, the ES frame, the module panel with its channel rows
// and the master lamp.
class HAUnitBase : public QWidget {
    Q_OBJECT
public:
    virtual void setNo(int n) = 0;
    // Fits the small texts to their fields once the window server has set the window's font size.
    virtual void postInitialize();
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual RackAddOn* owner() const { return nullptr; }
    int no() const { return m_no; }
    const QVector<HAChannelWidgets>& channels() const { return m_channels; }

    QLabel* pixmapLabel1 = nullptr;
    CPixmapSwitcher* pixmapSwitcherRackNo = nullptr;
    CPixmapSwitcher* pixmapSwitcherType = nullptr;
    QFrame* frameEsSlot = nullptr;
    QLabel* labelEs = nullptr;
    QLabel* labelSlotNo = nullptr;
    CPixmapSwitcher* pixmapSwitcherModule = nullptr;
    CPixmapSwitcher* pixmapSwitcherPhantomMaster = nullptr;

public slots:
    virtual void updateWidgets() = 0;

protected:
    HAUnitBase(QWidget* parent, const char* formName, int height, int rows, const char* moduleImage,
               const char* numberImage, const QRect& typePlace, const char* typeImage, int esFrameY);
    void finishConstruction(const char* name, Qt::WidgetAttribute attribute);
    int read(short element, short param, short channel) const;
    int modelType() const;
    // Type and visibility of the channel rows and the master lamp for the device at index.
    void showDevice(int index);
    void watchDevice(int index);

    int m_no = 0;
    QVector<HAChannelWidgets> m_channels;
};

class ExternalHARack_KV6TB : public HAUnitBase {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 79;
    static constexpr int kChannels = 8;

    ExternalHARack_KV6TB(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    void setNo(int n) override;
    virtual bool portRoute() const = 0;
    // The ES route: the ES model and a page made for it; else the converter-port route.
    bool esRoute() const;

    CPopup* popupSlot = nullptr;

public slots:
    void updateWidgets() override;
};

class ExternalHARack_NV27ES : public HAUnitBase {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 168;
    static constexpr int kChannels = 16;

    ExternalHARack_NV27ES(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    void setNo(int n) override;

public slots:
    void updateWidgets() override;
};
