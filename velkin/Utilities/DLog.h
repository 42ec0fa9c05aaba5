/*
 * Coloured logging in which each named helper passes its message and one palette constant to
 * PrintColored, which does the formatting.
 */
#pragma once

#include <string>
#include <string_view>

namespace Velkin::Utilities {

// Information lines wrapped in colour markup, "<color=#1982c4>text</color>", which the
// developer console shows in that colour.
class DLog {
public:
    // Palette values are six hexadecimal digits without the leading '#', which PrintColored adds.
    static constexpr const char* BlueColor = "1982c4";
    static constexpr const char* GrayColor = "666666";
    static constexpr const char* YellowColor = "ffca3a";
    static constexpr const char* OrangeColor = "ffb300";
    static constexpr const char* GreenColor = "8ac926";
    static constexpr const char* Red = "E22121";

    // The colour is not validated. Colours without a helper, such as GreenColor, are passed here
    // directly.
    static void PrintColored(std::string_view message, std::string_view color);
    static void PrintRed(std::string_view message) { PrintColored(message, Red); }
    static void PrintGray(std::string_view message) { PrintColored(message, GrayColor); }
    static void PrintOrange(std::string_view message) { PrintColored(message, OrangeColor); }
    static void PrintBlue(std::string_view message) { PrintColored(message, BlueColor); }
};

}  // namespace Velkin::Utilities
