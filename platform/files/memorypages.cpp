#include "platform/files/memorypages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

size_t PageBytes() {
    static const size_t bytes = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<size_t>(size) : size_t{4096};
    }();
    return bytes;
}

std::vector<bool> UntouchedPagesByResidency(const void* first, size_t count) {
    std::vector<unsigned char> resident(count);
    if (::mincore(const_cast<void*>(first), count * PageBytes(), resident.data()) != 0) return {};
    std::vector<bool> untouched(count);
    for (size_t i = 0; i < count; ++i) untouched[i] = (resident[i] & 1) == 0;
    return untouched;
}

std::vector<bool> UntouchedPagesByPageMap(const void* first, size_t count) {
    // The kernel's page map of this process: a 64-bit entry a page, whose top
    // two bits say "in memory" and "swapped out". Neither means never written.
    constexpr uint64_t kPresent = uint64_t{1} << 63;
    constexpr uint64_t kSwapped = uint64_t{1} << 62;
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::vector<uint64_t> entries(count);
    const auto offset =
        static_cast<off_t>(reinterpret_cast<uintptr_t>(first) / PageBytes() * sizeof(uint64_t));
    const size_t wanted = count * sizeof(uint64_t);
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::pread(fd, reinterpret_cast<char*>(entries.data()) + done, wanted - done,
                                  offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done < wanted) return {};
    std::vector<bool> untouched(count);
    for (size_t i = 0; i < count; ++i) untouched[i] = (entries[i] & (kPresent | kSwapped)) == 0;
    return untouched;
}

std::vector<bool> UntouchedPages(const void* first, size_t count) {
    // Without swap space a page that is not in memory was never written, and
    // asking which pages are in memory costs a fraction of reading the page
    // map, which must also tell a swapped-out page from an untouched one.
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalswap == 0) {
        std::vector<bool> untouched = UntouchedPagesByResidency(first, count);
        if (!untouched.empty()) return untouched;
    }
    return UntouchedPagesByPageMap(first, count);
}

}  // namespace platform
