/*
 * Checks how the data folder is chosen from an explicit override, XDG_DATA_HOME and the home
 * directory, in that order. Each case sets the environment for its own scope, asks for the folder
 * and compares the path. The environment belongs to the whole process, so it is put back
 * afterwards for the tests that follow.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace Engine {
namespace {

// Sets or unsets one environment variable for the scope, then puts back what was there.
class EnvOverride {
public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once the variable is changed. The name is kept only as a pointer, so it must outlive the
    // object, as a literal does.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly over a newer one.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DirectoryCase {
    const char* name;
    const char* overrideDir;
    std::optional<std::string> xdg;
    std::string expected;
    // GoogleTest prints parameters through this, so a failure shows the case name and not raw
    // bytes.
    friend void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.name; }
};

class ResolveDataDirectoryCases : public ::testing::TestWithParam<DirectoryCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDataDirectoryCases,
    ::testing::Values(DirectoryCase{"OverrideWins", "/custom/dir", "/xdg", "/custom/dir"},
                      DirectoryCase{"RelativeOverrideIsKept", "rel/dir", "/xdg", "rel/dir"},
                      DirectoryCase{"XdgDataHome", "", "/xdg", "/xdg/paperroute"},
                      DirectoryCase{"XdgUnset", "", std::nullopt, "/home/rider/.local/share/paperroute"},
                      DirectoryCase{"XdgEmpty", "", "", "/home/rider/.local/share/paperroute"},
                      DirectoryCase{"XdgRelativeIsIgnored", "", "xdg", "/home/rider/.local/share/paperroute"}),
    [](const auto& info) { return info.param.name; });

TEST_P(ResolveDataDirectoryCases, PicksTheFirstThatApplies) {
    EnvOverride home("HOME", "/home/rider");
    // Passing nullopt removes the variable, so a value from the developer's own session cannot
    // leak into the case.
    EnvOverride xdg("XDG_DATA_HOME", GetParam().xdg);
    EXPECT_EQ(ResolveDataDirectory(GetParam().overrideDir), std::filesystem::path(GetParam().expected));
}

TEST(ResolveDataDirectory, WithoutHomeUsesTheAccountsHomeDirectory) {
    EnvOverride home("HOME", std::nullopt);
    EnvOverride xdg("XDG_DATA_HOME", std::nullopt);
    auto dir = ResolveDataDirectory({});
    // The account's home differs between machines, so only the form of the path and its last part
    // are checked.
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "paperroute");
}

}  // namespace
}  // namespace Engine
