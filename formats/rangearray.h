// An array indexed from Low to High, as the game's tables and the records'
// lists are numbered (slots 1..200, objects 1..300, squares [1..20][1..16]).
// It holds only its elements, so a table is moved to and from its file in one
// block through Data() and Bytes(). An index outside the range throws instead
// of touching memory beside the table.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace formats {

template <typename T, int Low, int High>
struct RangeArray {
    static_assert(Low <= High);
    static constexpr int low = Low;
    static constexpr int high = High;
    static constexpr size_t count = static_cast<size_t>(High - Low + 1);

    T items[count];

    static constexpr bool InRange(int i) { return i >= Low && i <= High; }

    T& operator[](int i) { return items[Offset(i)]; }
    const T& operator[](int i) const { return items[Offset(i)]; }

    T* Data() { return items; }
    const T* Data() const { return items; }
    static constexpr size_t Bytes() { return sizeof(T) * count; }

    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

private:
    static size_t Offset(int i) {
        if (!InRange(i)) {
            throw std::out_of_range("Index " + std::to_string(i) + " outside " +
                                    std::to_string(Low) + ".." + std::to_string(High));
        }
        return static_cast<size_t>(i - Low);
    }
};

}  // namespace formats
