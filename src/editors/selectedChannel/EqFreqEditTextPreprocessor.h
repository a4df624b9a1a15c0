// Starts the in-place entry of an equaliser frequency in Hz: "2.50kHz" is typed over as 2500.
#pragma once

#include "CLabelDisplay.h"

class EqFreqEditTextPreprocessor : public CLabelDisplay::CEditTextPreprocessor {
public:
    void preprocess(QString& text, QString& format) override;
};
