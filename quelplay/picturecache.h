// The picture cache: up to 16 square pictures, each held in an image of the
// "Cache Manager" window, handed out by use count so a screen loads each
// picture file once while it stays cached.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

struct TCacheSlot {
    std::string picturepath;
    int32_t hits = 0;
    int32_t age = 0;
};

constexpr int32_t kCacheSlots = 16;
constexpr size_t kCachePathLength = 255;
// LeastUsedCacheSlot passes over slots with this many hits or more.
constexpr int32_t kCacheHitCeiling = 1000000;
// A slot unused for more ticks than this loses its count.
constexpr int32_t kCacheAgeLimit = 20;
// A square picture is drawn at its own size from a square's corner into the
// 600 x 480 play area, so no screen shows more of it than its top-left
// 600 x 480 pixels; the cache decodes and keeps no more than that. A slot
// thus holds at most this many bytes, and the whole cache 16 times as many,
// however large the files are.
constexpr int32_t kShownPictureWidth = 600;
constexpr int32_t kShownPictureHeight = 480;
constexpr int64_t kCacheSlotBytes = int64_t{kShownPictureWidth} * kShownPictureHeight * 4;
constexpr int64_t kCacheBytes = kCacheSlots * kCacheSlotBytes;

// Slots 1..16; element 0 is not used.
extern std::array<TCacheSlot, kCacheSlots + 1> cacheslots;

platform::ImageControl* GetCachedPicture(const std::string& path);
// GetCachedPicture for a path that the drawing pass asking for it has just
// resolved inside the game folder (formats::ObjectPictures::PathOf): it is
// loaded as it stands, not resolved a second time.
platform::ImageControl* GetResolvedPicture(const std::string& path);
int32_t FindCachedPicture(const std::string& path);
int32_t LeastUsedCacheSlot();
void LoadCacheSlot(int32_t slot, const std::string& path);
platform::ImageControl* TakeCachedPicture(int32_t slot);
// The bytes of the pictures the slots hold now.
int64_t CachedPictureBytes();

class Tcachefrm : public platform::Form {
public:
    Tcachefrm();

    platform::ImageControl* Image1;
    platform::ImageControl* Image2;
    platform::ImageControl* Image3;
    platform::ImageControl* Image4;
    platform::ImageControl* Image5;
    platform::ImageControl* Image6;
    platform::ImageControl* Image7;
    platform::ImageControl* Image8;
    platform::ImageControl* Image9;
    platform::ImageControl* Image10;
    platform::ImageControl* Image11;
    platform::ImageControl* Image12;
    platform::ImageControl* Image13;
    platform::ImageControl* Image14;
    platform::ImageControl* Image15;
    platform::ImageControl* Image16;
    platform::ListBox* ListBox1;
    platform::Label* AVGLDTIME;
    platform::Label* LASTLDTIME;
    platform::Timer* Timer1;

    // The image of slot 1..16.
    platform::ImageControl* SlotImage(int32_t slot) const;

    void Timer1Timer();

private:
    std::array<platform::ImageControl*, kCacheSlots + 1> images_{};
};

extern Tcachefrm* cachefrm;
