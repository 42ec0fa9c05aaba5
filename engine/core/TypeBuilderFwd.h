#pragma once

// What a header needs to declare a described class, without the field codecs (and the
// JSON library behind them):
//   static void Describe(Engine::TypeBuilder& type);            // body in the .cpp
//   static void Describe(Engine::StructFields<S>& fields);      // body in the .cpp
//   template <> inline constexpr std::array<std::string_view, N> Engine::kEnumNames<E> = {...};
//   void RegisterThingTypes(Engine::TypeRegistry& types);
// The .cpp that defines a Describe includes engine/core/TypeRegistry.h (or FieldCodec.h
// for a struct); a header whose Describe is written inline needs it too.

#include <array>
#include <string_view>

namespace Engine {

class TypeBuilder;
class TypeRegistry;

template <class Host>
class FieldList;

template <class S>
using StructFields = FieldList<S>;

// Names of an enum's values, in value order starting at 0. Specialise per enum:
//   template <> inline constexpr std::array Engine::kEnumNames<Mode> = {"Off", "On"};
template <class E>
inline constexpr std::array<std::string_view, 0> kEnumNames{};

}  // namespace Engine
