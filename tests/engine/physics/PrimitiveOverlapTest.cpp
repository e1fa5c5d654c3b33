// The closed-form overlap of boxes, spheres and capsules against Bullet's GJK distance, which the
// trigger pairs used before: both must agree wherever the shapes are not within a hair of
// touching (GJK sees boxes with corners rounded by their margin).
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>

#include "engine/physics/detail/PrimitiveOverlap.h"

namespace engine::detail {
namespace {

std::unique_ptr<btConvexShape> Shape(int kind, std::mt19937& rng) {
    std::uniform_real_distribution<float> size(0.1f, 1.5f);
    switch (kind) {
        case 0: {
            auto box = std::make_unique<btBoxShape>(btVector3(size(rng), size(rng), size(rng)));
            box->setMargin(0.04f);
            return box;
        }
        case 1: return std::make_unique<btSphereShape>(size(rng));
        case 2: return std::make_unique<btCapsuleShape>(size(rng) * 0.5f, size(rng));
        case 3: return std::make_unique<btCapsuleShapeX>(size(rng) * 0.5f, size(rng));
        default: return std::make_unique<btCapsuleShapeZ>(size(rng) * 0.5f, size(rng));
    }
}

btTransform Pose(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(-2, 2), angle(-3.14f, 3.14f);
    return btTransform(btQuaternion(angle(rng), angle(rng), angle(rng)), btVector3(at(rng), at(rng), at(rng)));
}

// GJK's gap between the shapes: negative when they overlap.
btScalar GjkGap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, btVector3(0, 1, 0), r))
        return r.distance - a.getMargin() - b.getMargin();
    return -1;
}

TEST(PrimitiveOverlap, AgreesWithGjkAwayFromTouching) {
    std::mt19937 rng(7);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const int ka = static_cast<int>(rng() % 5), kb = static_cast<int>(rng() % 5);
        auto a = Shape(ka, rng), b = Shape(kb, rng);
        const btTransform ta = Pose(rng), tb = Pose(rng);
        const btScalar gap = GjkGap(*a, ta, *b, tb);
        if (std::abs(gap) < 0.05f) continue;
        const std::optional<bool> exact = PrimitiveOverlap(*a, ta, *b, tb);
        ASSERT_TRUE(exact.has_value());
        ASSERT_EQ(*exact, gap < 0) << "case " << i << ": kinds " << ka << " and " << kb << ", GJK gap " << gap;
        (gap < 0 ? overlapping : apart)++;
    }
    // Both outcomes are well represented.
    EXPECT_GT(overlapping, 2000);
    EXPECT_GT(apart, 2000);
}

TEST(PrimitiveOverlap, TouchingCountsAndOtherShapesAreLeftToTheGeneralTest) {
    const btBoxShape box(btVector3(1, 1, 1));
    const btCapsuleShape upright(0.5f, 2);  // ends 1 unit above and below its centre
    const btSphereShape ball(0.5f);
    const btTransform origin = btTransform::getIdentity();
    auto at = [](float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); };
    struct Case {
        const btCollisionShape& a;
        btTransform poseA;
        const btCollisionShape& b;
        btTransform poseB;
        bool overlap;
    } cases[] = {
        {box, origin, upright, at(1.5f, 0, 0), true},         // side face against the cylinder
        {box, origin, upright, at(1.51f, 0, 0), false},
        {box, origin, upright, at(0, 2.5f, 0), true},         // lid against the cap's tip
        {box, origin, upright, at(1.3f, 2.3f, 0), true},      // cap over the box's edge: 0.42 away
        {box, origin, upright, at(1.4f, 2.4f, 0), false},     // 0.57 away
        {box, origin, ball, at(0.2f, 0.1f, 0), true},         // wholly inside
        {box, origin, box, at(2, 0, 0), true},                // faces touching
        {box, origin, box, btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4), btVector3(2.4f, 0, 0)), true},
        {box, origin, box, btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4), btVector3(2.5f, 0, 0)), false},
        {upright, origin, upright, at(1, 0.5f, 0), true},     // parallel cylinders touching
        {upright, origin, upright, at(0, 3.1f, 0), false},    // end to end, 0.1 apart
    };
    for (const Case& c : cases) {
        const std::optional<bool> got = PrimitiveOverlap(c.a, c.poseA, c.b, c.poseB);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.overlap) << "at " << c.poseB.getOrigin().x() << ", " << c.poseB.getOrigin().y();
    }
    const btCylinderShape cylinder(btVector3(1, 1, 1));
    EXPECT_FALSE(PrimitiveOverlap(box, origin, cylinder, origin).has_value());
}

}  // namespace
}  // namespace engine::detail
