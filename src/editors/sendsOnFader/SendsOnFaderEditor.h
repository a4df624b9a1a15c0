// The Sends On Fader window: one selector button per mix (16) and matrix (8), drawn in the bus's
// colour, captioned with its name, one double-width button per stereo pair; the target bus is
// checked and every button shows the off image while the mode is off. A click switches the mode
// on and selects the bus; everything the console changes shows at once.
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include <array>

class ButtonEventFilter;
class CNameEditor;
class COnOffButton;
class CSimpleNotifier;
class IMemAPI;
class QAbstractButton;
class TNameObserver;

class SendsOnFaderEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMixes = 16;
    static constexpr int kMatrices = 8;
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 238;
    static constexpr int kButtonWidth = 64;
    static constexpr int kButtonHeight = 11;

    SendsOnFaderEditor(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~SendsOnFaderEditor() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void updateButton(bool isMix, int index, bool on);

    COnOffButton* mixButton(int index) const;
    COnOffButton* matrixButton(int index) const;
    COnOffButton* button(bool isMix, int index) const;
    int mixButtonIndex(const QObject* button) const;
    int matrixButtonIndex(const QObject* button) const;
    CNameEditor* mixNameEditor(int index) const;
    CNameEditor* matrixNameEditor(int index) const;
    CNameEditor* nameEditor(bool isMix, int index) const;
    int mixNameEditorIndex(const QObject* editor) const;
    int matrixNameEditorIndex(const QObject* editor) const;
    int nameEditorIndex(bool isMix, const QObject* editor) const;
    TNameObserver* mixNameObserver(int index) const;
    TNameObserver* matrixNameObserver(int index) const;
    TNameObserver* nameObserver(bool isMix, int index) const;
    CSimpleNotifier* pairNotifier(bool isMix, int index) const;
    // The caption filter installed on a button now; null when it has none.
    ButtonEventFilter* captionFilter(const QAbstractButton* button) const;
    // Caption filters alive among the buttons' children.
    int captionFilterCount() const;
    // The image strip chosen for the mode, the pair state and the bus.
    static QString imageFor(bool on, bool paired, int index);

public slots:
    virtual void postInitialize(int ch);
    virtual void sendsOnFaderOnOffChanged(int v);
    virtual void selEncMixChanged(int selectedMix);
    virtual void selEncMatrixChanged(int selectedMatrix);
    virtual void processSelEncChanged(bool isMix, int enc);
    virtual void faderFlipSelChanged(int v);
    virtual void processFaderFlipSelChanged(bool isMix);
    virtual void mixPairChanged(int isPaired);
    virtual void matrixPairChanged(int isPaired);
    virtual void processPairChanged(bool isMix, int isPaired);
    virtual void mixNameChanged(QString name);
    virtual void matrixNameChanged(QString name);
    virtual void processNameChanged(bool isMix, QString name);
    virtual void mixButtonClicked();
    virtual void matrixButtonClicked();

protected:
    virtual void init();

private:
    void buildButtons();
    int count(bool isMix) const { return isMix ? kMixes : kMatrices; }
    int read(int param) const;
    void write(int param, int value);
    // The pair parameter of the bus reads 1; any other value counts as single.
    bool paired(bool isMix, int index) const;
    QString busName(bool isMix, int index) const;
    void installCaption(bool isMix, int index, const QString& caption);

    std::array<COnOffButton*, kMixes> m_mixButtons{};
    std::array<COnOffButton*, kMatrices> m_matrixButtons{};
    QMap<const QAbstractButton*, ButtonEventFilter*> m_filters;
    std::array<TNameObserver*, kMixes> m_mixNameObservers{};
    std::array<TNameObserver*, kMatrices> m_matrixNameObservers{};
    std::array<CNameEditor*, kMixes> m_mixNameEditors{};
    std::array<CNameEditor*, kMatrices> m_matrixNameEditors{};
    std::array<CSimpleNotifier*, kMixes> m_mixPairNotifiers{};
    std::array<CSimpleNotifier*, kMatrices> m_matrixPairNotifiers{};
    bool m_busy = false;
};
