#pragma once
#include <string>

#include "files/format_error.h"

namespace kesh {

// The message of the FormatError that `call` throws; a text no reader gives when it throws
// none, so that comparing it with the expected message fails.
template <typename Call>
std::string formatErrorOf(Call call) {
    try {
        call();
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(taken without an error)";
}

}  // namespace kesh
