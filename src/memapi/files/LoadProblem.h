// What a file that cannot be read whole is told to the user as: the cause after its name.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace NS_LoadProblem {

inline QString empty() {
    return QCoreApplication::translate("LoadProblem", "The file is empty.");
}

// The file ends before the data it announces: a copy or a download that stopped early.
inline QString tooShort(qint64 size) {
    return QCoreApplication::translate(
               "LoadProblem", "The file is too short: its %1 bytes end before the data it announces.")
        .arg(size);
}

// The file is long enough, but a part of it is not what its layout says is there.
inline QString damaged() {
    return QCoreApplication::translate("LoadProblem",
                                       "The file is damaged: a part of its data cannot be read.");
}

// The file ends inside the part named.
inline QString tooShortIn(qint64 size, const QString& part) {
    return QCoreApplication::translate("LoadProblem", "The file is too short: its %1 bytes end inside %2.")
        .arg(size)
        .arg(part);
}

// The part named is not what the file's layout says is there.
inline QString damagedIn(const QString& part) {
    return QCoreApplication::translate("LoadProblem", "The file is damaged: %1 cannot be read.").arg(part);
}

// A data image of the part named does not hold the checksum of its bytes.
inline QString checksumIn(const QString& part) {
    return QCoreApplication::translate("LoadProblem", "The file is damaged: %1 does not match its checksum.")
        .arg(part);
}

inline void set(QString* problem, const QString& text) {
    if (problem)
        *problem = text;
}

} // namespace NS_LoadProblem
