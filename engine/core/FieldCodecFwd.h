#pragma once

// What a header needs to specialise FieldCodec<T> for its own type with the functions
// only declared (their bodies in the .cpp, which includes engine/core/FieldCodec.h):
//   template <>
//   struct FieldCodec<Thing> {
//       static void Load(const Json& json, Thing& out, LoadContext& context);
//       static Json Save(const Thing& value);
//       static void Copy(const Thing& from, Thing& to, const CopyContext& context);
//   };
// Only the JSON library's declarations come along, not the library itself.

#include <nlohmann/json_fwd.hpp>

namespace Engine {

using Json = nlohmann::json;

class LoadContext;
class CopyContext;

// How a field type is read from JSON, written back and copied for a template instance.
// Specialise FieldCodec<T> for new field types; described structs (with a static
// Describe(StructFields<S>&)) and enums (with EnumNames) are covered in FieldCodec.h.
template <class T, class = void>
struct FieldCodec;

}  // namespace Engine
