// A fixed-capacity text as the record files hold it: one length byte followed
// by N character bytes (Windows-1252). Only the first `length` characters
// count; the bytes after them are kept exactly as they stand, so a record read
// and written back is the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace formats {

template <size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255, "the length must fit its byte");

    uint8_t length;
    char chars[N];

    static constexpr size_t capacity = N;

    // The counted characters. A length byte above N (a damaged file) counts
    // as N, so nothing outside the field is ever read.
    size_t Length() const { return length <= N ? length : N; }
    std::string_view View() const { return std::string_view(chars, Length()); }
    std::string Get() const { return std::string(View()); }
    bool Empty() const { return length == 0; }

    // Stores text cut to its first N characters; the bytes after the new
    // length keep what they held.
    void Set(std::string_view text) {
        const size_t n = text.size() < N ? text.size() : N;
        if (n > 0) std::memcpy(chars, text.data(), n);
        length = static_cast<uint8_t>(n);
    }
    ShortString& operator=(std::string_view text) {
        Set(text);
        return *this;
    }
    // Only the length byte changes: an empty text.
    void Clear() { length = 0; }

    // Exact comparison of the counted characters (case and length count).
    bool Equals(std::string_view text) const { return View() == text; }
    bool operator==(std::string_view text) const { return Equals(text); }
    template <size_t M>
    bool operator==(const ShortString<M>& other) const {
        return View() == other.View();
    }
};

static_assert(sizeof(ShortString<8>) == 9);
static_assert(sizeof(ShortString<1>) == 2);
static_assert(sizeof(ShortString<250>) == 251);
static_assert(alignof(ShortString<20>) == 1);

}  // namespace formats
