#pragma once
// A fixture whose settings store is a fresh file in a temp directory, removed
// afterwards; the shared store goes back to its default path.
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { stage::KeyValueStore::setPath(dir_.file("settings.db")); }
    void TearDown() override { stage::KeyValueStore::setPath(""); }

    static stage::KeyValueStore& store() { return stage::KeyValueStore::getInstance(); }

private:
    zavro::test::TempDir dir_;
};
