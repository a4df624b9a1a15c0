// Lists in manifest settings: items separated by '|', where an item holding a range in braces
// stands for one item per step: "CH{1-16}" is CH1 ... CH16, "{A-Z}" the letters, "{01-08}" keeps
// the leading zero. A literal "\n" in an item is a line break.
#pragma once

#include <QString>
#include <QStringList>

namespace ImageGen {

// False with *why on a malformed range or a list of more than 4096 items.
bool expandList(const QString& text, QStringList* items, QString* why);

} // namespace ImageGen
