/*
 * Registers the curve, its input range and its factor as named struct fields.
 */
#include "velkin/Utilities/RangeCurve.h"

#include "engine/core/FieldCodec.h"

namespace Velkin::Utilities {

void RangeCurve::Describe(Engine::StructFields<RangeCurve>& f) {
    f.Field("factor", &RangeCurve::factor).Field("curve", &RangeCurve::curve).Field("range", &RangeCurve::range);
}

}  // namespace Velkin::Utilities
