// Pages of the program's memory that it has never written. Such a page reads
// as zeros and costs no memory until it is written, so a large table that is
// mostly zeros can leave those pages alone instead of writing zeros into them.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// The system's page size in bytes.
size_t PageBytes();

// One flag per page for count pages from first (a page boundary): true where
// the page has never been written, nor swapped out. Empty when the system does
// not tell, in which case every page must be taken as written. Meant for
// memory that starts out zero (the heap, globals without a starting value):
// the page of a mapped file that was never touched holds the file's bytes.
std::vector<bool> UntouchedPages(const void* first, size_t count);

// The two ways the system tells, for tests: which pages are in memory (right
// only while no swap space is on), and the page map (which may be closed to
// the program).
std::vector<bool> UntouchedPagesByResidency(const void* first, size_t count);
std::vector<bool> UntouchedPagesByPageMap(const void* first, size_t count);

}  // namespace platform
