#pragma once
// Conversion of output-channel library entries between bus kinds (0 mix, 1 matrix, 2 stereo):
// sections both kinds have are carried over, sections only the source has are dropped, and
// sections only the target has take their defaults. Pads and the checksum word stay 0; the
// converted image is delivered from a buffer, which does not check checksums.

#include "ImagePacker.h"

#include <cstdint>

class CMixerMemory;

enum : uint16_t {
    kOutputVariantMix = 0,
    kOutputVariantMatrix = 1,
    kOutputVariantStereo = 2,
    kNumOutputVariants = 3,
};

class COutputChannelConverter {
public:
    // The plans of the source and destination variants' current layouts.
    COutputChannelConverter(CMixerMemory& memory, const TImagePlan& source, uint16_t sourceVariant,
                            const TImagePlan& destination, uint16_t destinationVariant);
    // Builds the complete destination image (the destination variant's data size).
    void Convert(const uint8_t* source, uint8_t* destination) const;

private:
    CMixerMemory& mMemory;
    const TImagePlan& mSource;
    const TImagePlan& mDestination;
    uint16_t mSourceVariant;
    uint16_t mDestinationVariant;
};
