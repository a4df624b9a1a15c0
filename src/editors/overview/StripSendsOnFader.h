// Sends on fader as the input strips and their windows show it: which bus the console's faders
// serve now, the images and addresses of a strip's ON button and fader for it, and the window
// caption that names it.
#pragma once

#include <QString>

#include <cstdint>

class IMemAPI;
class QObject;

namespace NSStripSends {

constexpr int kMixes = 16;
constexpr int kMatrices = 8;
constexpr int kBusesPerColour = 4;

struct Target {
    bool active = false; // sends on fader on, with a bus index the console has
    bool matrix = false;
    int index = -1; // from 0
};

// A bus index outside the kind's buses counts as sends on fader off.
Target readTarget(IMemAPI& memAPI);
// The colour of the group of four buses holding index: reddish, blue, sky, purple.
QString colourOf(int index);

struct Look {
    QString button;
    QString thumb;
    QString buttonAddress;
    QString faderAddress;
};
// The ON button and fader of an input channel strip.
Look inputLook(IMemAPI& memAPI, const Target& target, int channel, bool channelOn);

// "SENDS ON FADER <base> to <bus>" while the faders serve a bus, else the base title.
QString caption(IMemAPI& memAPI, const QString& baseTitle);

// Calls the receiver's updateCaption() slot whenever what the caption names may change: the sends
// on fader keys and the pairing of the matrices, and with mixSends of the mixes too.
void followCaption(IMemAPI& memAPI, QObject* receiver, bool mixSends);
// Calls slot of the receiver whenever the bus type of a mix changes.
void followMixBusTypes(IMemAPI& memAPI, QObject* receiver, const char* slot);
// The mix sends of FIXED buses, bit n for mix n + 1: the bus type of the first mix of each pair
// decides for both.
std::uint16_t fixedBusTypeSends(IMemAPI& memAPI);

} // namespace NSStripSends
