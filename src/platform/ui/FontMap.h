// The families that the editor forms name are not on a Linux desktop; each is mapped onto a
// DejaVu or Liberation face of similar shape and width.
#pragma once

#include <QString>
#include <QStringList>

namespace FontMap {

// The form families that have a substitute.
QStringList formFamilies();
// The faces that stand in for a form family, best first; empty for any other family.
QStringList substitutes(const QString& formFamily);
// Registers every substitution with Qt's font matching; safe to call more than once.
void installSubstitutions();

} // namespace FontMap
