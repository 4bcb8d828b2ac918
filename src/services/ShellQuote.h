#pragma once
// Quoting for the POSIX shell. Every value that goes into an administrator
// command line passes through shellQuote, so that the shell hands it to the
// tool as exactly one argument, byte for byte.
//
// Thread: any; pure.

#include <string>
#include <string_view>

namespace tolm::services {

// The value in single quotes; each single quote inside it is written as
// '\'' (close, escaped quote, reopen). The empty value gives ''.
std::string shellQuote(std::string_view value);

}  // namespace tolm::services
