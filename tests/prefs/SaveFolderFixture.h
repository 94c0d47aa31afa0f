#pragma once
// A fresh save folder per test (removed afterwards by TempFolder), the store's file name in it, a
// quiet log.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "services/TempFolder.h"

class SaveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        dir = folder.path;
        file = dir / "prefs.json";
        log.setEcho(false);
    }

    static void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    servicestest::TempFolder folder;
    std::filesystem::path dir, file;
    eng::Log log;
};
