#include "EqShapeTables.h"

#include <gtest/gtest.h>
