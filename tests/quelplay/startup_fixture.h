// A game started in a temporary game folder: every window created hidden, as
// the program's entry makes them, with a small world object file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/playerstore.h"
#include "quelplay/title.h"

class StartedGame : public ::testing::Test {
protected:
    void SetUp() override {
        auto objects = std::make_unique<formats::TWorldObjectTable>();
        std::memset(static_cast<void*>(objects->Data()), 0, formats::TWorldObjectTable::Bytes());
        for (formats::TWorldObject& o : *objects) o.objectname = "Untitled World Object";
        (*objects)[1].objectname = "Grass";
        (*objects)[4].objectname = "CLOTH";
        (*objects)[5].objectname = "STICK";
        SaveWorldObjectFile(folder.Sub("Quelplay.wof"), *objects);
        CreateGameWindows();
    }

    // A store with the given slots used, all others free.
    void UseSlots(std::initializer_list<int> used, const std::string& prefix = "Player") {
        ClearPlayerStore();
        for (int s : used) {
            players[s].name = prefix + std::to_string(s);
            players[s].password = "pw";
            players[s].worldname = "Quelplay";
        }
        ASSERT_TRUE(SavePlayerStore());
    }

    std::string StorePath() const { return folder.Sub("DATA/crunch.dat"); }

    quel::test::GameFolder folder;
    platform::DialogScript dialogs;
};
