#pragma once
// For the duration of one access, shows the scene elements of the current client a scene image
// other than the current scene: a stored scene of the scene library, or a free scene image held
// by a caller. The element reads and writes then run on that image. Restores the client's
// scene address and every flag it changed when it goes out of scope.

#include <cstdint>

class CMixerMemory;
class CElement;

class TSceneImageView {
public:
    struct Flags {
        bool forceCurrent = false;
        bool recalling = false;
        bool callbacksOff = false;
    };

    // A stored scene, by entry number; Result() holds the address look-up's error.
    TSceneImageView(CMixerMemory& memory, uint16_t number, Flags flags);
    // A free scene image: the scene elements start right behind the 28-byte header.
    TSceneImageView(CMixerMemory& memory, uint8_t* image, Flags flags);
    TSceneImageView(const TSceneImageView&) = delete;
    TSceneImageView& operator=(const TSceneImageView&) = delete;
    ~TSceneImageView();

    int16_t Result() const { return mResult; }
    // Scene data offset inside an entry image.
    static uint32_t HeaderSize(CMixerMemory& memory);

private:
    void Apply(Flags flags);

    CMixerMemory& mMemory;
    CElement* mElement0 = nullptr;
    uint8_t* mSavedAddress = nullptr;
    Flags mApplied;
    bool mSavedForce = false;
    bool mSavedRecalling = false;
    bool mSavedCallbacks = false;
    int16_t mResult = 0;
};
