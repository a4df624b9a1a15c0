#pragma once

#include <QtGlobal>

#include <cstdint>

// Turns the symbolic names of an element and a parameter into their numbers. The name map is
// built by the first AddRef and destroyed by the Release that brings the count to 0; lookups made
// while none exists find nothing.
namespace NS_LookupUtility {

struct element_s {
    qint16 element;
    quint8 param;
};

int32_t AddRef();
int32_t Release();

// Exact, case-sensitive look-up; a null or empty parameter name means parameter 0. The result
// record is written only on success.
bool lookup(element_s& result, const char* elementName, const char* paramName);

bool getLibBaseInfo(qint16 element, qint16 param, element_s& result);

} // namespace NS_LookupUtility
