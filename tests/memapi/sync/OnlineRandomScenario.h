// The language of the random online scenarios: the events the user and the desk make, the faults
// of the link, a scenario as a list of them, and the replay a scenario prints as and is read from.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace onlinerandom {

enum class Kind {
    User,       // U e/p/c=v: the user's write, a step of its own (a press, one value, the release)
    Undo,       // UNDO: between presses only (the program refuses it while a control is held)
    Redo,       // REDO
    UserRecall, // RCL kind entry: the user recalls a library entry (the scene: into the current data)
    UserStore,  // STO kind entry: the user stores the scene, or input 1 into an input channel library
    Press,      // PRESS: the user presses a control; the writes until RELEASE are one drag, one step,
                // each value sent as the task sends it
    Release,    // RELEASE
    Hold,       // HOLD: a model change or New Session holds the editor's sends (and empties the
                // history); the writes until SEND are the ones it makes meanwhile, and wait
    Send,       // SEND: it ends, and what waited goes
    Desk,       // D e/p/c=v: the desk's change
    DeskMoved,  // DP e/p/c=v: the desk's change and the words its rules moved, each sent
    DeskFlight, // DF e/p/c=v: the desk's change, in flight until the editor's next sends have gone
    DeskLate,   // DA e/p/c=v: the desk's change; the answers to the questions it raises are on their
                // way while the user's next events come (they land with the next desk or clock event)
    DeskRecall, // DRCL kind entry: a recall at the desk
    DeskStore,  // DSTO kind entry: a store at the desk (the scene, or input 1 into its library)
    Time,       // T ms: the protocol clock moves on (the console's presences come on their beat)
    LoseAnswer, // AX: the console's next answer to a question is lost
    LoseAsk,    // QX: the editor's next question is lost on the way
    Silence,    // SIL ms P|-: the console falls silent for ms, ends with a presence or without
    SilenceEnd, // END
    // DX e/p/c=v: the desk's change lost on the cable while the console's presences stay on time.
    // No acknowledgement tells either side (Re-Synchronize settles it): never drawn, only the check
    // of the check plays it.
    DeskLost,
};

struct Event {
    Kind kind = Kind::Time;
    int element = 0, param = 0, channel = 0, value = 0;
    int ms = 0;
    bool presence = false;
};

struct Scenario {
    std::string cls;
    bool din = false;
    int beatMs = 1000; // the console's presence interval
    bool deskInSilence = true;
    bool faultless = false;
    bool es = false; // the console is the smaller model (its model name word says so on both sides)
    std::vector<Event> events;
};

// How a class plays its scenarios; a replay is read with its class's settings.
struct ClassSettings {
    bool din = false;
    int beatMs = 1000;
    bool faultless = false;    // a desk event waits out the round trip of the user's last send
    bool deskInSilence = true; // else a desk event ends the silence first (the user edits into it alone)
};

std::string show(const Event& e);
std::string replay(const Scenario& s);
// rapidcheck prints a failing scenario with this.
void showValue(const Scenario& s, std::ostream& os);
// A replay as printed (events one a line or split by ';', the class line optional; "ES" in it
// selects the smaller model). Throws std::runtime_error on an unknown event.
Scenario parse(const std::string& text, const std::string& cls, const ClassSettings& settings);

} // namespace onlinerandom
