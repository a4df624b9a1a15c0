// The headers nearly every test program reads, parsed once for all of them.
#include <QtTest/QtTest>
#include <QtWidgets/QtWidgets>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
