/*
 * Lists the fields of the tween, punch and shake records under their member names.
 */
#include "velkin/Animations/TweenData.h"

#include "engine/core/FieldCodec.h"

namespace Velkin::Animations {

void TweenData::Describe(Engine::StructFields<TweenData>& f) {
    f.Field("duration", &TweenData::duration).Field("amplitude", &TweenData::amplitude).Field("ease", &TweenData::ease);
}

// The three inherited fields are listed again because the base Describe takes a StructFields of
// TweenData, not of PunchData. A field added to TweenData therefore has to be added to all three
// lists.
void PunchData::Describe(Engine::StructFields<PunchData>& f) {
    f.Field("duration", &PunchData::duration).Field("amplitude", &PunchData::amplitude).Field("ease", &PunchData::ease)
        .Field("vibrato", &PunchData::vibrato).Field("elasticity", &PunchData::elasticity);
}

void ShakeData::Describe(Engine::StructFields<ShakeData>& f) {
    f.Field("duration", &ShakeData::duration).Field("amplitude", &ShakeData::amplitude).Field("ease", &ShakeData::ease)
        .Field("vibrato", &ShakeData::vibrato).Field("randomness", &ShakeData::randomness);
}

}  // namespace Velkin::Animations
