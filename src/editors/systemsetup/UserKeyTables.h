// The two tables of the Create User Key dialog: the access-permission buttons with the user-key
// parameter each stands for, and the channel rows with the elements of their three row buttons.
#pragma once

#include <QRect>

#include <cstddef>

namespace UserKeyTables {

// Where a permission button stands.
enum class Parent { Dialog, CurrentScene, UserFrame };

// One access permission: the button and the parameter it sets. Channel -1 stands for every
// channel of the element.
struct Permission {
    const char* button;
    const char* text;
    Parent parent;
    QRect place;
    short element;
    short channel;
    short param;
};

constexpr std::size_t kPermissionCount = 30;
const Permission* permissions(); // kPermissionCount rows, in the dialog's order
// The row of the power-user switch, whose values are 3 (power user) and 2.
constexpr std::size_t kPowerUserRow = 29;
constexpr int kPowerUserValue = 3;
constexpr int kPlainUserValue = 2;

// A run of channel rows that share their row buttons' elements. -1: the row has no such button.
struct ChannelRows {
    int first;         // the first row of the run
    int count;         // rows in the run
    int channelOffset; // the element channel is the row less this
    const char* haText;
    short haElement;
    const char* processingText;
    short processingElement;
    short faderElement;
};

constexpr int kRowCount = 91;
constexpr std::size_t kRunCount = 6;
const ChannelRows* channelRows(); // kRunCount runs covering rows 0 to kRowCount - 1
// The run that holds row; null outside 0 to kRowCount - 1.
const ChannelRows* runOf(int row);

} // namespace UserKeyTables
