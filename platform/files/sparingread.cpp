#include "platform/files/sparingread.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/errors.h"
#include "platform/files/fileaccess.h"
#include "platform/files/memorypages.h"

namespace platform {

namespace {

// Whether a page holds only zeros. Every byte of the file's empty pages is
// looked at, so this runs at the widest vectors the processor has, a kilobyte
// at a time (a page is a whole number of kilobytes).
__attribute__((target_clones("avx512f", "avx2", "default"))) bool IsZeroPage(const char* page,
                                                                             size_t size) {
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < size; at += kBlock) {
        uint64_t any = 0;
        for (size_t i = 0; i < kBlock; i += sizeof any) {
            uint64_t word;
            std::memcpy(&word, page + at + i, sizeof word);
            any |= word;
        }
        if (any) return false;
    }
    return true;
}

// Pages the buffer never held are read a quarter of a megabyte at a time:
// few calls to the system, into scratch memory that stays in the cache.
constexpr size_t kScratchPages = 64;

// The scratch memory of this thread, kScratchPages pages on page boundaries:
// a page of the file then lands in one page of scratch. It is kept, not
// asked for at each read: a request of this size may be met by mapping fresh
// memory, every page of which would cost a fault at each read.
char* Scratch() {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    thread_local const std::unique_ptr<char, Free> scratch([] {
        const size_t bytes = kScratchPages * PageBytes();
        auto* p = static_cast<char*>(std::aligned_alloc(PageBytes(), bytes));
        if (!p) throw std::bad_alloc();
        return p;
    }());
    return scratch.get();
}

// Reads into the count pieces, in order, until all are full or the file
// ends; the count of bytes read. The pieces are used up.
size_t ReadIntoPieces(int fd, const std::string& path, iovec* pieces, size_t count) {
    size_t done = 0;
    size_t i = 0;
    while (i < count) {
        const ssize_t n =
            ::readv(fd, pieces + i, static_cast<int>(std::min<size_t>(count - i, IOV_MAX)));
        if (n < 0) {
            ReadOnOrThrow(fd, path);
            continue;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        size_t left = static_cast<size_t>(n);
        while (i < count && left >= pieces[i].iov_len) left -= pieces[i++].iov_len;
        if (left > 0) {
            pieces[i].iov_base = static_cast<char*>(pieces[i].iov_base) + left;
            pieces[i].iov_len -= left;
        }
    }
    return done;
}

}  // namespace

// Reads until buffer holds size bytes or the file ends; the count read.
size_t ReadFull(int fd, const std::string& path, char* buffer, size_t size) {
    iovec whole{buffer, size};
    return ReadIntoPieces(fd, path, &whole, 1);
}

// A record file is mostly empty records. The buffer's pages that were never
// written are read into scratch memory and copied in only where the file
// holds more than zeros, so an empty record's pages take no memory; the
// others, and the part pages at either end, are read straight in.
size_t ReadSparing(int fd, const std::string& path, char* out, size_t size, char* first,
                   size_t pages) {
    const size_t page = PageBytes();
    const std::vector<bool> untouched = UntouchedPages(first, pages);
    char* const scratch = Scratch();
    std::vector<iovec> pieces;
    // Each page read into scratch: where it goes, and its place in the batch.
    struct Spared {
        char* dest;
        size_t at;
    };
    std::vector<Spared> spared;
    char* const end = out + size;
    char* at = out;
    size_t next = 0;  // the next whole page
    size_t done = 0;
    while (at < end) {
        pieces.clear();
        spared.clear();
        size_t batch = 0;
        // Neighbouring pieces of one kind are one piece: the system is handed
        // few of them.
        enum class Last { None, Direct, Scratch } last = Last::None;
        auto direct = [&](char* dest, size_t n) {
            if (last == Last::Direct) {
                pieces.back().iov_len += n;
            } else {
                pieces.push_back({dest, n});
            }
            last = Last::Direct;
            batch += n;
        };
        if (at < first) direct(at, static_cast<size_t>(first - at));
        while (next < pages && spared.size() < kScratchPages) {
            char* dest = first + next * page;
            if (untouched.empty() || !untouched[next]) {
                direct(dest, page);
            } else {
                // Pages read into scratch one after another lie one after
                // another there too.
                if (last == Last::Scratch) {
                    pieces.back().iov_len += page;
                } else {
                    pieces.push_back({scratch + spared.size() * page, page});
                }
                spared.push_back({dest, batch});
                last = Last::Scratch;
                batch += page;
            }
            ++next;
        }
        at = first + next * page;
        if (next == pages && at < end) {
            direct(at, static_cast<size_t>(end - at));
            at = end;
        }
        const size_t got = ReadIntoPieces(fd, path, pieces.data(), pieces.size());
        for (size_t k = 0; k < spared.size() && spared[k].at < got; ++k) {
            const char* from = scratch + k * page;
            const size_t n = std::min(page, got - spared[k].at);
            if (n < page || !IsZeroPage(from, page)) std::memcpy(spared[k].dest, from, n);
        }
        done += got;
        if (got < batch) break;
    }
    return done;
}

}  // namespace platform
