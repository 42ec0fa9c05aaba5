/*
 * Converts keys between their enum value and the name stored as JSON text; loading reports
 * whatever it cannot resolve.
 */
#pragma once

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Input.h"

// Keys in content by the names input scripts use ("space", "f", "left").
template <>
struct Engine::FieldCodec<Engine::Key> {
    static void Load(const Json& json, Key& out, LoadContext& context) {
        if (json.is_string())
            if (auto key = KeyFromName(json.get<std::string>())) {
                out = *key;
                return;
            }
        // Reached for a non-string as well as for an unknown name; `out` is left untouched in both
        // cases.
        context.Fail("a key name such as \"space\" or \"f\"");
    }
    static Json Save(const Key& value) { return std::string(KeyName(value)); }
    static void Copy(const Key& from, Key& to, const CopyContext&) { to = from; }
};
