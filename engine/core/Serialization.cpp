#include "engine/core/Serialization.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace Engine {

// Keys are joined with a dot and indices put in brackets, so the steps "tint", 1 give "$.tint[1]";
// with no steps the result is "$".
std::string LoadContext::Path() const {
    std::string out = "$";
    for (const auto& step : path_) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            out += '.';
            out += *key;
        } else {
            out += '[' + std::to_string(std::get<std::size_t>(step)) + ']';
        }
    }
    return out;
}

void LoadContext::Report(std::string_view problem) const {
    std::string line = file_;
    line += ": ";
    line += Path();
    if (const std::string name = ObjectName(); !name.empty()) {
        line += " (";
        line += name;
        line += ")";
    }
    line += ": ";
    line += problem;
    Log::Error(ContentError::OneLine(line));
}

std::string LoadContext::ObjectName() const {
    for (auto it = names_.rbegin(); it != names_.rend(); ++it)
        if (!it->empty()) return *it;
    return {};
}

void LoadContext::Collected(const Error& error) const { Log::Error(error.what()); }

namespace detail {

void FailType(LoadContext& context, const char* expected) { context.Fail(expected); }

double ReadNumber(const Json& json, LoadContext& context) {
    if (!json.is_number()) context.Fail("a number");
    const double value = json.get<double>();
    // The bound is tested while the value is still a double: 1e39 is finite here but would not fit
    // the float that callers narrow it to.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
        context.Fail("a finite number a float can hold (at most 3.4e38 either way)");
    return value;
}

std::int64_t ReadWhole(const Json& json, LoadContext& context, std::int64_t low, std::int64_t high) {
    const auto fail = [&] { context.Fail("a whole number from " + std::to_string(low) + " to " + std::to_string(high)); };
    // Unsigned values are handled apart because one above the signed 64-bit maximum would turn
    // negative if read as signed.
    if (json.is_number_unsigned()) {
        // A negative high is caught first, as casting it to unsigned would make it a huge limit
        // that lets nearly everything pass.
        if (high < 0 || json.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) fail();
        return static_cast<std::int64_t>(json.get<std::uint64_t>());
    }
    // The test is on how the number is stored, so 3.0, parsed as floating point, is refused too.
    if (!json.is_number_integer()) context.Fail("a whole number");
    const std::int64_t value = json.get<std::int64_t>();
    if (value < low || value > high) fail();
    return value;
}

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string RangeText(const FieldRules& rules) {
    if (rules.min && rules.max) return "a number from " + Number(*rules.min) + " to " + Number(*rules.max);
    if (rules.min) return "a number of at least " + Number(*rules.min);
    if (rules.max) return "a number of at most " + Number(*rules.max);
    return "a number";
}

void CheckNumbers(const Json& json, const FieldRules& rules, LoadContext& context) {
    if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            LoadContext::Step step(context, i);
            CheckNumbers(json[i], rules, context);
        }
        return;
    }
    if (!json.is_number()) return;  // the field's own reading says what it takes
    const double value = json.get<double>();
    if ((rules.min && !(value >= *rules.min)) || (rules.max && !(value <= *rules.max)))
        context.Fail(RangeText(rules) + ", got " + json.dump());
}

int ReadInt(const Json& json, LoadContext& context) {
    return static_cast<int>(ReadWhole(json, context, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace detail

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FieldCodec<Color>::Load(const Json& json, Color& out, LoadContext& context) {
    static constexpr const char* kExpected = "a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1";
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {1, 1, 1, 1};
            // Each pair of digits fills one channel: for "#ff8000" i is 1, 3, 5 and the channels
            // 0, 1, 2, with "80" giving 128 / 255, about 0.502. Alpha keeps its 1 when there is no
            // fourth pair.
            for (std::size_t i = 1; i < text.size(); i += 2) {
                const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
                if (hi < 0 || lo < 0) context.Fail(kExpected);
                channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {channels[0], channels[1], channels[2], channels[3]};
            return;
        }
    } else if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < json.size(); ++i) {
            // The step lasts for one element, so a bad entry is reported with its own index.
            LoadContext::Step step(context, i);
            channels[i] = static_cast<float>(detail::ReadNumber(json[i], context));
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    context.Fail(kExpected);
}

// Saving the four floats instead of hex avoids rounding to steps of 1/255, and Load takes the
// result through its array branch.
Json FieldCodec<Color>::Save(const Color& value) { return Json::array({value.r, value.g, value.b, value.a}); }

}  // namespace Engine
