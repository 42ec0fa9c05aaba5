#include "engine/content/detail/QuickJson.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace Engine::ContentDetail {
namespace {

// Thrown inside only, and caught at the top: the text is left to the library's reader.
struct NotSure {};

class Reader {
public:
    Reader(std::string_view text, int maxNesting) : p_(text.data()), end_(text.data() + text.size()), maxNesting_(maxNesting) {}

    Json Document() {
        SkipSpace();
        Json value = Value(0);
        SkipSpace();
        if (p_ != end_) throw NotSure{};
        return value;
    }

private:
    [[noreturn]] static void Unsure() { throw NotSure{}; }

    bool At(char c) const { return p_ != end_ && *p_ == c; }

    // Whitespace and comments, where the content's reader allows them: between tokens.
    void SkipSpace() {
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/') {
                if (end_ - p_ < 2) Unsure();
                if (p_[1] == '/') {
                    p_ += 2;
                    while (p_ != end_ && *p_ != '\n' && *p_ != '\r') ++p_;
                } else if (p_[1] == '*') {
                    p_ += 2;
                    for (;;) {
                        if (end_ - p_ < 2) Unsure();
                        if (p_[0] == '*' && p_[1] == '/') break;
                        ++p_;
                    }
                    p_ += 2;
                } else {
                    Unsure();
                }
            } else {
                return;
            }
        }
    }

    Json Value(int depth) {
        if (p_ == end_) Unsure();
        switch (*p_) {
            case '{': return Object(depth);
            case '[': return Array(depth);
            case '"': return Json(String());
            case 't': Word("true"); return Json(true);
            case 'f': Word("false"); return Json(false);
            case 'n': Word("null"); return Json(nullptr);
            default: return Number();
        }
    }

    void Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) Unsure();
        p_ += word.size();
    }

    Json Object(int depth) {
        if (depth >= maxNesting_) Unsure();
        ++p_;
        Json result(Json::value_t::object);
        Json::object_t& members = *result.get_ptr<Json::object_t*>();
        SkipSpace();
        if (At('}')) {
            ++p_;
            return result;
        }
        for (;;) {
            if (!At('"')) Unsure();
            std::string key = String();
            SkipSpace();
            if (!At(':')) Unsure();
            ++p_;
            SkipSpace();
            members.insert_or_assign(std::move(key), Value(depth + 1));
            SkipSpace();
            if (At(',')) {
                ++p_;
                SkipSpace();
                continue;
            }
            if (!At('}')) Unsure();
            ++p_;
            return result;
        }
    }

    Json Array(int depth) {
        if (depth >= maxNesting_) Unsure();
        ++p_;
        Json result(Json::value_t::array);
        Json::array_t& items = *result.get_ptr<Json::array_t*>();
        SkipSpace();
        if (At(']')) {
            ++p_;
            return result;
        }
        for (;;) {
            items.push_back(Value(depth + 1));
            SkipSpace();
            if (At(',')) {
                ++p_;
                SkipSpace();
                continue;
            }
            if (!At(']')) Unsure();
            ++p_;
            return result;
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u".
    std::uint32_t CodeUnit() {
        if (end_ - p_ < 4) Unsure();
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(p_[i]);
            if (digit < 0) Unsure();
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        p_ += 4;
        return unit;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // One well-formed UTF-8 sequence starting at p_ (RFC 3629: no overlong forms, no
    // surrogates, nothing past U+10FFFF), copied as it stands.
    void Utf8Sequence(std::string& out) {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            Unsure();
        }
        if (end_ - p_ < length) Unsure();
        if (byte(1) < low || byte(1) > high) Unsure();
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) Unsure();
        out.append(p_, static_cast<std::size_t>(length));
        p_ += length;
    }

    std::string String() {
        ++p_;  // the opening quote
        std::string out;
        for (;;) {
            // The plain run up to the next quote, escape, control or non-ASCII byte.
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) Unsure();
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return out;
            }
            if (c < 0x20) Unsure();
            if (c >= 0x80) {
                Utf8Sequence(out);
                continue;
            }
            // An escape.
            ++p_;
            if (p_ == end_) Unsure();
            const char e = *p_++;
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t code = CodeUnit();
                    if (code >= 0xDC00 && code <= 0xDFFF) Unsure();  // a low surrogate alone
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') Unsure();
                        p_ += 2;
                        const std::uint32_t low = CodeUnit();
                        if (low < 0xDC00 || low > 0xDFFF) Unsure();
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: Unsure();
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    Json Number() {
        const char* start = p_;
        const bool negative = At('-');
        if (negative) ++p_;
        const char* digits = p_;
        if (At('0')) {
            ++p_;
        } else if (p_ != end_ && *p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && Digit(*p_)) ++p_;
        } else {
            Unsure();
        }
        const std::size_t intDigits = static_cast<std::size_t>(p_ - digits);
        bool integer = true;
        if (At('.')) {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) Unsure();
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (At('e') || At('E')) {
            integer = false;
            ++p_;
            if (At('+') || At('-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) Unsure();
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (integer) {
            // Up to 18 digits fit either integer type; longer ones the library may read as
            // a double, which is its business.
            if (intDigits > 18) Unsure();
            std::uint64_t magnitude = 0;
            for (const char* d = digits; d != p_; ++d) magnitude = magnitude * 10 + static_cast<std::uint64_t>(*d - '0');
            if (negative) return Json(static_cast<std::int64_t>(0) - static_cast<std::int64_t>(magnitude));
            return Json(magnitude);
        }
        // strtod, as the library reads numbers, with the locale's decimal point as it puts
        // it in: the same double to the bit. Past a double's range is the library's error.
        const auto length = static_cast<std::size_t>(p_ - start);
        if (length >= sizeof number_) Unsure();
        std::memcpy(number_, start, length);
        number_[length] = '\0';
        if (char* point = std::strchr(number_, '.')) *point = decimalPoint_;
        char* end = nullptr;
        const double value = std::strtod(number_, &end);
        if (end != number_ + length || !std::isfinite(value)) Unsure();
        return Json(value);
    }

    const char* p_;
    const char* end_;
    int maxNesting_;
    char decimalPoint_ = *std::localeconv()->decimal_point;
    char number_[64];
};

}  // namespace

std::optional<Json> TryQuickParse(std::string_view text, int maxNesting) {
    try {
        return Reader(text, maxNesting).Document();
    } catch (const NotSure&) {
        return std::nullopt;
    }
}

}  // namespace Engine::ContentDetail
