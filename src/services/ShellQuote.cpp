#include "services/ShellQuote.h"

namespace tolm::services {

std::string shellQuote(std::string_view value) {
    // Inside single quotes the shell gives every byte its literal meaning —
    // "$", "`", "\", ";", newlines — except the closing quote itself.
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.push_back('\'');
    for (char c : value) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

}  // namespace tolm::services
