#pragma once
// A fixture whose settings store is a fresh file in a temp directory, removed
// afterwards; the shared store goes back to its default path.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/store/KeyValueStore.h"

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        dir_ = std::filesystem::temp_directory_path() /
               ("zavro-progress-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(dir_);
        stage::KeyValueStore::setPath((dir_ / "settings.db").string());
    }
    void TearDown() override {
        stage::KeyValueStore::setPath("");
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    static stage::KeyValueStore& store() { return stage::KeyValueStore::shared(); }

private:
    std::filesystem::path dir_;
};
