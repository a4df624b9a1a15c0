#pragma once

// What undo makes of a store that no step accounts for, by the address it goes to. Two lists
// apart from the document's "no dirty mark" list: an address may leave the document clean and
// still change what a rule does (the sampling frequency changes the effect limits).
namespace UndoAddressLists {

// Holds nothing a rule reads: where the user is (the channel selection and the navigation) and
// facts of the link (versions, the codec, the administrator password). A store here leaves the
// steps put back word for word; any other store no step accounts for makes them go through the
// rules.
bool cannotChangeARule(int element, int param);

// Changes what the addresses of a part of the memory mean (a rack's mounted module, the console
// model): the steps taken before it would write old values into what is there now.
bool changesMeaning(int element, int param);

} // namespace UndoAddressLists
