// The code of the IoError an action throws.
#pragma once

#include <functional>

#include "platform/core/errors.h"

namespace quel::test {

// The IoError code action throws; 0 when it throws none.
inline int IoCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::IoError& e) {
        return e.code();
    }
    return 0;
}

}  // namespace quel::test
