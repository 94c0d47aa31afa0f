/*
 * Steps a bare engine once and expects exactly one counted frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
TEST(Smoke, Builds) { eng::Engine e; e.step(0.1); EXPECT_EQ(e.time().frameCount(), 1); }
