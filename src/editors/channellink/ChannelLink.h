// The channel link page: for each of the 48 input channels and the 4 stereo inputs a button showing
// its link group (NONE or a letter) that opens a grid of the groups, Clear All, and the switches of
// the parameters the console links within a group, held as bits of two masks.
#pragma once

#include <QList>
#include <QWidget>

class COnOffButton;
class CPopup;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QGridLayout;
class QSignalMapper;
class QVBoxLayout;
class StateDisplayWidget;

class ChannelLink : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLinkChannels = 52;
    static constexpr int kInputChannels = 48;
    static constexpr int kFirstMaskBits = 9;
    static constexpr int kSecondMaskBits = 28;
    // Stereo input n (from 0) without a group is stored as this plus n.
    static constexpr int kFirstStereoNone = 27;
    static constexpr int kLargestShownGroup = 30;

    ChannelLink(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~ChannelLink() override;

    virtual IMemAPI* memapi() const { return nullptr; }

    const QList<StateDisplayWidget*>& linkButtons() const { return m_linkButtons; }
    const QList<CPopup*>& linkPopups() const { return m_linkPopups; }
    const QList<COnOffButton*>& firstMaskButtons() const { return m_firstMask; }
    const QList<COnOffButton*>& secondMaskButtons() const { return m_secondMask; }
    const QList<CSimpleNotifier*>& linkNotifiers() const { return m_linkNotifiers; }
    bool on32Channels() const { return m_on32; }

    // The form's widgets.
    QGridLayout* gridLayout = nullptr;
    QWidget* page = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QFrame* chLinkmap_frame = nullptr;
    QFrame* linkParam_frame = nullptr;
    COnOffButton* clear_all_btn = nullptr;

public slots:
    void setText(const QString&) {}
    // Builds the link buttons, pop-ups and link-group notifiers for the console's model; once.
    virtual void postInitialize(IMemAPI& server);
    void click_clear_all();
    void updateLinkParam1(int mask);
    void updateLinkParam2(int mask);
    void clickLinkParam1Btn(int bit);
    void clickLinkParam2Btn(int bit);
    void clickLinkMap(int value, CPopup* sender);
    void updateLinkMap(int value, CSimpleNotifier* sender);

protected:
    // The two mask notifiers, made by the editor once bound.
    CSimpleNotifier* m_firstMaskNotifier = nullptr;
    CSimpleNotifier* m_secondMaskNotifier = nullptr;

private:
    void buildForm();
    void buildMaskButtons();
    static void showMask(const QList<COnOffButton*>& buttons, int mask);
    static void editMask(CSimpleNotifier* notifier, const QList<COnOffButton*>& buttons, int bit);

    QList<StateDisplayWidget*> m_linkButtons;
    QList<CPopup*> m_linkPopups;
    QList<COnOffButton*> m_firstMask;
    QList<COnOffButton*> m_secondMask;
    QList<CSimpleNotifier*> m_linkNotifiers;
    QSignalMapper* m_firstMapper = nullptr;
    QSignalMapper* m_secondMapper = nullptr;
    bool m_built = false;
    bool m_on32 = false;
};
