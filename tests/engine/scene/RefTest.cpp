/*
 * Counts living objects to show when references end: a drain gives back the creation reference,
 * and an object goes once nothing else holds it.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
// Shared by both tests, so each must end with it back at 0.
int Counted::alive = 0;

TEST(RefTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    Counted* kept = createAutoreleased<Counted>();
    createAutoreleased<Counted>();
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RefTest, RefPtrRetainsAndReleases) {
    RefPtr<Counted> a(createAutoreleased<Counted>());
    AutoreleasePool::current().drain();
    ASSERT_EQ(Counted::alive, 1);
    RefPtr<Counted> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Emptying one pointer leaves the object to b; clearing b as well destroys it.
    a.reset();
    EXPECT_EQ(Counted::alive, 1);
    b = RefPtr<Counted>();
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace stage
