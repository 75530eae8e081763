#include <gtest/gtest.h>

#include "engine/rect_transform.h"

namespace zeko {
namespace {

TEST(EngineLayout, Placeholder) { EXPECT_EQ(ResolveRect({}, {0, 0}, {0, 0}).size, (Vec2{100, 100})); }

} // namespace
} // namespace zeko
