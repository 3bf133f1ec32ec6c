/*
 * Declares the null-terminated shader sources whose single definitions sit in the .cpp.
 */
#pragma once
// GLSL sources of the renderer (OpenGL 3.3 core). Private to engine/render.
namespace nr::gfx::shaders {
// The extern is needed: a const at namespace scope has internal linkage by default, and the
// definitions become visible to other units only because the .cpp includes these declarations.
extern const char* const kMeshVS;
extern const char* const kDepthVS;
extern const char* const kDepthFS;
extern const char* const kMeshFS;
extern const char* const kParticleVS;
extern const char* const kParticleFS;
extern const char* const kFullscreenVS;
extern const char* const kCopyFS;
extern const char* const kThresholdFS;
extern const char* const kBlurFS;
extern const char* const kAddFS;
extern const char* const kGradeFS;
extern const char* const kNightVisionFS;
extern const char* const kNoiseFS;
extern const char* const kTapeFS;
extern const char* const kGuiVS;
extern const char* const kGuiFS;
}  // namespace nr::gfx::shaders
