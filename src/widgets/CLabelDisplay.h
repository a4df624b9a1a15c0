// The text label beside the bound widgets: shows a value, a name or a state, switches to an
// alternative text while a fader is held, blinks, and opens numeric entry on a double click.
#pragma once

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QPixmap>

#include <memory>

class QTimer;
namespace NS_Utilities {
class CNumEdit;
}

class CLabelDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
public:
    // The fill behind a disabled label without a strip.
    static constexpr QRgb kDisabledFill = 0xFF34363F;
    static constexpr int kAltDisplayHoldMs = 700;

    // May change the text and the number format before the numeric editor opens.
    class CEditTextPreprocessor {
    public:
        virtual ~CEditTextPreprocessor() = default;
        virtual void preprocess(QString& text, QString& format) = 0;
    };

    explicit CLabelDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CLabelDisplay() override;

    QColor focusColor() const { return QColor(); }
    QPixmap combinedImage() const { return mImage; }
    int nSubImages() const { return mSubImages; }
    bool inverseColorOnFocus() const { return mInverseColorOnFocus; }
    bool editable() const { return mEditable; }
    QString editFormat() const { return mEditFormat; }
    bool greyOnDisable() const { return mGreyOnDisable; }
    int altCount() const { return mAltCount; }
    QString normalText() const { return mNormalText; }
    QString alternativeText() const { return mAltText; }
    bool isBlinking() const { return mBlinking; }
    int updateInterval() const { return mInterval; }
    QTimer* blinkTimer() const { return mBlinkTimer; }
    NS_Utilities::CNumEdit* numEdit() const { return mNumEdit; }
    // Opens the entry field as a double-click does, holding typed rather than the value shown (keys
    // typed while a refusal was open); an empty typed or a readout that takes no typing opens nothing.
    void editTyped(const QString& typed);
    // Texts shown through setText (a repeat of the shown text does not count).
    int textChanges() const { return mTextChanges; }

    void setUpdateInterval(int ms) { mInterval = ms; }
    void setEditTextPreprocessor(CEditTextPreprocessor* preprocessor);
    void setFont(const QFont& font);
    virtual void updateErasePixmap();

public slots:
    void setEditable(bool on) { mEditable = on; }
    void setEditFormat(const QString& format) { mEditFormat = format; }
    // The unit of a readout that shows its number bare ("+1.2" for a gain in dB): typed with the
    // number, it is taken.
    void setValueUnit(const QString& unit) { mValueUnit = unit; }
    void timerStart();
    void timerStop();
    void timerUpdate();
    void setnSubImages(int frames) { mSubImages = frames; }
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    virtual void setText(const QString& text);
    void setTextNoUnit(const QString& text);
    void setFocusColor(const QColor&);
    void setcombinedImage(const QPixmap& image) { mImage = image; }
    void setInverseColorOnFocus(bool on) { mInverseColorOnFocus = on; }
    void setGreyOnDisable(bool on) { mGreyOnDisable = on; }
    void acceptNum(double number);

signals:
    void valueChanged(double);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Opens the entry field over the value shown.
    void openField();
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString& currentSlot() { return mAltCount != 0 ? mAltText : mNormalText; }
    void takeOwnerBrush();

    QTimer* mBlinkTimer = nullptr;
    int mAltCount = 0;
    QString mNormalText;
    QString mAltText;
    bool mTextShown = false;
    QPixmap mImage;
    int mSubImages = 1;
    bool mInverseColorOnFocus = false;
    bool mEditable = false;
    NS_Utilities::CNumEdit* mNumEdit = nullptr;
    QString mEditFormat;
    QString mValueUnit;
    bool mGreyOnDisable = false;
    int mInterval = 0;
    bool mBlinking = false;
    int mTextChanges = 0;
    std::unique_ptr<CEditTextPreprocessor> mPreprocessor;
    // The background the owner gave the label, and the picture the label last put in its place.
    QBrush mOwnerBrush;
    QBrush mErasePicture;
};
