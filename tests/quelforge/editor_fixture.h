// The object editor on the offscreen platform in a temporary program folder,
// with a scripted stand-in for the author at its boxes.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstring>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelforge/objectwindow.h"
#include "tests/common/pictures.h"

namespace quel::test {

// A picture of width x height in colour fill whose bottom-left pixel, the
// see-through colour of a bitmap, is corner.
inline void WriteBitmap(const std::string& path, int width, int height, QColor fill,
                        QColor corner) {
    WritePicture(path, width, height, fill, corner);
}

// A world object table on the heap, every byte zero.
inline std::unique_ptr<formats::TWorldObjectTable> EmptyTable() {
    auto table = std::make_unique<formats::TWorldObjectTable>();
    std::memset(static_cast<void*>(table.get()), 0, sizeof(formats::TWorldObjectTable));
    return table;
}

inline std::unique_ptr<formats::TWorldObjectTable> ReadTable(const std::string& path) {
    auto table = EmptyTable();
    LoadWorldObjectFile(path, *table);
    return table;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBitmap(folder.Sub("default.bmp"), 20, 10, QColor(128, 128, 128),
                    QColor(128, 128, 128));
        quelforge::Form1 = new quelforge::TForm1();
        platform::Guarded([] { quelforge::Form1->FormActivate(); });
    }
    static quelforge::TForm1& F() { return *quelforge::Form1; }
    static formats::TWorldObject& Current() {
        return quelforge::worldobjects[quelforge::curobject];
    }

    GameFolder folder;
    platform::DialogScript script;
};

}  // namespace quel::test
