// Scenarios the random runs found, as shrunk, kept once their fault was mended: each ends with the
// two equal, or (where no question reads the word apart) with the user told that they may differ.
// Each is played as the program plays it: the user's writes go out as they are made, a drag sends
// every value within the round trip of the last, Undo and Redo come between presses. Rows first
// found with the user's writes held back (which the program does only at a model change or New
// Session) send them at once: the desk's change then meets each on its way.
#include "OnlineRandomGenerator.h"
#include "OnlineRandomRig.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace onlinerandom {

enum class Ends {
    Equal,       // equal word for word, nothing told
    Told,        // told that the two may differ (a word apart that no question reads)
    EqualOrTold, // where the crossing leaves the judge no way to tell: equal, or told
};

struct FoundScenario {
    const char* name;
    const char* cls;
    const char* replay;
    Ends ends;
    int questions = -1; // the questions the editor asks, where counted
    // Where the box says the two may differ, where checked: the channels it names.
    const char* where = nullptr;
};

void PrintTo(const FoundScenario& row, std::ostream* out) {
    *out << row.cls << ": " << row.replay;
}

class FoundScenarioTest : public ::testing::TestWithParam<FoundScenario> {};

TEST_P(FoundScenarioTest, EndsEqualOrTold) {
    const FoundScenario& row = GetParam();
    const ScenarioClass* cls = classNamed(row.cls);
    ASSERT_NE(cls, nullptr) << row.cls;
    const Outcome o = play(parse(row.replay, cls->name, cls->settings));
    ASSERT_EQ(o.hung, std::string());
    EXPECT_LE(o.questions, o.questionBound);
    if (row.questions >= 0)
        EXPECT_EQ(o.questions, row.questions);
    if (!o.told)
        EXPECT_EQ(o.apart.join(QLatin1Char(' ')).toStdString(), std::string());
    if (row.ends == Ends::Equal)
        EXPECT_FALSE(o.told) << o.boxes.toStdString();
    if (row.ends == Ends::Told)
        EXPECT_TRUE(o.told) << o.apart.join(QLatin1Char(' ')).toStdString();
    if (row.where) {
        const QString named = QStringLiteral("made at the console on %1, and").arg(QLatin1String(row.where));
        EXPECT_TRUE(o.boxes.contains(named)) << o.boxes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Found, FoundScenarioTest,
    ::testing::Values(
        // The desk's fader sent twice in flight as the user's scene recall leaves: the second may be
        // its change from before the recall, not the answer; the backup word keeps the desk's value.
        FoundScenario{"DeskFaderTwiceOverARecall", "crossing-recall", "DF 94/0/0=0; DF 94/0/0=1; RCL 0 0",
                      Ends::Equal},
        FoundScenario{"DeskStereoFaderTwiceOverARecall", "crossing-recall",
                      "DF 108/0/1=0; DF 108/0/1=1; RCL 0 0", Ends::Equal},
        // The same value twice: the second may as well be the answer, and the third a desk's move
        // after the recall whose rule wrote the backup word there, as the desk's pan after the
        // user's recall below plays it. No message tells the two apart.
        FoundScenario{"DeskPanTwiceOverARecall", "crossing-recall", "DF 49/1/1=-63; DF 49/1/1=-63; RCL 0 0",
                      Ends::EqualOrTold},
        // An Undo of a fader write still on its way: the console holds the value it goes back to.
        FoundScenario{"UndoOfAFaderAfterARecall", "crossing-recall", "U 77/0/5=1; RCL 0 0; U 77/0/5=2; UNDO",
                      Ends::Equal},
        FoundScenario{"UndoOfAInputFaderAfterARecall", "crossing-recall",
                      "U 50/0/0=1; RCL 0 0; U 50/0/0=1; UNDO", Ends::Equal},
        // ...and the partner its rule moved on the desk's pair.
        FoundScenario{"UndoOfAFaderOnTheDesksPair", "drag-links", "D 94/0/0=1; D 36/0/0=1; U 94/0/0=0; UNDO",
                      Ends::Equal},
        // ...and nothing goes out: the desk's change there, in flight, stays at the console.
        FoundScenario{"UndoOfAFaderUnderTheDesksInFlight", "crossing-recall",
                      "U 94/0/0=1; RCL 0 0; DF 94/0/0=1; U 94/0/0=1; UNDO", Ends::Equal},
        // ...unless an earlier value of the fader is still on its way before a pair switch;
        FoundScenario{"UndoOfAFaderWithAnEarlierValueWaiting", "drag-links",
                      "U 94/0/1=1; U 36/0/0=1; U 94/0/1=1; UNDO", Ends::Equal},
        // ...and a partner moved only by the fader's rule on a pair on its way keeps what the Undo restored.
        FoundScenario{"UndoOfAFaderOnAPair", "drag-links", "U 36/0/0=1; U 94/0/0=1; U 94/0/0=0; UNDO",
                      Ends::Equal},
        // ...unless the desk's change there is still asked about.
        // ...or the desk's change has since told what the console holds there.
        FoundScenario{"UndoOfAFaderTheDeskMovedTheSame", "crossing", "U 94/0/0=1; D 94/0/0=1; UNDO",
                      Ends::Equal},
        FoundScenario{"UndoOfAFaderTheDeskMovedInFlight", "crossing",
                      "DF 94/0/0=1; U 94/0/0=1; D 94/0/1=0; UNDO", Ends::Equal},
        // ...or moved its link partner there (the stereo faders).
        FoundScenario{"UndoOfAStereoFaderTheDeskMovedThePartnerOf", "crossing",
                      "U 108/0/1=1; D 108/0/0=1; UNDO", Ends::Equal},
        // An Undo of a fader after the pair on its way switch over it was taken back: the switch still goes
        // out on and off, its copy before the fader, which the console then takes as no change.
        FoundScenario{"UndoOfAFaderBehindAPairOnAndOff", "drag-links", "U 94/0/1=1; U 36/0/0=1; UNDO; UNDO",
                      Ends::Equal},
        // The user's input entry recall leaves while the fader the desk's recall met is asked about: the
        // recall wrote the backup word from the fader as the console held it.
        FoundScenario{"UsersRecallWhileAFaderIsAskedAbout", "crossing-recall",
                      "U 50/0/0=1; DRCL 0 0; RCL 3 0", Ends::Equal},
        // The user's pair on and off, then a send of the user's within its round trip, and the desk's on it.
        FoundScenario{"DesksSendOverTheUsersSendAfterPairOnAndOff", "drag-links",
                      "U 33/0/4=1; U 33/0/4=0; U 66/17/0=1; D 66/17/0=1", Ends::Equal},
        // The desk's send while the user's send to the partner bus and pair switch wait: the user's
        // goes out before the switch, on no link, and carries nothing back; the desk's is asked for once
        // they have gone.
        FoundScenario{"DesksSendUnderTheUsersSendAndPairOn", "drag-links",
                      "U 66/20/0=1; U 33/0/4=1; D 66/17/0=1", Ends::Equal},
        // The desk recalls a scene while the user's fader waits with the value the recall leaves: the
        // console's recall wrote the backup word from the fader it held, which no question reads.
        FoundScenario{"DeskRecallOverAFaderTakenBack", "crossing-recall",
                      "U 50/0/1=1; D 49/1/0=-63; UNDO; DRCL 0 0", Ends::Told},
        FoundScenario{"UndoOfAFaderOverTheDesksAfterARecall", "crossing-recall",
                      "RCL 0 0; D 94/0/1=1; U 94/0/1=1; UNDO", Ends::Equal},
        // A command that went at once just after the user's writes (the recall) reaches the console
        // before the desk moves again.
        FoundScenario{"DeskStereoFaderAfterARecallWithinItsRoundTrip", "crossing-recall",
                      "RCL 0 0; T 510; D 108/0/0=1", Ends::Equal},
        // The user's pair switch copies over a fader both sides moved, before its answer.
        FoundScenario{"UsersPairOnOverAMixFaderInDispute", "silence-links",
                      "U 77/0/5=1; D 77/0/5=0; U 33/0/4=1; T 517", Ends::Told},
        FoundScenario{"UsersPairOnOverAMatrixFaderInDispute", "silence-links",
                      "U 94/0/0=1; D 94/0/0=2; U 36/0/0=1; T 517", Ends::Told, -1, "Matrix 1"},
        // The desk's fader on the partner, taken for the answer its pair switch raised, after the user's
        // pair on copied over it: the backup word its rule wrote no question reads.
        FoundScenario{"DesksFaderOnThePartnerUnderTheUsersPairOn", "crossing-links",
                      "DF 33/0/4=0; U 77/0/5=1; DF 77/0/5=0; U 33/0/4=1", Ends::Told},
        // The desk's pair on and off around the user's fader on its channel, the moved words not sent:
        // the answers read the fader ran on the link, which the switch's copy would read too.
        FoundScenario{"DesksPairOnAndOffAroundTheUsersFader", "crossing-links",
                      "DF 33/0/4=0; DF 33/0/4=1; U 77/0/4=1; DF 33/0/4=0", Ends::Told},
        // The user's pair on and off over the desk's fader in flight: the partner's answer reads the
        // console's copy, and the backup word its store moves beside it no question reads.
        FoundScenario{"UsersPairOnAndOffOverTheDesksFaderOnItsChannel", "crossing-groups",
                      "U 77/0/4=1; DF 33/0/4=0; DF 77/0/4=2; U 33/0/4=1; U 33/0/4=0", Ends::Told, -1,
                      "Mix 5 and Mix 6"},
        // The desk's input joins a link group whose member's send is in question: the console copied
        // its own.
        FoundScenario{"DesksLinkGroupJoinCopiesASendInQuestion", "crossing-groups",
                      "DF 66/20/0=1; U 133/0/0=1; DF 133/0/2=1; U 133/0/0=0", Ends::Equal},
        // An Undo of a link group join: the group's fader reference word stays as the rules leave it.
        FoundScenario{"UndoOfALinkGroupJoin", "crossing-groups", "U 50/0/0=1; U 133/0/0=1; UNDO",
                      Ends::Equal},
        // An Undo of a mix pair on: the console's pair off resets the pans the switch had set, and the
        // pan the Undo puts back goes out.
        FoundScenario{"UndoOfAPairOnOverAPan", "drag-links", "U 86/2/4=-63; U 33/0/4=1; UNDO", Ends::Equal},
        // The answer about the desk's fader crossed the user's, asked before the desk's pair on came:
        // the console's fader rule ran without the link, and the copy left the partner's backup word.
        // A desk's change of the fader on the link since would come first, looking the same, and its
        // rule wrote the partner's: the user is told.
        FoundScenario{"AnswerAboutAFaderAskedBeforeTheDesksPairOn", "crossing-links",
                      "U 94/0/0=1; D 94/0/0=2; T 507; D 36/0/0=1", Ends::Told},
        // The user's pair off and a fader on it, on its way, when the desk's pair on came: the
        // switch goes out before the fader, which meets the link as the user left it, not the desk's.
        FoundScenario{"DesksPairOnUnderTheUsersPairOffAndFader", "drag-links",
                      "U 36/0/0=1; U 36/0/0=0; U 94/0/0=1; D 36/0/0=1; UNDO", Ends::EqualOrTold},
        // The desk's pair off while a fader on it is asked about: the answer is stored without the
        // link, and the partner the console's rule moved on the link is asked for too.
        FoundScenario{"DesksPairOffOverAFaderAskedAbout", "drag-links",
                      "D 36/0/0=1; U 94/0/1=1; D 94/0/1=0; T 507; D 36/0/0=0", Ends::Equal},
        // The desk's pair on over a Undo on its way of a fader and the partner fader, whose own Undo then
        // takes it back before it leaves: the questions that waited for it are asked once the
        // sends are done; the Undo's fader meets the console's copy of the same value there, which
        // runs no rule, so its backup word is told.
        FoundScenario{"DesksPairOnOverFadersOneUndoneBeforeItLeft", "drag-links",
                      "U 94/0/1=1; UNDO; U 94/0/0=2; D 36/0/0=1; UNDO", Ends::Told},
        // Within their round trip: the user's pair on and a fader on it, its Undo and Redo. The switch goes
        // out first, its copy reading the partner's word the console holds then, not the one the fader's rule
        // moved here.
        FoundScenario{"RedoOfAFaderBehindAPairOn", "drag-links", "U 36/0/0=1; U 94/0/1=1; UNDO; REDO",
                      Ends::Equal},
        // Within their round trip: the desk's pair on and off again before the user's fader on it leaves,
        // which then meets no link there and leaves the partner's backup word as it was.
        FoundScenario{"DesksPairOnAndOffBeforeAFaderLeaves", "drag-links",
                      "U 94/0/1=1; D 36/0/0=1; D 36/0/0=0", Ends::EqualOrTold},
        // Within their round trip: a stereo fader, its partner, the fader again, two Undos. The first finds
        // what the console holds and sends nothing; the second's value must still go, the word the first
        // write's link moved never having reached the console.
        FoundScenario{"TwoUndosOfStereoFadersBackToTheFirstStep", "drag-links",
                      "U 108/0/1=1; U 108/0/0=0; U 108/0/1=1; UNDO; UNDO", Ends::Equal},
        FoundScenario{"DesksFaderOnItsPairOnBeforeTheAnswer", "crossing-links",
                      "U 36/0/0=1; T 146; D 36/0/0=0; T 361; DF 94/0/1=0; DF 36/0/0=1; DF 94/0/0=1",
                      Ends::Told},
        // The answers read before the user's fader on the partner of a pair on its way arrive after
        // its round trip (or before the fader, as the threads take them).
        FoundScenario{"AnswersReadBeforeTheUsersFaderOnAPair", "drag-links",
                      "U 39/0/0=1; D 50/0/0=0; U 50/0/1=1; T 521", Ends::Equal},
        // An Undo of a fader on a pair switched on behind the partner's earlier value, all on their way:
        // that value goes out before the switch, and its backup word is what the console keeps.
        FoundScenario{"UndoOfAFaderOnAPairBehindAnEarlierValue", "drag-links",
                      "U 94/0/1=1; U 36/0/0=1; U 94/0/0=2; UNDO", Ends::Equal},
        // ...and one the desk's pair on came under, Undone through the rules: nothing goes out, and the
        // partner's backup word, which the copy left, stays.
        FoundScenario{"UndoOfAFaderUnderTheDesksPairOn", "drag-links",
                      "D 94/0/0=1; U 94/0/0=0; D 36/0/0=1; UNDO", Ends::EqualOrTold},
        // The desk's pair on and off while the user's fader is on its way on the pair: the fader goes out
        // after both and runs without the link; the partner's backup word keeps the console's.
        FoundScenario{"DesksPairOnAndOffOverAFader", "drag-links",
                      "U 77/0/4=1; U 66/20/1=1; D 33/0/4=1; D 33/0/4=0", Ends::EqualOrTold},
        // The desk recalls a scene while the desk's fader, sent twice around the user's, is still asked
        // about: the recall wrote the backup word from the fader the console held.
        FoundScenario{"DeskRecallWhileAFaderBothMovedIsAskedAbout", "crossing-recall",
                      "U 94/0/1=1; DP 94/0/1=0; DF 94/0/1=0; U 94/0/1=2; DRCL 0 0", Ends::Told},
        // The user's Redo of a mix pair on copies a send the desk moved, still asked about: the console
        // copied its own word, which is asked for once the switch has gone.
        FoundScenario{"RedoOfAPairOnOverADesksSendAskedAbout", "drag-links",
                      "U 33/0/4=1; UNDO; D 66/17/0=1; REDO; U 33/0/4=0; T 537", Ends::Equal},
        // The desk's input joins a link group while the user's input leaving it is on its way: the
        // console may have copied from it; the words the two hold apart are asked for.
        FoundScenario{"DesksGroupJoinWhileTheUsersLeaveIsOnItsWay", "crossing-groups",
                      "U 133/0/2=1; D 66/17/0=1; DF 133/0/0=1; UNDO", Ends::Equal},
        FoundScenario{"UndoOfALinkGroupJoinTheDeskJoinedToo", "crossing-groups",
                      "D 50/0/2=1; U 133/0/2=1; D 133/0/0=1; UNDO", Ends::Equal},
        // The desk's pair on while the user's send to the pair is asked about: the console copied its
        // own word to the partner bus, which is asked for too.
        FoundScenario{"DesksPairOnOverASendAskedAbout", "crossing-links",
                      "U 33/0/4=1; DF 33/0/4=0; U 66/20/1=1; T 513; D 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // The user's pair off over a send asked about, the user's send there before the answer: what
        // the link ties to it is asked for once the switch has gone.
        FoundScenario{"UsersPairOffOverASendAskedAbout", "drag-links",
                      "D 33/0/4=1; U 66/20/0=1; D 66/20/0=0; U 33/0/4=0; T 517", Ends::Equal},
        // A pair switch on its way goes out off, on and off: the desk's send meanwhile is copied by the
        // console's on, and read after the last of them.
        FoundScenario{"DesksSendUnderAPairOffOnAndOff", "drag-links",
                      "D 33/0/4=1; U 33/0/4=0; UNDO; U 33/0/4=0; D 33/0/4=0; D 66/17/0=1", Ends::Equal},
        // The desk's fader and pair on in flight together: the editor's question on reading the fader
        // is answered behind the switch (as the console's one output sends them), whatever the threads.
        FoundScenario{"DesksFaderAndPairOnInFlightTogether", "crossing-links",
                      "U 66/17/0=1; D 33/0/4=0; DF 77/0/4=293; DF 33/0/4=1", Ends::Equal},
        FoundScenario{"DesksPairOffFaderAndPairOnInFlightAroundAPan", "crossing-links",
                      "DF 33/0/4=0; DF 77/0/4=1; U 86/2/5=-63; DF 33/0/4=1", Ends::Equal},
        // The desk's pair off over both faders of the pair on its way: each writes its own backup
        // word when it goes.
        FoundScenario{"DesksPairOffOverBothFadersOfThePair", "drag-links",
                      "U 94/0/0=1; U 94/0/1=1; D 36/0/0=0", Ends::Equal},
        // The desk's pair on and off over a fader on its way, then its Undo, which sends nothing: the partner
        // holds the console's copy, asked for at the pair off.
        FoundScenario{"UndoOfAFaderAfterTheDesksPairOnAndOff", "drag-links",
                      "U 94/0/0=1; D 36/0/0=1; D 36/0/0=0; UNDO", Ends::EqualOrTold},
        // The desk's pair on over a pan the user's Undo holds within its round trip: the switch is not kept
        // here, and what its copy moved at the console (a send the desk set) is asked for once the
        // pan has gone.
        FoundScenario{"DesksPairOnOverAnUndoOfAPan", "drag-links",
                      "U 86/2/4=-63; D 66/20/1=1; UNDO; D 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // An Undo of a fader on a pair switched on behind the fader's earlier value, all on their way: the
        // step's value never left, and the console keeps the backup word the earlier value writes.
        FoundScenario{"UndoOfAFaderOnAPairBehindItsEarlierValue", "drag-links",
                      "U 94/0/1=1; U 36/0/0=1; U 94/0/1=2; UNDO", Ends::Equal},
        // ...and on the channel the switch copies from, whose partner's backup word the step's rule
        // moved.
        FoundScenario{"UndoOfAFaderThePairCopiesFrom", "drag-links",
                      "U 94/0/0=1; U 36/0/0=1; U 94/0/0=2; UNDO", Ends::Equal},
        // The desk's pair on over a pan on its way is not kept here; the desk's fader on the pair after it
        // waits behind the switch's question, whose answer runs the copy first.
        FoundScenario{"DesksFaderBehindItsPairOnNotKeptOverAPan", "drag-links",
                      "U 86/2/5=-63; D 33/0/4=1; T 501; D 77/0/5=1", Ends::Equal},
        // The Undo of a group off: the group's fader reference, never sent, is where the console's
        // group rule moves it when the group word reaches it.
        FoundScenario{"UndoOfAGroupOffAfterAFader", "crossing-groups",
                      "U 133/0/0=1; U 50/0/0=1; U 133/0/0=0; UNDO", Ends::Equal},
        // The desk's pan crossed a group word and was asked behind it; the desk's pan since, taken for
        // the answer, is the one the console's pan rule last ran with: the backup pan is its value.
        FoundScenario{"DesksPanAgainAfterOneAskedBehindAGroupWord", "crossing-groups",
                      "DF 49/1/0=-63; U 133/0/0=1; D 49/1/0=0", Ends::Equal},
        // The desk's fader within the round trip of its own pair switches: its own move (which wrote
        // the backup word there) and a switch's copy (which did not) look the same.
        FoundScenario{"DesksFaderBetweenItsPairOffAndOnInFlight", "crossing-groups",
                      "U 86/2/4=-63; D 33/0/4=1; DF 33/0/4=0; DF 77/0/5=1; DF 33/0/4=1", Ends::Told},
        // The desk's fader in flight between two recalls, one storing its image as it stands and one
        // through the rules, its backup word already the desk's value here: the order no one tells.
        FoundScenario{"DesksFaderBetweenARawAndARuledRecall", "crossing-recall",
                      "U 50/0/0=1; RCL 0 0; DF 50/0/0=1; RCL 3 0", Ends::Told, -1, "Input 1"},
        // The desk's fader, long after its pair off, under the user's pair on its way on: the desk's own move
        // wrote the backup word beside it there, and the answer behind the switch reads the copy. Where
        // the pair's closure (the pans its off clears) has settled by then, the fader is the desk's own.
        FoundScenario{"DesksFaderLongAfterItsPairOffUnderAPairOn", "drag-links",
                      "U 36/0/0=1; D 36/0/0=0; T 501; D 94/0/1=1", Ends::EqualOrTold},
        // An Undo within its round trip takes a stereo fader back to the console's word while its partner's
        // earlier value still waits: that value's rule moves both there, so the fader goes too.
        FoundScenario{"UndoOfAStereoFaderWhosePartnerStillWaits", "drag-links",
                      "U 108/0/1=1; U 108/0/0=2; U 108/0/1=0; U 108/0/1=1; UNDO", Ends::Equal},
        // The desk's fader comes while the editor asks about it, before the user's pair on leaves: taken
        // for the desk's own move, it wrote the backup word beside it, which the pair's copy leaves.
        FoundScenario{"DesksFaderWhileAskedBeforeTheUsersPairOnLeaves", "crossing-groups",
                      "U 94/0/0=1; DF 36/0/0=0; UNDO; DF 94/0/1=1; U 36/0/0=1; U 36/0/0=0", Ends::Told},
        // The desk's send crossing the user's pair on and an input joining its link group: the joining
        // input's send to the partner bus is tied to it through both, and asked for too.
        FoundScenario{"DesksSendOverAPairOnAndAGroupJoinedAndLeft", "crossing-groups",
                      "DF 66/17/0=1; U 33/0/4=1; U 133/0/0=1; U 133/0/2=1; U 33/0/4=0; U 133/0/2=0",
                      Ends::Equal},
        // The desk's pair on twice, then off, under the user's fader on its way on it: the copy at the
        // console writes no backup word, so the partner's keeps what it held when the fader was first
        // marked, as the pair off finds it.
        FoundScenario{"DesksPairOnTwiceThenOffUnderAFader", "drag-links",
                      "U 94/0/1=1; D 36/0/0=1; D 36/0/0=1; D 36/0/0=0", Ends::EqualOrTold},
        // The desk's pair switch meeting a recall of the user's, the user's pair switch still to go,
        // or (switched off in flight) the user's fader on its way taken to run on its link: which rule
        // wrote the backup fader word last there no answer tells, and the user is told.
        FoundScenario{"DesksFaderAndPairOnInFlightAsALibraryRecallLeaves", "recall-links",
                      "DF 94/0/1=1; DF 36/0/0=1; RCL 3 0", Ends::Told},
        FoundScenario{"DesksFaderAndPairOnAsALibraryRecallLeaves", "recall-links",
                      "RCL 3 0; D 77/0/4=1; D 33/0/4=1", Ends::Told},
        FoundScenario{"DesksPairOnAndItsMovedWordsUnderTheUsersPairOn", "recall-links",
                      "U 66/20/0=1; D 33/0/4=0; U 33/0/4=1; D 77/0/4=1; DP 33/0/4=1", Ends::Told},
        FoundScenario{"DesksPairOffInFlightUnderAFaderTakenToRunOnItsLink", "recall-links",
                      "U 94/0/1=1; D 36/0/0=1; DF 36/0/0=0", Ends::Told},
        // Within its round trip, the desk's move of a fader's partner on a pair off, then an Undo of
        // the fader: the desk's own move wrote the backup word beside the partner there.
        FoundScenario{"UndoOfAFaderAfterTheDesksMoveOfItsPartner", "drag-links",
                      "U 94/0/1=1; D 94/0/0=1; UNDO", Ends::Equal},
        FoundScenario{"UndoOfARedoAfterTheDesksMoveOfItsPartner", "crossing",
                      "U 77/0/4=1; UNDO; REDO; D 77/0/5=1; UNDO", Ends::Equal},
        // A drag after a recall ends where the console's fader is: its send is no change there and
        // runs no rule, so the backup word beside it keeps the value the recall left beside it.
        FoundScenario{"AFaderDraggedBackToTheConsolesWordAfterARecall", "crossing-recall",
                      "D 50/0/0=5; T 2000; RCL 0 0; T 2000; PRESS; U 50/0/0=1; U 50/0/0=0; RELEASE",
                      Ends::Equal},
        FoundScenario{"AStereoFaderDraggedBackToTheConsolesWordAfterARecall", "crossing-recall",
                      "D 108/0/0=5; T 2000; RCL 0 0; T 2000; PRESS; U 108/0/0=1; U 108/0/0=0; RELEASE",
                      Ends::Equal},
        // ...and the desk's move there to the word the console held, or of the partner on a pair off
        // both sides, between: no change there either, and no rule ran.
        FoundScenario{
            "AFaderDraggedBackOverTheDesksNoChange", "crossing-recall",
            "D 50/0/0=5; T 2000; RCL 0 0; T 2000; PRESS; U 50/0/0=1; D 50/0/0=0; U 50/0/0=0; RELEASE",
            Ends::Equal},
        FoundScenario{"AFaderDraggedBackOverItsPartnerOnAPairOff", "crossing-recall",
                      "U 33/0/4=1; T 2000; D 77/0/4=5; T 2000; RCL 0 0; T 2000; PRESS; U 77/0/4=1; D "
                      "77/0/5=0; U 77/0/4=0; RELEASE",
                      Ends::Equal},
        FoundScenario{
            "AStereoFaderDraggedBackOverItsPartnersNoChange", "crossing-recall",
            "D 108/0/0=5; T 2000; RCL 0 0; T 2000; PRESS; U 108/0/0=1; D 108/0/1=0; U 108/0/0=0; RELEASE",
            Ends::Equal},
        // ...and the desk's fader in flight over the recall: nothing goes out, so its own move's
        // backup word stands there whichever came first.
        FoundScenario{"AFaderDraggedBackUnderTheDesksOverARecall", "crossing-recall",
                      "DF 50/0/0=1; RCL 0 0; PRESS; U 50/0/0=1; U 50/0/0=0; RELEASE", Ends::Equal},
        // ...and taken back by an Undo once the desk's move is heard: the console holds the desk's
        // value or the recall's, and whether the fader's send runs its rule there no answer tells.
        FoundScenario{"UndoOfAFaderUnderTheDesksOverARecall", "crossing-recall",
                      "DF 50/0/0=1; RCL 0 0; U 50/0/0=1; D 49/1/0=-63; UNDO", Ends::Equal},
        // Within its round trip, the desk's move of the fader on its way and the user's pair on, then two
        // Undos: the pair on goes out first, and its copy there leaves the fader at the value the last Undo
        // sends, so the console runs no rule on it; the backup word the desk's move wrote there no answer
        // tells.
        FoundScenario{"UndoOfAFaderThatAPairOnAheadCopiesOver", "drag-links",
                      "U 94/0/1=1; D 94/0/1=1; U 36/0/0=1; UNDO; UNDO", Ends::Equal},
        // ...but the copy reads the partner's word there, not the one this fader's rule moved it to
        // here: a fader on its way written twice on a pair on its way on still goes out.
        FoundScenario{"AFaderWrittenTwiceOnAPairOn", "drag-links",
                      "U 36/0/0=1; PRESS; U 94/0/1=1; U 94/0/1=2; RELEASE", Ends::Equal},
        FoundScenario{"AFaderWrittenTwiceOnARedoOfAPairOn", "drag-links",
                      "U 33/0/4=1; UNDO; REDO; PRESS; U 77/0/5=1; U 77/0/5=2; RELEASE", Ends::Equal},
        // The desk's pair off in flight over the user's Undo of a fader that ran on the pair here: the
        // partner's answer shows that it ran without it there, where the backup word beside the
        // partner keeps what no answer tells.
        // Within its round trip, the desk's pair on put back for the user's send still to go: its answers
        // read the copy there, which wrote no backup word beside the fader it copied over.
        FoundScenario{"DesksPairOnPutBackForASendAfterItsFaderMove", "drag-links",
                      "D 77/0/5=1; U 66/20/0=1; D 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // The desk's pair on and off over two faders on their way on the pair: each goes out without the link
        // and writes its own backup word, not the one the other's rule wrote there on the link.
        FoundScenario{"DesksPairOnAndOffOverTwoFadersOnThePair", "recall-links",
                      "DF 36/0/0=1; U 94/0/0=1; U 94/0/1=2; D 36/0/0=0", Ends::EqualOrTold},
        // The desk's pair on copies over a fader still asked about where the copy here moved nothing:
        // the answer reads the copy, not the crossing's end.
        FoundScenario{"DesksPairOnOverAFaderAskedAboutThatItsCopyLeavesHere", "drag-links",
                      "U 77/0/5=1; UNDO; T 70; D 77/0/5=1; T 443; D 33/0/4=1", Ends::Told},
        // The desk's fader in flight over a library recall through the rules that stored the value the
        // editor already held: the answer reads what the recall's rule ran with there.
        FoundScenario{"DesksFaderInFlightOverARuledRecallAfterTheDesksScene", "crossing-recall",
                      "U 50/0/0=1; DRCL 0 0; DF 50/0/0=1; RCL 3 0", Ends::Equal},
        // ...the answer about a pair switch put back for the user's pair off still to go asks nothing
        // more, and the questions behind that switch wait for the switch to go: they settle, none taken for
        // lost.
        FoundScenario{"AnswerAboutAPairSwitchPutBackForTheUsersPairOff", "recall-links",
                      "DF 77/0/5=0; U 33/0/4=1; DF 66/17/0=0; U 33/0/4=0; T 1000", Ends::Equal},
        // Answers about what a desk's pair switch, put back for a send on its way, copied wait behind it
        // with their questions: none asked again meanwhile.
        FoundScenario{"AnswersBehindADesksPairOnPutBackForASend", "recall-links",
                      "T 483; U 66/20/1=1; D 33/0/4=1; D 66/20/0=0; D 77/0/4=0; T 517", Ends::Equal},
        // A recall sends the user's writes still waiting first, each value sent in its turn: the
        // pair on, then off, with no desk involved.
        FoundScenario{"ARecallSendsAPairOnAndOffBothWays", "recall-links",
                      "U 77/0/4=1; U 33/0/4=1; U 33/0/4=0; RCL 3 0", Ends::Equal},
        FoundScenario{"DesksPairOffInFlightOverAnUndoOfAFaderOnThePair", "crossing-groups",
                      "U 94/0/0=1; T 31; T 476; D 36/0/0=1; DF 36/0/0=0; UNDO", Ends::Told},
        // The desk's fader on a pair in flight over a scene recall that stores its image as it stands
        // and switches the pair off: come before the recall, the desk's rule wrote the backup word
        // beside the partner there, which no answer tells.
        FoundScenario{"DesksFaderOnAPairInFlightOverARawRecallThatSwitchesItOff", "recall-links",
                      "U 33/0/4=1; T 507; DF 77/0/4=1; RCL 0 0", Ends::Told},
        // An input pair copies no fader when switched on: the Undo's fader send is a change there,
        // and its rule writes the backup word beside it.
        FoundScenario{"UndoOfAFaderUnderAnInputPairOnAndOff", "drag-links",
                      "U 50/0/1=1; U 39/0/0=1; UNDO; UNDO", Ends::Equal},
        // Asked about twice while open, an address is answered twice: the second answer is read after
        // every send of the editor's and asks nothing more. (The marker then crosses the recall.)
        FoundScenario{"DesksPairOffsAnsweredTwiceOverTheUsersPairOn", "recall-links",
                      "DF 36/0/0=0; DF 36/0/0=0; U 36/0/0=1; DF 36/0/0=0; DF 36/0/0=0; D 36/0/0=0; RCL 3 0",
                      Ends::Equal},
        // Another input's link group word on its way ties nothing of a channel in no group: the
        // crossing of two faders there is asked about and says nothing more.
        FoundScenario{"FadersCrossingBesideAnotherInputsGroupWord", "crossing-groups",
                      "U 133/0/30=1; DF 50/0/1=300; U 50/0/1=500", Ends::Equal, 1},
        // A remount resets its own rack's words: the desk's word of another effect unit stands.
        FoundScenario{"DesksEffectWordBesideAnotherRacksRemount", "crossing-links",
                      "U 125/0/6=1; D 127/9/0=50", Ends::Equal, 0},
        // An effect type change, then a word of that effect from the desk or the user: the console's
        // effect engine keeps the tempo base beside it as the editor's does.
        FoundScenario{"DesksEffectWordAfterTheUsersTypeChange", "crossing-links",
                      "U 127/10/0=7; D 127/11/0=100", Ends::Equal},
        FoundScenario{"UsersEffectWordAfterTheirTypeChange", "crossing-links", "U 127/10/0=7; U 127/11/0=100",
                      Ends::Equal},
        // Two desk joins to one link group, the first asked about: the console copied the first
        // member's words onto the second, the answer's copy here ran the other way round.
        FoundScenario{"AnsweredGroupJoinAfterAnotherMemberJoined", "crossing-groups",
                      "D 66/5/0=1; U 49/1/0=-63; DF 133/0/0=2; DF 133/0/4=2", Ends::Equal},
        // The desk's pair on asked about, its answer lost, and the user's send on the pair meanwhile:
        // the console copied before the send went to both, the late answer's copy here after it.
        FoundScenario{"LateAnswerOfADesksPairOnAfterASendOnThePair", "drag-links",
                      "AX; U 86/2/4=-63; D 33/0/4=1; AX; U 66/20/0=1", Ends::Equal},
        // The same with the user's fader on the pair: its rule may have run on the link there and
        // written the backup word beside the partner, which no answer reads.
        FoundScenario{"LateAnswerOfADesksPairOnAfterAFaderOnThePair", "drag-links",
                      "AX; U 66/20/1=1; D 33/0/4=1; AX; U 77/0/4=1", Ends::EqualOrTold},
        // An effect's type change crossing a word of that effect, either side: each side's type rule
        // reset the word before or after the other side's came. The answer about the type resets
        // it here too, and the word is asked for after it; the tempo base words the effect engine
        // wrote under another type than the console's no question reads.
        FoundScenario{"DesksTypeChangeInFlightOverTheUsersEffectWord", "crossing-links",
                      "DF 127/10/0=0; U 127/11/0=0", Ends::Equal},
        FoundScenario{"UsersEffectWordsOverTheDesksTypeChange", "drag-links",
                      "U 127/12/0=0; D 127/10/0=0; U 127/12/0=1", Ends::Equal},
        FoundScenario{"UsersTempoWordOverTheDesksTypeChange", "crossing-links",
                      "U 127/10/0=7; D 127/10/0=1; U 127/12/0=0", Ends::Told, -1, "Effect 1"},
        FoundScenario{"DesksTypeChangeAndItsResetOverTheUsersTempoType", "recall-links",
                      "U 127/10/0=7; DP 127/10/0=0", Ends::Told},
        FoundScenario{"DesksWordUnderATempoTypeOverTheUsersTypeChange", "crossing-links",
                      "U 127/10/0=7; DF 127/12/0=0; U 127/10/0=0", Ends::Told},
        // (The desk's word came after the user's tempo type there, as its answer says, but the
        // editor holds the user's next type by then.)
        FoundScenario{"DesksWordOverTheUsersTempoTypeAnsweredUnderTheNext", "crossing-groups",
                      "U 127/10/0=7; D 127/11/0=0; U 127/10/0=0", Ends::Told},
        // The desk's change in flight as the user's store leaves: the console may have stored it, the
        // editor stored before it came, and no question reads an entry.
        FoundScenario{"DesksChangeInFlightOverTheUsersStore", "crossing-recall", "DF 50/0/0=1; STO 3 0",
                      Ends::Told},
        // ...and the desk's pair switch, which the store copies into the backup words its entry holds.
        FoundScenario{"DesksPairSwitchInFlightOverTheUsersStore", "recall-links", "DF 33/0/0=1; STO 3 0",
                      Ends::Told},
        // The desk's scene recall ran the effect units' fix-ups there as here: the editor sends none of
        // the words they moved, and the desk's remount right after meets nothing of the editor's.
        FoundScenario{"DesksRemountRightAfterTheDesksSceneRecall", "crossing-recall", "DRCL 0 0; D 125/0/5=0",
                      Ends::Equal, 0},
        // The desk's pair on over the user's fader on its way, its first answer lost: the pair word of the
        // partner, answered first, copies the other way here, and the fader's answer then writes the
        // partner's backup word that the console's copy left as it was. No question reads it.
        FoundScenario{"DesksPairOnOverAFaderWithItsAnswerLost", "moved-links", "AX; U 94/0/2=1; DP 36/0/2=1",
                      Ends::Told},
        // The desk's pair on, asked about until after the round trip of the user's fader on the pair
        // sent meanwhile: its answer copies over that fader here, which the console ran on the pair.
        // The fader and its partner are asked for behind it.
        FoundScenario{"DesksPairOnAnsweredLongAfterTheUsersFaderOnThePair", "silence-links",
                      "U 66/8/1=1; QX; D 33/0/0=1; U 77/0/1=4; AX", Ends::Equal},
        // A desk's scene recall crossed the user's fader (or pan) on its way, and the desk's move to
        // the value the recall left there: at the console that move may have been no change, which
        // ran no rule. The answer does not tell the backup word beside it.
        FoundScenario{"DesksPanToTheRecalledValueOverTheUsersPan", "crossing-recall",
                      "U 49/1/0=-63; DRCL 0 0; D 49/1/0=0", Ends::Told},
        FoundScenario{"DesksFaderToTheRecalledValueBesideTheUsersPartner", "crossing-recall",
                      "U 108/0/1=1; DRCL 0 0; D 108/0/0=0", Ends::Told},
        // The desk's pan twice within the round trip of the user's scene recall: the second message
        // may be the answer or the desk's own, and the backup word beside it follows the one that
        // was the desk's.
        FoundScenario{"DesksPanTwiceWithinTheUsersSceneRecall", "silence-recall",
                      "RCL 0 0; D 49/1/0=-63; D 49/1/0=0", Ends::Told},
        // The desk's pair off asked about, its answers lost, while the user's fader on the pair went:
        // the console ran it without the link, the editor with it. The partner is asked for behind
        // the answer; the backup word the editor's rule wrote beside it no question reads.
        FoundScenario{"DesksPairOffAnsweredAfterTheUsersFaderOnThePair", "crossing-links",
                      "D 33/0/4=1; U 66/20/1=1; AX; D 33/0/4=0; AX; U 77/0/5=1", Ends::Told},
        // An effect unit's resets (its type, its rack's mount) crossing, or crossed with a message of
        // the unit lost: each side reset its words in its own order, and the unit is asked for whole
        // once nothing of it is asked about. The tempo base words no question reads are told.
        FoundScenario{"UsersTypeChangeAfterTheDesksWithItsAnswerLost", "lost",
                      "U 125/0/4=0; AX; D 127/10/0=0; U 127/11/0=0; U 127/10/0=0", Ends::Equal},
        FoundScenario{"DesksRemountsOverTheUsersWithAQuestionAndAnAnswerLost", "lost",
                      "U 127/11/0=0; QX; AX; U 125/0/4=0; D 127/11/0=0; D 125/0/4=3; D 125/0/4=0",
                      Ends::Equal},
        FoundScenario{"DesksTypeChangeAndItsResetOverTheUsersTypeChange", "recall-links",
                      "U 127/10/0=1; DP 127/10/0=4; D 127/10/0=1", Ends::Equal},
        FoundScenario{"DesksWordsOverTheUsersTypeChangesOneATempoType", "silence-links",
                      "U 127/10/0=0; D 127/11/0=0; U 127/10/0=7; D 127/11/0=0; U 127/10/0=0", Ends::Told},
        // The desk's scene recall, twice: collecting each recall's undo record copies the converter
        // setup into the current data on both sides; the editor sends none of it back (nor the
        // library's words), so a desk store right after finds its own words there, and nothing is asked.
        FoundScenario{"DesksSceneRecallTwiceEchoesNothing", "crossing-recall", "DRCL 0 0; DRCL 0 0",
                      Ends::Equal, 0},
        // The desk's change in flight over the user's scene store and the channel store right after:
        // the scene entry, not the channel's, reads the word, and is still within its round trip.
        FoundScenario{"DesksChangeInFlightOverTheUsersSceneStoreAndTheNext", "crossing-recall",
                      "DF 50/0/1=1; STO 0 0; STO 3 0", Ends::Told},
        // The desk's link switch sent twice in flight as the user's same switch leaves: the first is
        // asked about, and the second, come in before the question left, is the console's word from
        // before, not the answer (which is lost and asked for again).
        FoundScenario{"DesksGroupWordTwiceInFlightIsNoAnswer", "crossing-groups",
                      "AX; DF 133/0/0=0; DF 133/0/0=0; U 133/0/0=1", Ends::Equal, 2},
        FoundScenario{"DesksPairWordTwiceInFlightIsNoAnswer", "crossing-links",
                      "AX; DF 39/0/0=0; DF 39/0/0=0; U 39/0/0=1", Ends::Equal, 2},
        // The desk's group word crossing the user's send on the group, its answers late while the user's
        // own group word leaves: the group's words are asked again behind it, and the late answers to
        // the requests before it are the console's words from before. Each word's answer is taken once,
        // and none asks again for a partner already answered.
        FoundScenario{"LateAnswersFromBeforeTheUsersGroupWordAreNotTaken", "crossing-groups",
                      "U 133/0/0=1; U 66/5/0=1; DA 133/0/2=0; U 133/0/0=0", Ends::Equal, 37},
        // The desk's remounts of an effect rack while the user's type of its unit is on its way: the
        // closure, the rack's equaliser words the remounts reset included, is asked for whole; the
        // tempo base words the user's tempo type wrote here, which no question reads, are told.
        FoundScenario{"DesksRemountToAnEqualiserAndOffOverTheUsersType", "recall-links",
                      "U 127/10/0=0; DP 125/0/4=2; DF 125/0/4=0", Ends::Equal},
        FoundScenario{"DesksRemountToAnEqualiserAndBackOverTheUsersType", "moved-links",
                      "U 127/10/1=0; DP 125/0/5=2; D 125/0/5=0", Ends::Equal},
        FoundScenario{"DesksRemountsOverTheUsersTempoType", "moved-links",
                      "U 127/10/1=10; DP 125/0/5=0; D 125/0/5=3", Ends::Told},
        // The user's store while a word its entry reads (or a link switch it copies into the entry) is
        // asked about: the console stored the word it held, which no answer after the store tells once
        // the user's writes, an Undo, a recall or the desk moved it there. No question reads an entry.
        FoundScenario{"UsersSceneStoreWhileAskedThenTheUsersWriteUndone", "silence-recall",
                      "U 108/0/0=1; D 108/0/0=0; STO 0 0; U 108/0/0=0; UNDO", Ends::Told},
        FoundScenario{"UsersSceneStoreWhileAskedThenThePartnersWrite", "crossing-recall",
                      "U 108/0/1=945; D 108/0/0=0; STO 0 0; U 108/0/0=0; U 108/0/1=945", Ends::Told},
        FoundScenario{"UsersChannelStoreWhileAskedThenTheUsersRecall", "silence-recall",
                      "U 66/17/0=1; UNDO; D 66/17/0=1; STO 3 0; RCL 0 0", Ends::Told},
        FoundScenario{"UsersChannelStoreWhileThePairIsAskedThenTheDesksPairOff", "recall-links",
                      "U 86/2/0=-63; AX; D 33/0/0=1; STO 3 0; D 33/0/0=0", Ends::Told},
        FoundScenario{"UsersChannelStoreWhileAskedThenTheDesksMove", "recall-links",
                      "U 50/0/0=1; AX; D 50/0/0=0; STO 3 0; D 50/0/0=1", Ends::Told},
        // The desk's pair switch in flight over the user's send on the pair and the user's same switch:
        // the switch is no answer, and the user's send met its copy at the console in an order no
        // answer about the switch tells. The send's closure (its partner) is asked for once settled.
        FoundScenario{"DesksPairOnInFlightOverTheUsersSendAndPairOn", "crossing-links",
                      "DF 66/5/0=0; DF 33/0/0=1; U 66/8/1=1; U 33/0/0=1", Ends::Equal},
        // The desk's fader after its pair switch, which was no answer to the question about it: the
        // console ran the fader on the desk's link, the editor on its own, and the backup word beside
        // the partner no question reads.
        FoundScenario{"DesksFaderAfterItsPairSwitchNotTaken", "crossing-links",
                      "U 86/2/5=-63; DF 33/0/4=0; DF 33/0/4=1; DF 77/0/4=1", Ends::Told},
        // The user's fader between the user's own pair switches, sent after the question about the
        // desk's switch (its answer lost): which link state the fader met there the switch's answer
        // does not tell, nor the backup word beside the partner.
        FoundScenario{"UsersFaderBetweenOwnPairSwitchesAfterALostAnswer", "crossing-links",
                      "AX; DF 36/0/0=0; U 36/0/0=1; U 36/0/0=0; D 36/0/2=0; U 94/0/0=1; U 36/0/0=1; T 520",
                      Ends::Told},
        // The desk's remount in flight over the user's unmount, come as the answer about the mount
        // and not taken, after the effect unit's closure was asked for whole: the console reset the
        // unit's words from its mount after the first of them were read, and again at its unmount.
        FoundScenario{"DesksRemountNotTakenWhileItsUnitIsAskedWhole", "crossing-groups",
                      "U 125/0/4=0; DA 127/11/0=0; DF 125/0/4=3; D 127/11/0=0; D 125/0/4=0", Ends::Equal},
        // The desk's pair switch on the wire while the user stores, then the user's own switch to the
        // same value: the console stored the desk's, the editor's entry read its own word from before.
        // No question reads an entry.
        FoundScenario{"DesksPairSwitchOnTheWireOverTheUsersStoreThenTheUsersSame", "recall-links",
                      "DF 33/0/0=1; STO 3 0; U 33/0/0=1", Ends::Told},
        FoundScenario{"DesksPairSwitchOnTheWireOverTheUsersSceneStoreThenTheUsersSame", "recall-links",
                      "DF 33/0/4=1; STO 0 0; U 33/0/4=1", Ends::Told},
        // The desk's pan after its pair switch off, which was no answer to the question about it and
        // was taken back: the pan is taken, then the switch's answer runs the pair's rule over it
        // here, where the console ran it before the pan. The pan's closure is asked for once settled.
        FoundScenario{"DesksPanAfterItsPairOffNotTaken", "recall-links",
                      "D 33/0/4=1; U 66/20/1=1; DF 33/0/4=1; DF 33/0/4=0; DF 86/2/4=-63", Ends::Equal},
        // The desk's pair switch on while the question about its last change is open (the answer
        // lost): not taken, and its own answer lost too. The answer about the partner's fader came
        // first, reading what the switch's copy put there, which writes no backup word; here the
        // fader's rule wrote the one beside it, which no question reads. (With two answers lost the
        // replay does not always play alike: it ends equal or told, never apart without a word.)
        FoundScenario{"PartnersFaderAnsweredBeforeTheDesksPairSwitchNotTaken", "silence-links",
                      "U 36/0/0=1; UNDO; AX; D 36/0/0=0; U 94/0/1=1; AX; T 535; D 36/0/0=1",
                      Ends::EqualOrTold},
        // The answer about the desk's pair switch lost: the pans' answers come before the switch's,
        // and the desk's switch off comes as that answer, equal to the editor's word, so no rule
        // runs here, where the console reset the pans after they were read. The pan's closure is
        // asked for once settled.
        FoundScenario{"PansAnsweredBeforeTheDesksPairSwitchTakenAsItsLostAnswer", "crossing-groups",
                      "U 86/2/5=-63; AX; DF 33/0/4=0; DF 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // The same pan, its switch's answer lost: the pair's rule here still holds the pan where
        // the console's pair is off, and refuses the desk's value. The switch's answer then resets
        // the pan here, after the desk set it there. The pan's closure is asked for once settled.
        FoundScenario{"DesksPanRefusedWhileItsPairSwitchIsAsked", "recall-links",
                      "D 33/0/4=1; U 66/20/1=1; AX; DF 33/0/4=1; DF 33/0/4=0; D 86/2/4=-62", Ends::Equal},
        // The desk's effect type over the user's, the answer about the type lost: the answers about
        // the unit's words come while the type is asked again, and are stored here under the
        // editor's tempo type, whose rule writes the tempo base words no question reads.
        FoundScenario{"EffectWordsAnsweredWhileTheirTypeIsAskedAgain", "moved-links",
                      "AX; U 127/10/1=10; D 127/10/1=10; DP 127/10/1=4", Ends::Told},
        // The desk's link group word crossing the user's, its answer lost: the answers about the
        // words it ties that were not taken are asked again after the switch's answer, and their
        // closures are not asked for whole once more.
        FoundScenario{"GroupWordsNotTakenBeforeTheirSwitchsLostAnswer", "crossing-groups",
                      "U 66/20/0=1; AX; DF 133/0/2=1; U 133/0/2=2", Ends::Equal},
        // The desk's fader on the wire over the user's scene recall, at the value the recall stored
        // here: it moved nothing here. There it came before the recall, whose image left the backup
        // word its rule wrote, which is written here; yet a desk's move to that value after the
        // recall comes the same way, as no change there, which leaves the backup word the recall
        // found: the user is told.
        FoundScenario{"DeskFaderAtTheRecallsValueOverTheRecall", "crossing-recall",
                      "D 94/0/3=1; DF 94/0/3=0; RCL 0 0", Ends::EqualOrTold},
        // The desk's pair switched on and off again while its question is open (the answer lost):
        // the switch on is not taken, and the answer, off, is the editor's word. The console ran the
        // pair's copy over the send the desk set before; the editor did not. What the copy moved
        // here before it was taken back is asked for once settled.
        FoundScenario{"DesksPairOnNotTakenThenOffAsTheAnswer", "crossing-links",
                      "AX; U 86/2/4=-63; D 66/20/0=1; DF 33/0/4=0; DF 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // The desk's fader between its pair's switches, all on the wire over the user's pan: the
        // answer about the fader, asked for whole, reads what the pair's copy put there, which
        // writes no backup word; here the fader's rule wrote the one beside it.
        FoundScenario{"DesksFaderBetweenItsPairsSwitchesAnsweredFromTheCopy", "crossing-groups",
                      "U 86/2/4=-63; DF 33/0/4=0; DF 77/0/5=1; DF 33/0/4=1; DF 33/0/4=0", Ends::Told},
        // The desk's stereo fader on the wire while the editor's held writes go out and ask about
        // what they crossed: the answers leave the console behind the desk's message, as the cable
        // keeps its order, and the editor's last write goes over it there.
        FoundScenario{"DesksStereoFaderOnTheWireAheadOfTheAnswersToHeldWrites", "crossing",
                      "HOLD; U 108/0/0=1; DP 108/0/0=2; U 108/0/1=0; DP 108/0/1=3; DF 108/0/1=1",
                      Ends::Equal},
        // The user's matrix pair crossing the desk's, its answer lost; the user's fader goes, and
        // past the question's round trip the desk switches the pair on again, which comes as the
        // answer: it may be the desk's switch after the fader, whose copy writes no backup word
        // beside the partner, and not the console's link when the fader came.
        FoundScenario{"DesksPairOnPastTheRoundTripOfItsLostAnswer", "crossing-groups",
                      "AX; U 36/0/0=1; D 36/0/0=0; U 94/0/0=1; T 530; D 36/0/0=1", Ends::Told},
        // The desk's graphic equaliser mounted in effect unit 1's rack while the user's effect word
        // is on its way, then a band of it: the remount crosses the unit's closure and is asked
        // about, and here the band is refused under the effect still mounted. Its default here is
        // not what the console holds, though a remount leaves that: it is asked for with its mount.
        FoundScenario{"DesksEqualiserBandRefusedUnderTheRemountAskedAbout", "crossing-links",
                      "U 127/9/0=0; D 125/0/4=1; D 126/13/4=-150", Ends::Equal},
        // The user's rack unmounted, which resets its effect unit to another type, and undone: the
        // type put back goes out as it is, and its rule there resets the unit's words to the type's
        // defaults, a word the unmount here left alone among them. It goes out behind the type.
        FoundScenario{"UndoOfAnUnmountPutsBackTheTypeAndTheWordsItResetsThere", "clean-undo",
                      "U 127/10/1=0; U 127/11/1=9; U 125/0/5=0; UNDO", Ends::Equal},
        // The desk's effect types cross the user's mix on its way and are asked about, not taken;
        // the desk's word of the unit then comes and is stored here under the editor's type, there
        // under the desk's tempo type, whose rule wrote the tempo base words beside it. The user's
        // scene recall leaves a type without tempo on both sides: what those words hold no
        // question reads.
        FoundScenario{"DesksEffectWordUnderItsTempoTypeAskedAboutThenRecalled", "recall-links",
                      "U 127/9/0=0; D 127/10/0=0; D 127/10/0=7; D 127/12/0=0; RCL 0 0", Ends::Told},
        // The same over the user's scene recall on its way: the desk's tempo type is not taken, and its
        // word comes as an answer to the questions the recall's crossing asked, not taken either.
        // There it was stored under that type, whose rule wrote the tempo base words.
        FoundScenario{"DesksEffectWordUnderItsTempoTypeOverTheUsersRecall", "recall-links",
                      "RCL 0 0; D 127/10/1=7; D 127/11/1=0; D 127/10/1=8", Ends::Told},
        // The desk's pair off crosses the user's fader, its answer lost; asked again, the desk's
        // pair on comes as the answer. Its copy moved the partner's fader there, which writes no
        // backup word; here the answer about that fader ran the fader's rule, which writes one.
        FoundScenario{"DesksPairOnAsTheAnswerAfterALostOneCopiesThePartnerThere", "crossing-links",
                      "AX; U 77/0/0=1; D 33/0/0=0; D 77/0/0=2; T 507; D 33/0/0=1", Ends::Told, -1, "Mix 2"},
        // The user links the faders of the groups alone, the desk moves a grouped fader, then links
        // nothing while the user's Undo links everything again: there the fader's link came back on
        // and took the members' fader reference words from the faders; here it never went off.
        FoundScenario{"DesksGroupLinksCrossTheUsersUndoOnTheFadersLink", "crossing-groups",
                      "U 18/0/0=32; D 50/0/0=1; DF 18/0/0=0; UNDO", Ends::Told},
        // The desk's fader on the wire as the user links the groups' faders, and the desk's fader
        // link on the wire as the user's fader goes: the link coming on takes the first input's
        // fader reference from its fader, before the fader's move on one side and after it on the
        // other.
        FoundScenario{"DesksFaderOnTheWireAsTheUsersFaderLinkComesOn", "crossing-groups",
                      "U 18/0/0=0; DF 50/0/0=1; U 18/0/0=32", Ends::Told},
        FoundScenario{"DesksFaderLinkOnTheWireAsTheUsersFaderGoes", "crossing-groups",
                      "D 18/0/0=0; DF 18/0/0=32; U 50/0/0=1", Ends::Told},
        // The desk's pan to the value the user's scene recall leaves, after that recall reached the
        // console: there it was no change and ran no rule, and the backup word keeps the desk's
        // earlier pan.
        FoundScenario{"DesksPanToTheRecalledValueAfterTheUsersRecall", "crossing-recall",
                      "D 49/1/0=-63; RCL 0 0; D 49/1/0=0", Ends::Told},
        // The same between the user's channel recall, which runs the rules, and the scene recall
        // behind it: there the desk's pan came between the two, here after both.
        FoundScenario{"DesksPanToTheRecalledValueBetweenTheUsersRecalls", "crossing-recall",
                      "U 49/1/1=-63; RCL 3 0; DF 49/1/1=0; RCL 0 0", Ends::Told},
        // The desk's input 1 joins group A over the user's pan on its way, not taken and asked
        // about; input 5 joins it behind and, there, copies input 1's send. Here input 1 is in no
        // group: the words the two hold apart are asked for.
        FoundScenario{"DesksInputJoinsAGroupWhoseMemberIsAskedAbout", "crossing-groups",
                      "U 49/1/0=-63; D 66/17/0=1; DF 133/0/0=1; DF 133/0/4=1; DF 133/0/0=0", Ends::Equal},
        // The desk's mask of what the groups link of the sends (mix 1's bit set, mix 2's clear) on
        // the wire as the user pairs mixes 1 and 2: there the pair came after the mask and copied
        // mix 1's bit onto mix 2's, here the mask came onto the pair, whose bits follow each other.
        FoundScenario{"DesksSendsMaskOnTheWireAsTheUserPairsTheMixes", "crossing-groups",
                      "DF 18/1/0=76048; U 33/0/0=1", Ends::Equal},
        // The user pairs the stereo faders while they stand apart (the pair copies nothing of
        // them), moves the left one and takes it back: the right one, put back to its word, would
        // move the left one with it there; both keep what the left one's send leaves.
        FoundScenario{"UndoOfAStereoFaderPairedWhileApart", "recall-links",
                      "D 103/0/0=0; D 108/0/1=1; U 103/0/0=1; U 108/0/0=1; UNDO", Ends::Equal},
        // The same where the fader taken back is the one moved after pairing, and its partner put
        // back beside the rules: its send would move the other with it there.
        FoundScenario{"UndoOfTheOtherStereoFaderPairedWhileApart", "clean-undo",
                      "U 103/0/0=0; U 108/0/0=1; U 103/0/0=1; U 108/0/1=2; UNDO", Ends::Equal},
        // The desk's input 5 joins group A as the user's mask of the sends links none: there the
        // join came first and copied input 1's send, here it came under the new mask.
        FoundScenario{"DesksInputJoinsAGroupAsTheUsersSendsMaskLinksNone", "crossing-groups",
                      "D 133/0/0=1; D 66/5/0=1; DF 133/0/4=1; U 18/1/0=0", Ends::Equal},
        // The desk's mask of the sends linking them again as the user's input 5 joins group A:
        // its copy here marked the copied words to go back to the console, and each answer about
        // the mask found one of them sent since, without end.
        FoundScenario{"DesksSendsMaskAsTheUsersInputJoinsAGroup", "crossing-groups",
                      "D 133/0/0=1; D 66/5/0=1; D 18/1/0=0; U 133/0/4=1; DF 18/1/0=1048575", Ends::Equal},
        // The desk pairs mixes 5 and 6 over the user's send to mix 6, the answer is lost, and the
        // desk's pair off comes as the answer: there the pair on copied mix 5's bit of the mask of
        // the sends onto mix 6's, here it never ran. The mask is asked for with what the pair ties.
        FoundScenario{"DesksPairOnAndOffAfterALostAnswerCopiedTheSendsMask", "crossing-groups",
                      "AX; U 66/20/1=1; D 18/1/0=256; D 33/0/4=1; D 33/0/4=0", Ends::Equal},
        // The desk's input 1 joins group A after a lost answer about its group word, and comes as
        // that answer as the user's mask of the sends links none: there the join copied input 5's
        // send under the old mask, here under the new one.
        FoundScenario{"DesksJoinAsTheAnswerAfterALostOneAsTheUsersSendsMaskLinksNone", "crossing-groups",
                      "U 66/20/0=1; U 133/0/4=1; AX; D 133/0/0=0; DF 133/0/0=1; U 18/1/0=0", Ends::Equal},
        // The desk's mask of the sends crosses the user's pair of mixes 1 and 2, and its answer
        // comes late, after the user paired mixes 5 and 6: there that pair's copy ran after the
        // answer was read, here before it was stored. The answer is asked for again.
        FoundScenario{"LateAnswerAboutTheSendsMaskAfterTheUserPairedOtherMixes", "crossing-groups",
                      "U 33/0/0=1; DA 18/1/0=1328384; U 33/0/4=1", Ends::Equal},
        // The desk pairs matrices 1 and 2 over the user's fader, the answer about the pair is lost,
        // and the desk moves both faders while it is asked again: there each move on the pair
        // wrote the backup word beside the partner, which no answer reads.
        FoundScenario{"DeskMovesPairedMatrixFadersWhileThePairIsAskedAgain", "recall-links",
                      "U 94/0/0=450; AX; D 36/0/0=1; D 94/0/1=0; D 94/0/0=450", Ends::Told},
        // The desk links rack 5's graphic equaliser to rack 6's as the user's unmount of rack 5 is
        // on its way: the link is put back here and asked for, and so is rack 6's link word, which
        // the link's rule moved with it there.
        FoundScenario{"DeskLinksTheGraphicEqualisersAsTheUsersRemountIsOnItsWay", "crossing-links",
                      "U 125/0/4=0; AX; D 126/1/4=5; U 125/0/4=1", Ends::Equal},
        // The desk's pan link of mixes 1 and 2 on its way as the user pans input 1: there the link
        // copied the old pan to the input's pan to the mixes, here the new one.
        FoundScenario{"DesksPanLinkOnItsWayAsTheUserPansAnInput", "moved-links", "DF 35/0/0=1; U 49/1/0=-63",
                      Ends::Equal},
        // The user pans input 1 to mixes 1 and 2, paired here and pan-linked at the desk: the pan
        // goes to the input's channel pan, which the editor must hold as the console does.
        FoundScenario{"UserPansAnInputToPanLinkedMixes", "moved-links",
                      "U 33/0/0=1; D 35/0/0=1; U 67/0/0=-63", Ends::Equal},
        // The desk pairs mixes 1 and 2 over the user's pan (the answer lost) and links their pans:
        // the pair's answer clears the pan link here, which the desk switched on after it there.
        FoundScenario{"DesksPanLinkAfterItsPairWhoseAnswerComesLater", "moved-links",
                      "U 86/2/0=-63; AX; D 33/0/0=1; D 35/0/0=1", Ends::Equal},
        // The desk's pan link on its way as the user pairs its mixes, which clears it: there the
        // pair came last.
        FoundScenario{"DesksPanLinkOnItsWayAsTheUserPairsItsMixes", "crossing-links",
                      "DF 35/0/0=1; U 33/0/0=1", Ends::Equal},
        // The user switches the pan link on and off, the desk on again as the user pans input 1 to
        // the mixes: the pan goes to the channel pan only where the link stood on when it came.
        FoundScenario{"UserPansToTheMixesAsTheDeskSwitchesThePanLinkBackOn", "crossing-links",
                      "U 33/0/0=1; U 35/0/0=1; U 35/0/0=0; DA 35/0/0=1; U 67/0/0=-63", Ends::Equal},
        // The desk's mask of the sends, pair off and mask again, all on their way as the user pairs
        // mixes 5 and 6: the mask's answer, stored here under the pair the answer about it has yet
        // to switch off, loses mix 5's bit to mix 6's. It is asked for again.
        FoundScenario{"SendsMaskAnsweredUnderAPairStillAskedAbout", "crossing-groups",
                      "U 33/0/4=1; DF 18/1/0=0; DF 33/0/4=0; DF 18/1/0=256", Ends::Equal},
        // The desk's pan link on its way as the user pans input 1 to its mixes: there the pan went
        // on to the channel pan without writing the backup word beside it, here the answer about
        // the channel pan writes it.
        FoundScenario{"DesksPanLinkOnItsWayAsTheUserPansToItsMixes", "crossing-links",
                      "D 33/0/0=1; DF 35/0/0=1; U 67/0/0=-63", Ends::Told},
        // The same through the desk's own pan to the mixes on its way, after its pan link, as the
        // user pairs the mixes on and off.
        FoundScenario{"DesksPanToPanLinkedMixesAsTheUserPairsThemOnAndOff", "crossing-links",
                      "U 33/0/0=1; DF 35/0/0=1; DF 67/0/0=-63; U 33/0/0=0", Ends::Told},
        // The desk's pair off on its way as the user switches its pan link on: there the pair came
        // first, here its answer clears the link after the user's. What the answer cleared is asked
        // for.
        FoundScenario{"DesksPairOffOnItsWayAsTheUserSwitchesItsPanLinkOn", "crossing-groups",
                      "U 33/0/0=1; DA 35/0/0=0; DF 66/3/0=0; DF 33/0/0=0; U 35/0/0=1", Ends::Equal},
        // The desk puts input 1 into input 5's link group as the user moves input 1's fader: the
        // answer about input 5's fader, stored here, moved input 1's by the group's relative rule
        // over what input 1's own answer had told. An answer's link rules leave a partner's
        // answer of the same round as it stands.
        FoundScenario{"GroupAnswerLeavesAPartnersAnswerOfItsRound", "crossing-groups",
                      "U 133/0/4=2; AX; U 66/17/0=1; D 133/0/0=2; U 50/0/0=1; AX", Ends::Equal},
        // The user pans input 1 to mixes 1/2 under their pan link, pairs them (which clears the
        // link) and takes the pairing back: there the pair off clears the pan and the link put
        // back on sets it to the channel pan, so the pan goes out behind the link.
        FoundScenario{"UndoOfAPairingPutsAPanBackBehindItsPanLink", "clean-undo",
                      "U 35/0/0=1; U 67/0/0=-63; U 33/0/0=1; UNDO", Ends::Equal},
        // The stereo faders, tied, with an answer lost: the desk's change of the right one comes
        // after the left one's answer was read, and is taken as the right one's answer, whose rule
        // moves the left one here. A partner's answer of the round is kept and asked for again.
        FoundScenario{"StereoFaderAnswerAfterItsPartnersMovedOnTheDesk", "lost",
                      "AX; DF 108/0/1=0; U 108/0/0=1; D 108/0/1=0", Ends::Equal},
        FoundScenario{"DesksStereoFaderTakenAsTheLostAnswerAfterItsPartners", "lost",
                      "U 108/0/1=1; AX; DF 108/0/0=0; T 507; D 108/0/1=0; D 108/0/0=1", Ends::Equal},
        // The desk sets mixes 1/2 fixed as the user sets them to another type: there the user's
        // type came from fixed and switched every input's send to them on; here it came from the
        // old type and rewrote nothing. Every send the type rewrites is asked for, and the console's
        // presences keep their beat among the answers: nothing is said.
        FoundScenario{"DesksFixedBusTypeCrossesTheUsersType", "crossing-links", "DF 34/0/0=2; U 34/0/0=1",
                      Ends::Equal},
        FoundScenario{"UsersBusTypeBackOverTheDesksFixed", "moved-links",
                      "U 34/0/0=1; D 34/0/0=2; U 34/0/0=0", Ends::Equal},
        // The same behind the desk's pair off still in question: the type is not taken as it came
        // but followed, and what it rewrites is asked for all the same.
        FoundScenario{"DesksFixedBusTypeBehindItsPairOffCrossesTheUsersType", "crossing-groups",
                      "DF 33/0/0=0; DF 34/0/0=2; U 34/0/0=1", Ends::Equal},
        // The graphic equalisers of racks 5 and 6, linked at the desk as the user remounts either:
        // the link ties the two units' words, which the crossing asks for.
        FoundScenario{"DesksEqualiserLinkAmongTheUsersRemounts", "crossing-links",
                      "U 125/0/4=2; D 126/1/5=6; U 125/0/5=1", Ends::Equal},
        FoundScenario{"DesksRemountAndEqualiserLinkOverTheUsersLink", "crossing-links",
                      "U 126/1/5=5; D 125/0/4=1; D 126/1/5=5; U 127/10/0=0", Ends::Equal},
        FoundScenario{"DesksEqualiserLinkBetweenTheUsersRemountsOfItsRack", "moved-links",
                      "U 126/1/5=5; U 125/0/5=2; D 126/1/5=6; U 125/0/5=0", Ends::Equal},
        // An Undo of a remount puts back a link the remount had cleared on one unit alone: there the
        // link's rule copies the leading unit onto the other, and the editor takes the same.
        FoundScenario{"UndoOfARemountPutsBackAOneSidedEqualiserLink", "crossing-links",
                      "U 126/1/5=5; U 125/0/5=1; U 125/0/4=1; UNDO", Ends::Equal},
        // The desk remounts rack 5 as the user mounts it and sets a band of its equaliser: the
        // answer about the equaliser's type, stored here, remounts it over the user's band, which
        // there came after the desk's remount.
        FoundScenario{"EqualiserTypeAnswerLeavesTheUsersBandSentAfterTheDesksRemount", "moved-links",
                      "U 125/0/4=2; DP 125/0/4=1; U 126/13/4=-150", Ends::Equal},
        // The desk empties rack 5 as the user mounts the parametric equaliser there, sets a band and
        // empties it again: there the user's last remount found the rack empty and reset nothing.
        // The band the user sent is asked for though it holds its default here.
        FoundScenario{"DesksRemountBeforeTheUsersMountBandAndRemount", "crossing-groups",
                      "U 125/0/4=4; DF 125/0/4=0; U 128/12/4=-180; U 125/0/4=0", Ends::Equal},
        // Input 1 joins group A at the desk, the answer lost, as the user puts input 3 in it and takes
        // that back: there input 3 took input 1's send on when it joined, and kept it.
        FoundScenario{"UsersJoinWhileTheDesksJoinIsAskedCopiesAtTheConsole", "crossing-groups",
                      "AX; U 66/3/0=1; D 133/0/0=1; U 133/0/2=1; UNDO", Ends::Equal},
        // One press moves the stereo fader and switches the stereo pair off; its Undo switches the
        // pair back on, which copies nothing there, so the right fader's send writes its backup
        // word at the console as the Undo writes it here.
        FoundScenario{"UndoOfAStereoPairOffWithinADragPutsTheBackupFaderBack", "drag-links",
                      "PRESS; U 108/0/0=1; U 103/0/0=0; RELEASE; UNDO", Ends::Equal},
        // The desk pans input 1 to mixes 1/2 and pairs them on and off as the user's type of them has
        // lost its answer: the pair off cleared the pan there. Every pan to the pair is asked for.
        FoundScenario{"DesksPairOnAndOffClearsThePansToIt", "crossing-groups",
                      "U 34/0/0=1; AX; D 67/0/0=-63; D 33/0/0=1; D 33/0/0=0", Ends::Equal},
        // The desk remounts rack 5 as the user links its graphic equaliser to rack 6's: there the
        // remount cleared unit 5's link word alone, which the answers, taken as read, leave so here.
        FoundScenario{"DesksRemountOverTheUsersEqualiserLink", "crossing-links", "U 126/1/4=5; D 125/0/4=1",
                      Ends::Equal},
        // The user links the units after the desk emptied rack 5 there: the link copied the empty
        // unit's type onto rack 6's, and every word the link copies is asked for.
        FoundScenario{"UsersEqualiserLinkAfterTheDesksRemount", "crossing-links",
                      "U 125/0/4=2; D 125/0/4=0; U 126/1/4=5; U 126/1/5=0", Ends::Equal},
        // The desk mounts the graphic equaliser in rack 6 as the user links unit 6 to lead: there the
        // link copied the mounted unit.
        FoundScenario{"DesksMountUnderTheUsersEqualiserLink", "crossing-groups", "DF 125/0/5=2; U 126/1/5=6",
                      Ends::Equal},
        // The desk links the equalisers and remounts rack 6, telling the words its remount moved: its
        // clear of unit 6's link word is its own, one-sided, and no unlink of unit 5's.
        FoundScenario{"DesksRemountClearsOneEqualiserLinkWordAlone", "moved-links",
                      "U 127/10/1=0; D 126/1/4=5; DP 125/0/5=1", Ends::Equal},
        // The desk mounts the graphic equaliser in rack 6 and links rack 5's to it as a user's effect
        // word of that rack crosses the mount: the link's answers, taken as read, moved the words and
        // ran none of the link's copy here; both units are asked for.
        FoundScenario{"DesksEqualiserLinkAnsweredAfterTheDesksMount", "crossing-links",
                      "U 127/11/1=0; D 125/0/5=2; D 126/1/4=6", Ends::Equal},
        // The desk mounts the 15-band graphic equaliser in rack 5 over the user's mount, and the user
        // sets a band: there the band took one of the bands the unit has left, which the remount's
        // answer here reset. That count is asked for and taken as read.
        FoundScenario{"UsersBandAfterTheDesksFlexMountCountsAmongTheBandsLeft", "drag-links",
                      "U 125/0/4=1; D 125/0/4=2; U 126/13/4=-150", Ends::Equal},
        // The user mounts the 15-band equaliser in rack 5, links it to rack 6's (whose copy sets its
        // type as it stands), empties the rack and takes that back: the type goes out with the link's
        // copy, not on its own ahead of it, where its rule would remount the rack.
        FoundScenario{"UndoOfARemountUnderAnEqualiserLinkLeavesTheTypeToTheCopy", "silence-links",
                      "U 125/0/4=2; U 126/1/4=6; U 125/0/4=0; UNDO", Ends::Equal},
        // The user links rack 5's graphic equaliser to lead rack 6 (an effect: its copy of the band
        // refused there), sets a band and mounts the equaliser in rack 6, then takes that back: the
        // link words put back copy the leading unit onto rack 6 there, band and all.
        FoundScenario{"UndoOfAMountUnderAnEqualiserLinkCopiesTheLeaderOver", "crossing-groups",
                      "U 125/0/4=1; U 126/1/4=5; U 126/13/4=-150; U 125/0/5=1; UNDO", Ends::Equal},
        // The desk switches mixes 1/2's pair off and on around its own moves of both faders while the
        // user's pan link is on its way: mix 2's fader move, not taken here as it came, wrote its
        // backup word there, and the pair's copy then moved the fader alone. No answer reads that
        // word: the user is told.
        FoundScenario{"DesksFaderNotTakenUnderItsPairsCopyLeavesTheBackupWordUnknown", "crossing-groups",
                      "U 35/0/0=1; D 33/0/0=0; DF 77/0/0=0; DF 77/0/1=1; DF 33/0/0=1", Ends::Told},
        // The desk mounts the flex equaliser in rack 6, links rack 5's to it and remounts rack 6 while a
        // user's effect word of rack 6 is on its way: the mount not taken here, the link's copy ran
        // here on rack 6 as the editor held it. Every word of the two units is asked for.
        FoundScenario{"DesksEqualiserLinkWhileTheRacksMountIsReconciled", "crossing-links",
                      "U 127/11/1=0; D 125/0/5=2; D 126/1/5=6; D 125/0/5=1", Ends::Equal},
        // The user links rack 6's equaliser to lead, mounts the flex equaliser in rack 5, links rack 5's
        // to lead and takes that back: the link put back goes after rack 6's words, which its copy
        // carries to rack 5 there as here.
        FoundScenario{"UndoOfALinkPutsTheLinkBackAfterTheLeadersWords", "drag-links",
                      "U 126/1/5=6; U 125/0/4=2; U 126/1/4=5; UNDO", Ends::Equal},
        // The desk sets matrices 1/2's bus type three times around a send of the user's, the first
        // answer lost: the desk's last type, taken as the answer, moved the type here from the
        // editor's old word and there from the desk's second. Every send it rewrites is asked for.
        FoundScenario{"DesksBusTypeTakenAsTheAnswerAsksForTheSendsItRewrites", "crossing-links",
                      "AX; DF 37/0/0=0; U 68/5/0=1; DF 37/0/0=2; D 37/0/0=1", Ends::Equal},
        // The desk mounts the flex equaliser in rack 6, empties the rack and mounts it again while the
        // user's Undo of an effect word is on its way: the equaliser's type was answered while the
        // rack stood empty there; the last mount, no change here, was one there (its empty rack was
        // not taken). The type is asked again.
        FoundScenario{"DesksRemountNoChangeHereAsksForTheWordsItRewrote", "crossing-groups",
                      "U 127/10/1=0; AX; UNDO; DF 125/0/5=2; DF 125/0/5=0; D 125/0/5=2", Ends::Equal},
        // The desk links rack 6's graphic equaliser to rack 5's and unlinks it while the user's empty
        // rack 6 is on its way, the first answer lost: the unlink, no change here (its link was not
        // taken), cleared rack 5's link word there. That word is asked again.
        FoundScenario{"DesksUnlinkNoChangeHereAsksForThePartnersLinkWord", "crossing-links",
                      "U 125/0/5=0; AX; D 126/1/5=5; D 126/1/5=0", Ends::Equal},
        // The desk switches mixes 1/2's pair on and their pan link on, then pans input 1 to the pair,
        // taken as the answer about that pan: its link rule here moved the channel pan, which an
        // answer of the round had told; asked again, it reads what the rule copied there, which wrote
        // no backup word beside it. The user is told.
        FoundScenario{"DesksPanToALinkedPairCopiesTheChannelPanWithoutItsBackupWord", "moved-links",
                      "U 66/8/1=1; DP 33/0/0=1; D 35/0/0=1; D 67/0/0=-63", Ends::Told},
        // In one drag the user moves matrix 2's fader and switches matrices 1/2's pair on, whose copy
        // puts the fader back where it was, then undoes it: no fader goes out, and the console keeps
        // the backup word the drag's fader wrote, as the editor does.
        FoundScenario{"UndoOfAPairOnThatCopiedAFaderBackKeepsItsBackupWord", "drag-links",
                      "PRESS; U 94/0/1=1; U 36/0/0=1; RELEASE; UNDO", Ends::Equal},
        // The user links rack 6's graphic equaliser to rack 5's, mounts the 31-band equaliser in rack 5
        // (which clears rack 5's link word alone), unlinks rack 6's and undoes that: the link put back
        // there brings rack 5's link word with its copy, which then is not sent on its own to unlink
        // the two again.
        FoundScenario{"UndoOfAnUnlinkAfterARemountKeepsBothLinkWordsLinked", "crossing-links",
                      "U 126/1/4=5; U 125/0/4=1; U 126/1/5=0; UNDO", Ends::Equal},
        // The user links rack 6's graphic equaliser to rack 5's and mounts the 31-band equaliser in
        // rack 6, then undoes the mount: its remount there clears both link words, and both link
        // words put back name the same link, which goes out once, last.
        FoundScenario{"UndoOfAMountUnderALinkPutsTheLinkBackOnce", "crossing-links",
                      "U 126/1/5=5; U 125/0/5=1; UNDO", Ends::Equal},
        // The desk links rack 6's 31-band equaliser to rack 5's flex one and sets a band of rack 6, the
        // link's first answer lost: the link's copy sets rack 5's band there without the rule that
        // counts the bands a flex unit has left. Its answer here runs that rule; the count, read as it
        // stands, is asked for instead.
        FoundScenario{"AnswerOfALinkedFlexBandLeavesTheBandsLeftToTheirAnswer", "crossing-links",
                      "U 125/0/5=1; U 125/0/4=2; D 126/1/5=5; AX; D 126/13/5=-150", Ends::Equal},
        // The user mounts the 31-band equaliser in rack 6 and links rack 5's unit to lead it; the
        // desk sets a band of rack 6 as the user empties rack 6. There the link copied the band onto
        // rack 5's unit, whose rack holds an effect: that word is asked for with the band, and its
        // answer, which the editor's rules would refuse under an effect, is taken as read.
        FoundScenario{"DesksBandOnALinkCrossingAnUnmountIsAskedOnTheLinkedUnit", "crossing-links",
                      "U 125/0/5=1; U 126/1/4=5; DF 126/13/5=-150; U 125/0/5=0", Ends::Equal},
        // The user links rack 5's equaliser to rack 6's, mounts the flex equaliser in rack 6 (which
        // clears rack 6's link word alone), links the two the other way and undoes that: nothing of
        // the Undo goes out before it has set what goes and in which order, and the link put back
        // goes last, after rack 6's type.
        FoundScenario{"UndoOfARelinkAfterARemountSendsNothingBeforeItsOrderIsSet", "crossing-links",
                      "U 126/1/4=6; U 125/0/5=2; U 126/1/4=5; UNDO", Ends::Equal},
        // The user sets effect 1's type and then one of its words, and undoes that: the word put back
        // goes out in its turn, before the engine words the Undo puts back beside it, which its rule
        // there rewrites.
        FoundScenario{"UndoOfAnEffectWordSendsItBeforeTheEngineWordsBesideIt", "clean-undo",
                      "U 127/10/0=7; U 127/11/0=0; UNDO", Ends::Equal},
        // The user links rack 5's equaliser to lead rack 6's and mounts the 31-band equaliser in rack
        // 5 (which clears rack 5's link word alone); the desk links the two again, and the user
        // undoes the mount. Its remount there clears both link words; the link the Undo writes back
        // here, which holds what it held before the Undo, goes out after it.
        FoundScenario{"UndoOfAMountAfterTheDesksRelinkSendsTheLinkItWritesBack", "crossing-groups",
                      "U 126/1/4=5; U 125/0/4=1; D 126/1/4=5; UNDO", Ends::Equal},
        // The user sets effect 2's type, the desk another, and the user undoes and redoes the type:
        // the Redo puts the engine's backup words back as the step left them, which the console's
        // engine would derive otherwise from the unit's words going out; they go after those words.
        FoundScenario{"RedoOfAnEffectTypeSendsTheEngineWordsItPutsBack", "clean-undo",
                      "U 127/10/1=7; D 127/10/1=0; UNDO; REDO", Ends::Equal},
        // The user empties rack 6, links its equaliser with rack 5's and mounts one again; a question
        // and an answer are lost; the desk mounts another equaliser in rack 6, which clears the link
        // there, and links the two again. Here the link holds already: the desk's word changes nothing,
        // while there its copy rewrote the linked unit. What it writes there is asked for.
        FoundScenario{"DesksRelinkHeldHereAlreadyAsksWhatItsCopyWroteThere", "drag-links",
                      "U 125/0/5=0; U 126/1/5=6; U 125/0/5=3; QX; AX; D 125/0/5=2; D 126/1/5=6", Ends::Equal},
        // The user mounts the flex equaliser in rack 6, links rack 5's equaliser to it, unlinks it from
        // rack 6's side, empties rack 6 and undoes that. The Undo puts back the flex mount with the
        // type word the link's copy left, and there that type's rule remounts the rack: no order of
        // sends avoids it, and the editor takes what the console's rules leave.
        FoundScenario{"UndoOfAnUnmountTakesTheRemountTheConsolesTypeRuleMakes", "clean-undo",
                      "U 125/0/5=2; U 126/1/4=5; U 126/1/5=0; U 125/0/5=0; UNDO", Ends::Equal},
        // The user mounts the flex equaliser in rack 6, sets one of its bands, links rack 6's equaliser
        // to lead rack 5's and undoes the link. The Undo puts back rack 5's count of bands left, which
        // the console keeps itself and takes from no message: the editor takes the console's count.
        FoundScenario{"UndoOfALinkTakesTheBandCountTheConsoleKeeps", "clean-undo",
                      "U 125/0/5=2; U 126/13/5=-150; U 126/1/5=6; UNDO", Ends::Equal},
        // The user mounts the flex equaliser in rack 6 as the desk mounts it in rack 5 and empties
        // rack 6, then links rack 5's to lead rack 6's: the console reports the type its copy wrote on
        // rack 5, which there remounted nothing. Here the pair is being reconciled: the type is stored
        // as it stands, not run through its remount, and what its rule writes is asked for.
        FoundScenario{"DesksCopiedTypeOnAPairInQuestionIsStoredAsItStands", "moved-links",
                      "U 125/0/5=2; D 125/0/4=2; D 125/0/5=0; DP 126/1/4=6", Ends::Equal},
        // The user sets effect 2's type; the desk mounts the flex equaliser in its rack, and the console
        // reports the type word its mount set, which the mount here set too: nothing is asked.
        FoundScenario{"DesksMountReportedWithTheTypeItSetAsksNothing", "clean-undo",
                      "U 127/10/1=9; DP 125/0/5=2", Ends::Equal},
        // The user pairs mixes 1 and 2 as the desk pans input 1 to them and links their pans to the
        // channel's; the desk pans again. Its channel pan comes after the send pan, both not taken
        // here: the channel pan may be the link's copy there, which writes no backup pan word, or the
        // desk's own move, which does. No answer tells which: the user is told.
        FoundScenario{"DesksPanBehindItsLinkPartnersLeavesTheBackupUnknown", "moved-links",
                      "U 33/0/0=1; D 67/0/0=-63; D 35/0/0=1; DP 67/0/0=-63", Ends::Told},
        // The user sets matrix 3's fader, pairs matrices 3 and 4, pulls matrix 4's fader down, undoes
        // twice and redoes the pairing. The Redo puts back matrix 4's backup fader word as it stood
        // before the Undo it redoes; there the pair's copy of the fader writes none, and the word
        // stays as the second Undo's fader send left it: the editor takes the console's.
        FoundScenario{"RedoOfAPairTakesTheBackupWordItsCopyLeavesThere", "clean-undo",
                      "U 94/0/2=1; U 36/0/2=1; U 94/0/3=0; UNDO; UNDO; REDO", Ends::Equal},
        // An answer is lost; the user empties rack 6 as the desk links its equaliser with rack 5's
        // and unlinks it again, then empties rack 5. Neither of the desk's link words is taken as it
        // comes, and the one taken at last holds what the editor held: but the console's word moved
        // between the two, and its rule cleared rack 5's link word there. What it writes is asked for.
        FoundScenario{"DesksLinkAndUnlinkNotTakenAskWhatTheRuleWroteThere", "crossing-links",
                      "AX; U 125/0/5=0; D 126/1/5=5; DF 126/1/5=0; U 125/0/4=0", Ends::Equal},
        // The user pairs mixes 1 and 2 and links their pans to the channel pan; the desk's pair switch
        // and its pan of input 1 to mix 1 are held on the wire while the user unpairs, which clears
        // the pan link here. At the console the pan link still stood when the desk's pan came and
        // copied it onto the channel pan: that pan is asked for, and as its answer may read the
        // copy, which writes no backup pan word, the user is told.
        FoundScenario{"DesksPanNotTakenAsksThePartnerItsLinkMovedThere", "crossing-links",
                      "U 33/0/0=1; U 35/0/0=1; DF 33/0/0=1; DF 67/0/0=-63; U 33/0/0=0", Ends::Told},
        // The user sets input 2's send to matrix 9 as the desk sets the type of matrix pair 1, which
        // rewrites every input's sends to it: those answers come not taken, but a bus type is no link
        // that copies a send onto its partner, so no partner is asked for again.
        FoundScenario{"DesksBusTypeOverASendAsksEachSendOnce", "moved-links", "U 68/8/1=1; DP 37/0/0=1",
                      Ends::Equal},
        // The desk mounts an effect in rack 6 and sets effect 2's type, both held on the wire, as the
        // user sets a word of effect 2; then the desk recalls scene 0. The desk's type is not taken here,
        // and the recall's is: the console's engine wrote the tempo base words by a type the editor
        // never ran, which no question reads. The user is told.
        FoundScenario{"DesksTypeNotTakenBeforeARecallLeavesTheTempoBaseUnknown", "recall-links",
                      "DF 125/0/5=3; DF 127/10/1=7; U 127/11/1=0; DRCL 0 0", Ends::Told}),
    [](const ::testing::TestParamInfo<FoundScenario>& info) { return std::string(info.param.name); });

} // namespace onlinerandom
