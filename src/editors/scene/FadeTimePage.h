// The FADE TIME tab of the Scene window: the current scene's fading switch and fade time, one fade
// switch per channel and bus on its absolute address, and set and clear all for the input and
// the output side, each as one undo step.
#pragma once

#include <QWidget>

#include <vector>

class CDial;
class COnOffButton;
class CTextSlider;
class IMemAPI;
class QButtonGroup;
class QFrame;

class FadeTimePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInputs = 48;
    static constexpr int kStereoInputs = 8;
    static constexpr int kDCAs = 8;
    static constexpr int kMixes = 16;
    static constexpr int kMatrices = 8;
    static constexpr int kStereo = 3;
    // The inputs that the 32-channel console lacks start here (1-based).
    static constexpr int kFirst48ModelInput = 33;

    explicit FadeTimePage(QWidget* parent = nullptr);

    void setMemApi(IMemAPI* memAPI) { mMemAPI = memAPI; }
    // Hides the inputs the console model lacks.
    void adjustToModel();
    // The switches of the input side (inputs, stereo inputs, DCA groups) or of the output side
    // (mixes, matrices, stereo), in the order the bulk operations visit them.
    std::vector<COnOffButton*> sideButtons(bool input) const;
    COnOffButton* inputSwitch(int n) const;

    QFrame* frame48 = nullptr;
    COnOffButton* setAll_Input = nullptr;
    COnOffButton* clearAll_Input = nullptr;
    COnOffButton* setAll_Output = nullptr;
    COnOffButton* clearAll_Output = nullptr;
    COnOffButton* fading_Button = nullptr;
    CDial* dialFadeTime = nullptr;
    CTextSlider* tsFadeTime = nullptr;

public slots:
    void setAllInput();
    void clearAllInput();
    void setAllOutput();
    void clearAllOutput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Group { kInputGroup, kDCAGroup, kStereoInputGroup, kMixGroup, kMatrixGroup, kStereoGroup, kGroups };
    void bulk(bool input, bool on);

    IMemAPI* mMemAPI = nullptr;
    QButtonGroup* mGroups[kGroups] = {};
    COnOffButton* mInputs[kInputs] = {};
};
