#include <gtest/gtest.h>

#include "app/OptionTable.h"

namespace {

struct Entry {
    std::size_t indent;
    std::string label, help, text;
};

class UsageEntries : public ::testing::TestWithParam<Entry> {};

// The help starts in one column whatever the label: on the label's line while one space
// still fits between them, else on the next line.
TEST_P(UsageEntries, KeepTheHelpInOneColumn) {
    const Entry& e = GetParam();
    EXPECT_EQ(PaperRoute::UsageEntry(e.indent, e.label, e.help), e.text);
}

INSTANTIATE_TEST_SUITE_P(
    OptionTable, UsageEntries,
    ::testing::Values(Entry{2, "--seed N", "seed it", "  --seed N        seed it\n"},
                      Entry{2, "--watch-content", "reload", "  --watch-content reload\n"},
                      Entry{2, "--watch-contents", "reload", "  --watch-contents\n                  reload\n"},
                      Entry{4, "--content DIR", "play DIR", "    --content DIR play DIR\n"},
                      Entry{2, "--input FILE", "one\ntwo", "  --input FILE    one\n                  two\n"}));

}  // namespace
