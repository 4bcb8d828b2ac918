/*
 * Checks that shellQuote wraps every value, the empty one included, in single quotes, leaves
 * dollar, backtick, backslash, double quote and newline as they are, and writes each inner single
 * quote as '\''.
 */
#include <gtest/gtest.h>

#include "services/ShellQuote.h"

using tolm::services::shellQuote;

TEST(ShellQuote, Table) {
    struct Case {
        const char* value;
        const char* quoted;
    };
    for (const Case& c : {
             Case{"", "''"},
             Case{"/", "'/'"},
             Case{"2026-12-14-181500", "'2026-12-14-181500'"},
             Case{"it's", "'it'\\''s'"},
             Case{"'", "''\\'''"},
             Case{"a b;rm -rf x", "'a b;rm -rf x'"},
             Case{"$HOME `id` \\ \"q\"", "'$HOME `id` \\ \"q\"'"},
             Case{"line\nbreak", "'line\nbreak'"},
         }) {
        EXPECT_EQ(shellQuote(c.value), c.quoted) << c.value;
    }
}
