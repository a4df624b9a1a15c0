// The headers nearly every benchmark program reads, parsed once for all of them.
#include <QtWidgets/QtWidgets>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>
