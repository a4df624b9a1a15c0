// The form both meter pages share, named per page: the page over a container and a base frame
// with the page's background, the peak-hold switch and the metering-point pop-up.
#pragma once

#include <QString>

class COnOffButton;
class CPopup;
class QFrame;
class QWidget;

constexpr int kMeterPageHeight = 517;
constexpr int kMeterBaseWidth = 940;
constexpr int kMeterBaseHeight = 515;
extern const char* const kMeterInputBackground;
extern const char* const kMeterInput32Background;
extern const char* const kMeterOutputBackground;

struct MeterPageNames {
    const char* page;
    int pageWidth;
    const char* container;
    const char* base;
    const char* peakHold;
    const char* popup;
    const char* pointAddress;
    const char* pointLabels;
    const char* background;
};

class MeterPageForm {
public:
    void setupUi(QWidget* page, const MeterPageNames& names);
    // Fills the base frame with the background image of that path.
    void setBackground(const QString& path);

    QWidget* container = nullptr;
    QFrame* base = nullptr;
    COnOffButton* peakHold = nullptr;
    CPopup* point = nullptr;
};
