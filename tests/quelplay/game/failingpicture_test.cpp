// A square picture that cannot be loaded, used by many squares of a map: each
// square still shows its box or ends the entering as a failed picture does,
// but the picture is decoded once per drawing pass, not once per square. A
// picture that takes seconds to fail (a metafile whose drawing runs into its
// time limit) would otherwise cost those seconds on every square.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "tests/quelplay/play_fixture.h"

namespace {

using quel::test::SetObject;

// Counts the times a file is opened, as the kernel reports them: every
// decode of a picture reads its file once.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The closes are watched too: the kernel folds an event into the one
        // before it, unread, when both are alike.
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() {
        if (fd_ >= 0) close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The opens since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_;
    int watch_ = -1;
};

enum { kTree = 20, kBrokenTree, kMud, kBrokenRock, kBrokenHouse };

struct Case {
    const char* name;
    // Sets up the map; the squares listed are the ones that fail.
    std::function<void(formats::TMapRecord&)> lay;
    // The message boxes: "x y ground" for each failing square under a
    // see-through object, in drawing order.
    std::vector<std::pair<int, int>> boxes;
    // An error box instead: the entering ends at the first failing square.
    bool ends = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FailingPicture : public quel::test::PlayTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        quel::test::WritePicture(folder.Sub("tree.bmp"), 30, 30, QColor(0, 80, 0),
                                 quel::test::kSeeThrough);
        // Not a metafile at all: the drawing library refuses it.
        quel::test::WriteText(folder.Sub("broken.wmf"), std::string(366, 'x'));
        SetObject(kTree, "Tree", {.transparent = true}, "tree.bmp");
        SetObject(kBrokenTree, "Dead tree", {.transparent = true}, "broken.wmf");
        SetObject(kMud, "Mud", {.passable = true}, "broken.wmf");
        SetObject(kBrokenRock, "Rock", {}, "broken.wmf");
        SetObject(kBrokenHouse, "Hut", {.largetile = true}, "house.bmp");
        // Entering the map loads the objects again from the world's file.
        SaveWorldObjectFile(folder.Sub("w.wof"), worldobjects);
    }
};

// Columns 3 and 4 of rows 2 to 11: twenty squares, drawn column by column.
std::vector<std::pair<int, int>> Block() {
    std::vector<std::pair<int, int>> squares;
    for (int x = 3; x <= 4; ++x) {
        for (int y = 2; y <= 11; ++y) squares.emplace_back(x, y);
    }
    return squares;
}

void Put(formats::TMapRecord& map, int object) {
    for (auto [x, y] : Block()) map.tiles[x][y].tileobject = object;
}

TEST_P(FailingPicture, IsDecodedOncePerPassAndEachSquareShowsItsBox) {
    const Case& c = GetParam();
    auto map = NewMap("Village");
    c.lay(*map);
    SaveMap("main", *map);
    OpenCounter opens(folder.Sub("broken.wmf"));
    ASSERT_TRUE(opens.Watching());

    platform::DialogScript boxes;
    platform::Guarded([] { EnterMap(); });
    EXPECT_EQ(opens.Take(), 1) << "decodes while entering";
    if (c.ends) {
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(boxes.Errors().size(), 1u);
        return;
    }
    EXPECT_TRUE(boxes.Errors().empty());
    const std::string ground = ObjectPicturePath(mapdata.defaulttile);
    std::vector<std::string> expected;
    for (auto [x, y] : c.boxes) {
        expected.push_back(std::to_string(x) + " " + std::to_string(y) + " " + ground);
    }
    EXPECT_EQ(boxes.Messages(), expected);
    // Every later pass looks at the picture again: the file may have been
    // mended meanwhile.
    const auto [x, y] = c.boxes.front();
    DrawTile(x, y);
    EXPECT_EQ(opens.Take(), 1) << "decodes of one square drawn again";
    EXPECT_EQ(boxes.Messages().size(), expected.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, FailingPicture,
    ::testing::Values(
        Case{"SeeThroughObjects", [](formats::TMapRecord& m) { Put(m, kBrokenTree); }, Block()},
        Case{"GroundUnderSeeThroughObjects",
             [](formats::TMapRecord& m) {
                 Put(m, kTree);
                 m.defaulttile = kMud;
             },
             Block()},
        Case{"OpaqueObjects", [](formats::TMapRecord& m) { Put(m, kBrokenRock); }, {}, true},
        Case{"GroundUnderLargeObjects",
             [](formats::TMapRecord& m) {
                 m.tiles[3][2].tileobject = kBrokenHouse;
                 m.tiles[9][9].tileobject = kBrokenHouse;
                 m.defaulttile = kMud;
             },
             {},
             true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
