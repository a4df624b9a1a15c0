// An integer entry made of an editable value label and two image buttons; holding a button
// repeats and speeds up the steps. An exchangeable converter decides the text of a value.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <memory>

class CLabelDisplay;
class CSpinBoxButton;

class CSpinBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int step READ step WRITE setStep)
    Q_PROPERTY(QRect labelGeometry READ labelGeometry WRITE setLabelGeometry)
    Q_PROPERTY(QRect upButtonGeometry READ upButtonGeometry WRITE setUpButtonGeometry)
    Q_PROPERTY(QRect downButtonGeometry READ downButtonGeometry WRITE setDownButtonGeometry)
    Q_PROPERTY(QPixmap upButtonCombinedImage READ upButtonCombinedImage WRITE setUpButtonCombinedImage)
    Q_PROPERTY(QPixmap downButtonCombinedImage READ downButtonCombinedImage WRITE setDownButtonCombinedImage)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
public:
    class ValueConverter;

    explicit CSpinBox(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSpinBox() override;

    int value() const { return mValue; }
    int minValue() const { return mMin; }
    int maxValue() const { return mMax; }
    int step() const { return mStep; }
    int repeatCount() const { return mRepeat; }
    QRect labelGeometry() const;
    QRect upButtonGeometry() const;
    QRect downButtonGeometry() const;
    QPixmap upButtonCombinedImage() const;
    QPixmap downButtonCombinedImage() const;
    QString editFormat() const;
    // The unit shown beside the value (in a label of its own): a number typed over the value is
    // read in it, and a unit of its kind may be typed with it ("0.1s" over milliseconds).
    QString unit() const { return mUnit; }
    CLabelDisplay* label() const { return mLabel; }
    CSpinBoxButton* upButton() const { return mUp; }
    CSpinBoxButton* downButton() const { return mDown; }

    virtual void setMinValue(int minimum);
    virtual void setMaxValue(int maximum);
    virtual void setStep(int step) { mStep = step; }
    virtual void setLabelGeometry(const QRect& rect);
    virtual void setUpButtonGeometry(const QRect& rect);
    virtual void setDownButtonGeometry(const QRect& rect);
    virtual void setUpButtonCombinedImage(const QPixmap& image);
    virtual void setDownButtonCombinedImage(const QPixmap& image);
    virtual void setEditFormat(const QString& format);
    // The unit the value counts in; plural names it after any number but 1 in the texts that
    // name a range ("0 samples"), the unit itself when empty.
    void setUnit(const QString& unit, const QString& plural = QString()) {
        mUnit = unit;
        mUnitPlural = plural.isEmpty() ? unit : plural;
    }
    // Takes the converter over; the previous one is deleted.
    virtual void setValueConverter(ValueConverter* converter);
    virtual void incDec(bool up);

public slots:
    virtual void setValue(int value);
    virtual void updateLabel();
    // A number typed over the value, in the base of its unit (seconds for milliseconds); one beyond
    // the texts of the lowest and highest value is refused in a box and changes nothing.
    virtual void labelValueChanged(double number);
    virtual void buttonFirstPressed();
    virtual void upButtonClicked();
    virtual void downButtonClicked();

signals:
    void valueChanged(int);
    void textualValueChanged(const QString&);

private:
    int mValue = 0;
    int mMin = 0;
    int mMax = 2147483647;
    int mStep = 1;
    int mRepeat = 0;
    CLabelDisplay* mLabel = nullptr;
    CSpinBoxButton* mUp = nullptr;
    CSpinBoxButton* mDown = nullptr;
    std::unique_ptr<ValueConverter> mConverter;
    QString mUnit;
    QString mUnitPlural;
};
