#include "quelplay/picturecache.h"

#include <limits>
#include <optional>

#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"
#include "quelplay/playerstore.h"

std::array<TCacheSlot, kCacheSlots + 1> cacheslots;
Tcachefrm* cachefrm = nullptr;

namespace {

// The texts equal once the letters a to z are upper-cased, compared in place:
// every square of a screen asks the cache, so no upper-cased copies are made.
bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = a.size(); i-- > 0;) {
        char ca = a[i];
        char cb = b[i];
        if (ca == cb) continue;
        if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 'a' + 'A');
        if (ca != cb) return false;
    }
    return true;
}

platform::ImageControl* SlotImage(int32_t slot) {
    // The cache works the same whether its window was made by the program or
    // not; it only needs the window's images.
    if (!cachefrm) cachefrm = new Tcachefrm;
    return cachefrm->SlotImage(slot);
}

// Loads the picture at existing, the path found inside the game folder for
// path, into slot, which then holds it under path. With known_file, existing
// was just seen to be a regular file.
void LoadFoundPicture(int32_t slot, const std::string& path, const std::string& existing,
                      bool known_file) {
    // A picture that cannot be loaded throws here and leaves the slot as it
    // was; so does a missing file, without a word.
    const QSize shown(kShownPictureWidth, kShownPictureHeight);
    const std::optional<platform::Picture> picture =
        known_file ? platform::Picture::LoadFound(existing, shown)
                   : platform::Picture::LoadIfThere(existing, shown);
    if (!picture) return;
    SlotImage(slot)->SetPicture(*picture);
    cacheslots[slot].picturepath = path.substr(0, kCachePathLength);
}

// The slot holding path, else the least used one, filled by load(slot).
template <typename Load>
platform::ImageControl* CachedOr(const std::string& path, Load load) {
    int32_t i = FindCachedPicture(path);
    if (i == -1) {
        i = LeastUsedCacheSlot();
        load(i);
    }
    return TakeCachedPicture(i);
}

}  // namespace

platform::ImageControl* GetCachedPicture(const std::string& path) {
    return CachedOr(path, [&](int32_t slot) { LoadCacheSlot(slot, path); });
}

platform::ImageControl* GetResolvedPicture(const std::string& path) {
    return CachedOr(path, [&](int32_t slot) { LoadFoundPicture(slot, path, path, true); });
}

int32_t FindCachedPicture(const std::string& path) {
    for (int32_t i = 1; i <= kCacheSlots; ++i) {
        if (SamePath(cacheslots[i].picturepath, path)) return i;
    }
    return -1;
}

int32_t LeastUsedCacheSlot() {
    int32_t smallest = kCacheHitCeiling;
    int32_t found = -1;
    for (int32_t i = 1; i <= kCacheSlots; ++i) {
        if (cacheslots[i].hits < smallest) {
            smallest = cacheslots[i].hits;
            found = i;
        }
    }
    if (found != -1) return found;
    // Every slot is in heavy use: the one with the fewest hits (the lowest
    // number among equals) still gives way, so the cache never runs dry.
    found = 1;
    for (int32_t i = 2; i <= kCacheSlots; ++i) {
        if (cacheslots[i].hits < cacheslots[found].hits) found = i;
    }
    return found;
}

void LoadCacheSlot(int32_t slot, const std::string& path) {
    if (slot < 1 || slot > kCacheSlots) return;
    // The picture names come from the world's files: none is read from outside
    // the game folder, whatever links it meets.
    const auto existing = InsideGameFolder(path);
    if (existing) LoadFoundPicture(slot, path, *existing, false);
}

platform::ImageControl* TakeCachedPicture(int32_t slot) {
    if (slot < 1 || slot > kCacheSlots) slot = 1;
    TCacheSlot& s = cacheslots[slot];
    // The count has no bound of its own; it stops at the top of its range
    // rather than wrapping round to a negative count.
    if (s.hits < std::numeric_limits<int32_t>::max()) ++s.hits;
    s.age = 0;
    return SlotImage(slot);
}

int64_t CachedPictureBytes() {
    int64_t bytes = 0;
    if (!cachefrm) return 0;
    for (int32_t i = 1; i <= kCacheSlots; ++i) bytes += cachefrm->SlotImage(i)->picture().Bytes();
    return bytes;
}

void Tcachefrm::Timer1Timer() {
    ListBox1->Clear();
    for (int32_t i = 1; i <= kCacheSlots; ++i) {
        TCacheSlot& s = cacheslots[i];
        ListBox1->Add(platform::IntToStr(i) + " , " + platform::IntToStr(s.hits) + " , " +
                      platform::IntToStr(s.age));
        if (s.age < std::numeric_limits<int32_t>::max()) ++s.age;
        if (s.age > kCacheAgeLimit) s.hits = 0;
    }
}

platform::ImageControl* Tcachefrm::SlotImage(int32_t slot) const {
    if (slot < 1 || slot > kCacheSlots) slot = 1;
    return images_[slot];
}

Tcachefrm::Tcachefrm() : platform::Form("Cache Manager", 281, 430, platform::BorderStyle::Dialog) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetEnabled(false);
    // It shows what the cache holds; the keys stay with the game window.
    SetTakesNoFocus();
    setFont(platform::WindowsFont("MS Sans Serif", 11));
    platform::ImageControl** named[] = {&Image1,  &Image2,  &Image3,  &Image4,  &Image5,  &Image6,
                                        &Image7,  &Image8,  &Image9,  &Image10, &Image11, &Image12,
                                        &Image13, &Image14, &Image15, &Image16};
    for (int32_t i = 1; i <= kCacheSlots; ++i) {
        auto* image = new platform::ImageControl(this);
        image->setGeometry(16 + ((i - 1) % 4) * 64, 8 + ((i - 1) / 4) * 64, 57, 57);
        images_[i] = image;
        *named[i - 1] = image;
    }
    ListBox1 = new platform::ListBox(this, 16, 264, 249, 113);
    ListBox1->SetColumns(2);
    for (int32_t i = 1; i <= kCacheSlots; ++i) ListBox1->Add(platform::IntToStr(i));
    AVGLDTIME = new platform::Label(this, "AVGLDTIME", 16, 384);
    LASTLDTIME = new platform::Label(this, "LASTLDTIME", 16, 400);
    // The slots age from the program's start, whether the window is shown or not.
    Timer1 = new platform::Timer(this, 3000, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}
