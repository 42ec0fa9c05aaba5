/*
 * Checks a material's named floats and the rule that decides whether it is transparent. The two
 * meet in the outline kind, whose _Fade float starts at 1 and makes the material transparent when
 * lowered.
 */
#include "engine/render/Material.h"

#include "engine/core/Error.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

// Gameplay headers include these: the GL header's names and macros stay inside the render
// module, where its .cpp files and detail headers include it.
#ifdef GL_TEXTURE_2D
#error "a public render header includes the GL header"
#endif

namespace Engine {
namespace {

TEST(MaterialTest, KindsStartWithTheFloatsTheirShadersRead) {
    EXPECT_EQ(Material(ShaderKind::Character).GetFloat("_ColorScale"), 1.0f);
    EXPECT_EQ(Material(ShaderKind::Outline).GetFloat("_Fade"), 1.0f);
    EXPECT_FALSE(Material(ShaderKind::Lit).HasFloat("_ColorScale"));
}

TEST(MaterialTest, SetFloatAddsOrReplaces) {
    Material material(ShaderKind::Character);
    // _ColorScale is already present on this kind and gets replaced; _Glow is new and gets added.
    material.SetFloat("_ColorScale", 0.0f);
    material.SetFloat("_Glow", 2.5f);
    EXPECT_EQ(material.GetFloat("_ColorScale"), 0.0f);
    EXPECT_EQ(material.GetFloat("_Glow"), 2.5f);
}

// Reading a missing name throws instead of returning a default; HasFloat asks without the error.
TEST(MaterialTest, UnknownFloatIsAnError) {
    const Material material;
    try {
        (void)material.GetFloat("_Missing");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Material has no float property '_Missing'");
    }
}

TEST(MaterialTest, TransparencyFollowsKindAlphaAndFade) {
    EXPECT_TRUE(Material(ShaderKind::Particles).IsTransparent());
    EXPECT_FALSE(Material(ShaderKind::Lit).IsTransparent());
    // An alpha below 1 is enough to make an otherwise opaque kind transparent.
    EXPECT_TRUE(Material(ShaderKind::Lit, {1, 1, 1, 0.5f}).IsTransparent());
    Material outline(ShaderKind::Outline);
    EXPECT_FALSE(outline.IsTransparent());
    outline.SetFloat("_Fade", 0.5f);
    EXPECT_TRUE(outline.IsTransparent());
}

}  // namespace
}  // namespace Engine
