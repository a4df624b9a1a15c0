// The form of the input patch page: a rounded frame holding the preset and Clear All buttons above
// the site where the page builds its grid area. Neither button is bound to a console parameter; the
// page acts on their clicks.
#pragma once

#include <QWidget>

class CFrame;
class COnOffButton;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

class I_Patch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 770;
    static constexpr int kInitialHeight = 544;

    explicit I_Patch(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~I_Patch() override;

    QVBoxLayout* vboxLayout = nullptr;
    CFrame* patch_frame = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QFrame* setupGroup = nullptr;
    COnOffButton* presetButton = nullptr;
    COnOffButton* clearAllButton = nullptr;
    QFrame* patchSite = nullptr;

protected:
    // Runs once the form is built; the page's own setting up waits for the memory interface.
    virtual void init() {}

    void languageChange();
};
