// The types a value of the editor file's preference record may have: plain values only, as Qt
// reserves what a container claims before it reads it.
#pragma once

#include <QMetaType>

#include <initializer_list>

namespace NS_Prefs {

constexpr std::initializer_list<quint32> kRecordValueTypes = {
    QMetaType::UnknownType, QMetaType::Bool,      QMetaType::Int,        QMetaType::UInt,
    QMetaType::LongLong,    QMetaType::ULongLong, QMetaType::Double,     QMetaType::Float,
    QMetaType::QChar,       QMetaType::QString,   QMetaType::QByteArray, QMetaType::QBitArray,
    QMetaType::QDate,       QMetaType::QTime,     QMetaType::QDateTime,  QMetaType::QUuid,
};

} // namespace NS_Prefs
