#include "repair/CarPaintManager.h"

#include <gtest/gtest.h>

namespace {

using bodypaint::CameraCoords;

// Camera positions come from floats, so a tie at the fifth decimal is a real value: 1/64 and 3/64.
TEST(CameraCoordsJson, RoundsToFiveDecimalsWithTiesToEven) {
    const struct {
        double value;
        double written;
    } cases[] = {
        {0.015625, 0.01562},    // a tie rounds down to the even digit
        {0.046875, 0.04688},    // and up to it
        {-0.015625, -0.01562},  // the same below zero
        {1.234567, 1.23457},   {-2.5000049, -2.5}, {3.0, 3.0},
    };
    for (const auto& c : cases) {
        const auto read = bodypaint::ParseCameraCoords(bodypaint::CameraCoordsJson({c.value, 0, 0}));
        ASSERT_TRUE(read) << c.value;
        EXPECT_DOUBLE_EQ(read->px, c.written) << c.value;
    }
}

TEST(CameraCoordsJson, WritesTheThreeMembersInOrder) {
    const CameraCoords coords{double(0.046875f), double(-1.25f), double(2.0000149f)};
    EXPECT_EQ(bodypaint::CameraCoordsJson(coords), R"({"px":0.04688,"py":-1.25,"pz":2.00001})");
    const auto read = bodypaint::ParseCameraCoords(bodypaint::CameraCoordsJson(coords));
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->py, -1.25);
    EXPECT_DOUBLE_EQ(read->pz, 2.00001);
}

}  // namespace
