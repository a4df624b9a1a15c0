#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

class QObject;
class QPixmap;
class QStringList;
class ToralIMemAPI;

// What a parameter value reads as: display texts by table id (effect parameters through the
// effect engine), lists of value texts, physical values back to parameter values, the fader law,
// the sampling frequency and its notifier, effect parameter names, result-code texts and the delay
// units.
class ValueDisplay {
public:
    // Fader values run from 0 to 1023; their place on the fader's scale runs to kFaderScale.
    static constexpr int kFaderMax = 1023;
    static constexpr int kFaderScale = 5046;
    // The table id that asks for the second display position of an effect parameter.
    static constexpr int kSecondPosition = 4096;
    // The variants that ask an effect parameter's display for the label of the highest or the
    // lowest stored value instead of the text of the stored one.
    static constexpr int kEffectHighestLabel = 4097;
    static constexpr int kEffectLowestLabel = 4098;
    // The display position that shows a tempo.
    static constexpr int kTempoPosition = 66;

    explicit ValueDisplay(ToralIMemAPI& memAPI) : mApi(memAPI) {}
    ~ValueDisplay();
    ValueDisplay(const ValueDisplay&) = delete;
    ValueDisplay& operator=(const ValueDisplay&) = delete;

    int32_t displayString(short channel, int tableId, QString* text, QPixmap* image, int value, int selector,
                          short element, short param);
    int32_t stringList(int tableId, QStringList* strings);
    int floatParam(int tableId, float number, int selector);
    // Fader value to position and back; io carries the track length in and the result out.
    static int32_t faderToPosition(int& io, int element, int value);
    static int32_t positionToFader(int& io, int element, int position);
    static bool isFaderElement(int element);
    int frequency(int* code);
    // The sampling-frequency notifier, made on first call: a change empties the undo stores and
    // redraws every bound widget.
    QObject* fsNotifier(int* code);
    void releaseFsNotifier();
    int32_t paramName(int& kind, int& position, QString& name, short& element, short& param, int unit,
                      bool* valid);
    static int32_t translateErrorCode(int code, QString* text);
    int32_t delayStepToParam(int& io, int step, int unit);
    int32_t delayParamToStep(int& io, int param, int unit);
    static int32_t delayScale(float& scale, int unit);

    // The text of a number format (-11 to -1); false for any other id.
    static bool formatNumber(int tableId, int value, QString& text);
    // Replaces the first "Inf" by the infinity character.
    static void replaceInf(QString& text);

private:
    // The selector a table id reads with: the sampling frequency or the model where the table
    // follows them.
    int effectiveSelector(int tableId, int selector);
    int frequencyCode();
    void effectValue(int unit, int position, QString& text, QPixmap* image);
    void effectLabel(int unit, int position, bool highest, QString& text);

    ToralIMemAPI& mApi;
    QObject* mFsNotifier = nullptr;
};
