#include "engine/content/JsonText.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/content/detail/QuickJson.h"

namespace Engine {
namespace {

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document like the library's own reader, but knows where it is, so errors
// found while parsing carry a JSON path like every other content error, and refuses
// nesting past the limit before any recursive code sees it.
class PathTrackingReader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit PathTrackingReader(Json& result) : dom_(result, /*allow_exceptions=*/false) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool value) { return Value() && dom_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return Value() && dom_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value() && dom_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Value() && dom_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return Value() && dom_.string(value); }
    bool binary(Json::binary_t& value) { return Value() && dom_.binary(value); }
    bool start_object(std::size_t size) { return Open(false) && dom_.start_object(size); }
    bool key(Json::string_t& name) {
        levels_.back().key = name;
        return dom_.key(name);
    }
    bool end_object() {
        levels_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t size) { return Open(true) && dom_.start_array(size); }
    bool end_array() {
        levels_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        position_ = position;
        Value();  // the value that failed counts as read, for its index in the path
        // 406: a number that overflows a double; anything else is a syntax error.
        if (error.id == 406)
            problem_ = "a number no larger than a float can hold, not " + token;
        else
            problem_.clear();
        syntaxError_ = error.id != 406;
        return false;
    }

    bool SyntaxError() const { return syntaxError_; }
    std::size_t Position() const { return position_; }
    const std::string& Problem() const { return problem_; }
    // Where the next value would go: the path of the value being read when parsing stopped.
    std::string Path() const {
        std::string out = "$";
        for (const Level& level : levels_) {
            if (level.array)
                out += '[' + std::to_string(level.next) + ']';
            else if (level.key)
                out += '.' + *level.key;
        }
        return out;
    }

private:
    struct Level {
        bool array = false;
        std::size_t next = 0;  // arrays: the index of the element being read
        std::optional<std::string> key;
        bool started = false;
    };

    // Every value (and every opening bracket) moves an enclosing array to its next index.
    bool Value() {
        if (!levels_.empty() && levels_.back().array) {
            Level& level = levels_.back();
            if (level.started) ++level.next;
            level.started = true;
        }
        return true;
    }
    bool Open(bool array) {
        Value();
        if (static_cast<int>(levels_.size()) >= kMaxContentNesting) {
            problem_ = "objects and arrays nested no deeper than " + std::to_string(kMaxContentNesting);
            syntaxError_ = false;
            return false;
        }
        levels_.push_back({array, 0, std::nullopt, false});
        return true;
    }

    Dom dom_;
    std::vector<Level> levels_;
    std::string problem_;
    std::size_t position_ = 0;
    bool syntaxError_ = false;
};

}  // namespace

Json ParseContentJson(std::string_view text, const std::string& displayName) {
    // The parser takes a NUL byte for the end of the text and would ignore the rest.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw ContentError(displayName, "", "valid JSON (a NUL byte at " + LineAndColumn(text, nul) + ")");
    // Well-formed text, nearly all there is, takes the quick reader; the library's reads
    // the rest again, for its verdict and the place of the fault.
    if (std::optional<Json> quick = ContentDetail::TryQuickParse(text, kMaxContentNesting)) return std::move(*quick);
    Json result;
    PathTrackingReader reader(result);
    const bool ok = Json::sax_parse(text, &reader, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    if (ok) return result;
    if (reader.SyntaxError() || reader.Problem().empty()) {
        const std::size_t offset = reader.Position() > 0 ? reader.Position() - 1 : 0;
        throw ContentError(displayName, "", "valid JSON (syntax error at " + LineAndColumn(text, offset) + ")");
    }
    throw ContentError(displayName, reader.Path(), reader.Problem());
}

}  // namespace Engine
