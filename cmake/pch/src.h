// The headers nearly every Qt library of the program reads, parsed once for all of them.
#include <QtWidgets/QtWidgets>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
