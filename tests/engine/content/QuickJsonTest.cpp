#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/content/detail/QuickJson.h"

using namespace Engine;
using Engine::ContentDetail::TryQuickParse;

namespace {

// Equal to the bit and of the same types all the way down: the library's == takes 1,
// 1u and 1.0 for the same value, which a field reading an unsigned would not.
::testing::AssertionResult Identical(const Json& a, const Json& b, const std::string& path = "$") {
    if (a.type() != b.type()) 
        return ::testing::AssertionFailure() << path << ": value types " << static_cast<int>(a.type()) << " vs "
                                             << static_cast<int>(b.type());
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << path << ": sizes differ";
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << path << ": key " << i.key() << " vs " << j.key();
            if (auto r = Identical(*i, *j, path + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << path << ": sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Identical(a[i], b[i], path + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << path << ": " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the library's own reader makes of the text, with comments allowed; discarded
// (a syntax error) where it refuses it.
Json LibraryReading(std::string_view text) {
    return Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

}  // namespace

// Every text the quick reader takes it reads as the library does; every text the library
// refuses the quick reader leaves to it. Some texts both accept are left to the library
// too (long integers, numbers past a double, a byte-order mark): they need only be right.
TEST(QuickJson, ReadsWhatTheLibraryReadsAndLeavesTheRestToIt) {
    struct Case {
        const char* text;
        bool quick;  // whether the quick reader takes it
    };
    const Case cases[] = {
        {R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": -0.0, "g": 1e3, "h": 2E-2, "i": 1.25e+2})", true},
        {R"([true, false, null, "", [], {}, [[]], {"x": {}}])", true},
        {R"({"max18": 999999999999999999, "min18": -999999999999999999})", true},
        {R"({"tiny": 4.9e-324, "near": 0.1, "third": 0.3333333333333333, "big": 1.7976931348623157e308})", true},
        {R"({"k": 1, "k": 2, "a": [1, {"k": 3}]})", true},  // a repeated key keeps the last value
        {"\t\r\n {\"a\" \n:\t1 ,\"b\":2}\n", true},
        {"// heading\n{\"a\": /* inline */ 1, // after\n \"b\": [1 /**/, 2]} // end", true},
        {"{\"a\": 1} /* closed */", true},
        {"/***/ 7", true},
        {R"("esc \" \\ \/ \b \f \n \r \t")", true},
        {R"("\u0041\u00e9\u20AC\ud83d\ude00\u0000")", true},
        {"\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF \xF4\x8F\xBF\xBF\"", true},
        {"\"\x7F\"", true},
        // refused by both
        {"", false},
        {"   ", false},
        {"{", false},
        {"{\"a\": 1,}", false},
        {"[1, 2,]", false},
        {"{\"a\" 1}", false},
        {"{a: 1}", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[+1]", false},
        {"[tru]", false},
        {"[nul]", false},
        {"{} {}", false},
        {"{} x", false},
        {"/* open {}", false},
        {"/ {}", false},
        {"\"tab\tinside\"", false},
        {"\"unclosed", false},
        {R"("\x")", false},
        {R"("\u12")", false},
        {R"("\ude00")", false},
        {R"("\ud83d")", false},
        {R"("\ud83d\u0041")", false},
        {"\"\xC0\xAF\"", false},          // overlong
        {"\"\xE0\x80\xAF\"", false},      // overlong
        {"\"\xED\xA0\x80\"", false},      // a surrogate
        {"\"\xF4\x90\x80\x80\"", false},  // past U+10FFFF
        {"\"\xC3\"", false},
        {"\"\x80\"", false},
        {"[1e400]", false},
        {"[-1e400]", false},
        {"[1.00000000000000000000000000000000000000000000000000000000000000000001]", false},  // long: left
        // taken by the library, left to it
        {"[1234567890123456789]", false},
        {"[18446744073709551616]", false},
        {"[-9223372036854775809]", false},
        {"\xEF\xBB\xBF{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Json> quick = TryQuickParse(c.text, kMaxContentNesting);
        EXPECT_EQ(quick.has_value(), c.quick);
        if (quick) {
            EXPECT_TRUE(Identical(*quick, LibraryReading(c.text)));
        }
        if (LibraryReading(c.text).is_discarded()) {
            EXPECT_FALSE(quick.has_value());
        }
    }
}

TEST(QuickJson, NestingUpToTheLimitIsReadAndPastItLeftToTheLibrary) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(TryQuickParse(nested(kMaxContentNesting), kMaxContentNesting).has_value());
    EXPECT_FALSE(TryQuickParse(nested(kMaxContentNesting + 1), kMaxContentNesting).has_value());
    EXPECT_THROW((void)ParseContentJson(nested(kMaxContentNesting + 1), "deep.json"), ContentError);
}

// The shipped content, file by file, reads the same both ways.
TEST(QuickJson, EveryContentFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PAPERROUTE_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::optional<Json> quick = TryQuickParse(text.str(), kMaxContentNesting);
        ASSERT_TRUE(quick.has_value());
        EXPECT_TRUE(Identical(*quick, LibraryReading(text.str())));
        ++files;
    }
    EXPECT_GT(files, 0);
}
