/*
 * Holds the renderer's GLSL as string constants, in three groups: scene geometry (meshes, shadow
 * depth, particles), full-screen passes over an already rendered picture, and the GUI. Within a
 * pair, data goes from vertex attributes through the vertex stage's out variables to fragment
 * inputs of the same name and type, so renaming vUv or vColor in one stage breaks linking with the
 * other. The full-screen fragment shaders take their vUv from kFullscreenVS and share one header
 * of uniforms. kMeshVS and kDepthVS repeat the same joint() code and attribute locations, and have
 * to change together or shadows would no longer match the figures that cast them.
 */
#include "engine/render/Shaders.h"

namespace nr::gfx::shaders {

// Skinned meshes carry four joints and weights a vertex; each joint's matrix comes as three rows
// (its affine part), so that 64 joints fit OpenGL ES 3.0's 256 uniform vectors.
const char* const kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform int uSkinned;
uniform vec4 uJoints[192];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
mat4 joint(uint j) {
    int i = int(j) * 3;
    return transpose(mat4(uJoints[i], uJoints[i + 1], uJoints[i + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 n = aNormal;
    if (uSkinned == 1) {
        mat4 s = joint(aJoints.x) * aWeights.x + joint(aJoints.y) * aWeights.y
               + joint(aJoints.z) * aWeights.z + joint(aJoints.w) * aWeights.w;
        p = s * p;
        n = mat3(s) * n;
    }
    vec4 w = uModel * p;
    vWorld = w.xyz;
    vNormal = uNormalMat * n;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// The shadow maps' depth pass: the same positions (and skinning) as the lit pass, no colour.
const char* const kDepthVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform int uSkinned;
uniform vec4 uJoints[192];
mat4 joint(uint j) {
    int i = int(j) * 3;
    return transpose(mat4(uJoints[i], uJoints[i + 1], uJoints[i + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    vec4 p = vec4(aPos, 1.0);
    if (uSkinned == 1)
        p = (joint(aJoints.x) * aWeights.x + joint(aJoints.y) * aWeights.y
           + joint(aJoints.z) * aWeights.z + joint(aJoints.w) * aWeights.w) * p;
    gl_Position = uViewProj * (uModel * p);
}
)";

// The body is empty because the depth pass needs nothing from this stage: gl_FragDepth is not
// written, so the rasteriser's own interpolated depth is what reaches the depth buffer. No colour
// output is declared, and no inputs either, which matches kDepthVS passing nothing on.
const char* const kDepthFS = R"(#version 330 core
void main() {}
)";

// Forward lighting with a handful of point, spot and directional lights, an ambient term and
// exponential-squared fog. The dissolve variant eats the surface along a noise pattern: at
// _DissolvePower 0.65 or more the whole surface shows, at 0.2 none of it, and the eaten edge
// glows in _DissolveEmissionColor over a band |_DissolveEmissionThickness| wide.
const char* const kMeshFS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform int uLit;
uniform int uDissolve;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform vec4 uBaseColor;
uniform sampler2D uNormalTex;
uniform float uNormalScale;
uniform sampler2D uGlowTex;
uniform vec3 uGlow;
uniform float uAlphaCutoff;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec4 uFog;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDir[8];
uniform float uLightShadow[8];   // the light's shadow map slot, or -1
uniform sampler2DShadow uShadowMap;  // every map of the frame, as tiles of one depth texture
uniform mat4 uShadowMat[4];      // world -> tile texture coordinates and depth
uniform vec4 uShadowTile[4];     // the tile's corners in texture coordinates
uniform int uShadowFilter;
uniform float uShadowTexel;
uniform sampler2D uDissolveTex;
uniform vec4 uDissolveST;
uniform float uDissolvePower;
uniform vec3 uDissolveEmission;
uniform float uDissolveThickness;
out vec4 oColor;
// Normal maps without stored tangents: the surface's frame from screen-space derivatives.
vec3 perturb(vec3 N, vec3 p, vec2 uv) {
    vec3 m = texture(uNormalTex, uv).xyz * 2.0 - 1.0;
    m.xy *= uNormalScale;
    vec3 dp1 = dFdx(p), dp2 = dFdy(p);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, N), dp1perp = cross(N, dp1);
    vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
    float len = max(dot(T, T), dot(B, B));
    if (len < 1e-20) return N;
    float inv = inversesqrt(len);
    return normalize(mat3(T * inv, B * inv, N) * m);
}
// How much of light `slot` reaches this point: 1 lit, 0 in shadow. The point is pushed off the
// surface along its normal first, so a surface does not shadow itself.
float shadowAt(int slot, vec3 N) {
    // Wider kernels compare against the map further from the point: push further off.
    vec4 p = uShadowMat[slot] * vec4(vWorld + N * (0.03 + 0.03 * float(uShadowFilter)), 1.0);
    if (p.w <= 0.0) return 1.0;
    vec3 c = p.xyz / p.w;
    vec4 t = uShadowTile[slot];
    if (c.x < t.x || c.y < t.y || c.x > t.z || c.y > t.w || c.z >= 1.0) return 1.0;
    if (uShadowFilter == 0) return texture(uShadowMap, c);
    float step = uShadowTexel * (uShadowFilter == 2 ? 1.25 : 1.0);
    float sum = 0.0, n = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) {
            if (uShadowFilter == 1 && (abs(x) > 1 || abs(y) > 1)) continue;
            vec2 q = clamp(c.xy + vec2(float(x), float(y)) * step, t.xy, t.zw);
            sum += texture(uShadowMap, vec3(q, c.z));
            n += 1.0;
        }
    return sum / n;
}
void main() {
    vec4 albedo = texture(uMainTex, vUv * uMainST.xy + uMainST.zw) * uColor * uBaseColor;
    if (albedo.a < uAlphaCutoff) discard;
    vec3 emission = uEmission + texture(uGlowTex, vUv).rgb * uGlow;
    if (uDissolve == 1) {
        float n = texture(uDissolveTex, vUv * uDissolveST.xy + uDissolveST.zw).r;
        float cut = clamp((uDissolvePower - 0.2) / 0.45, 0.0, 1.0);
        float d = cut - n;
        if (d <= 0.0) discard;
        float band = max(abs(uDissolveThickness), 0.01) * 2.0;
        float started = clamp((1.0 - cut) * 20.0, 0.0, 1.0);
        if (d < band) emission += uDissolveEmission * (1.0 - d / band) * 3.0 * started;
    }
    vec3 col = albedo.rgb;
    if (uLit == 1) {
        vec3 N = normalize(vNormal);
        if (!gl_FrontFacing) N = -N;
        if (uNormalScale > 0.0) N = perturb(N, vWorld, vUv);
        vec3 V = normalize(uCamPos - vWorld);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            int kind = int(uLightPos[i].w + 0.5);
            vec3 L;
            float att = 1.0;
            if (kind == 1) {
                L = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                L = d / max(dist, 1e-4);
                float x = dist / max(uLightColor[i].w, 1e-4);
                att = clamp((1.0 - x) * 5.0, 0.0, 1.0) / (1.0 + 25.0 * x * x);
                if (kind == 0) {
                    float c = dot(-L, uLightDir[i].xyz);
                    float outer = uLightDir[i].w;
                    att *= smoothstep(outer, mix(outer, 1.0, 0.25), c);
                }
            }
            if (uLightShadow[i] >= 0.0 && att > 0.0) att *= shadowAt(int(uLightShadow[i] + 0.5), N);
            float ndl = max(dot(N, L), 0.0);
            vec3 H = normalize(L + V);
            float specular = pow(max(dot(N, H), 0.0), 32.0) * 0.15 * step(0.0001, ndl);
            light += uLightColor[i].rgb * att * (ndl + specular);
        }
        col *= light;
    }
    col += emission;
    if (uFog.a > 0.0) {
        float dist = length(uCamPos - vWorld) * uFog.a;
        col = mix(uFog.rgb, col, exp(-dist * dist));
    }
    oColor = vec4(col, albedo.a);
}
)";

// Builds a quad that faces the camera. The centre goes to view space first and the corner is added
// to x and y there, so the quad stays parallel to the screen however the camera turns; adding it
// before uProj lets perspective shrink distant particles. Corners are expected in -0.5 to 0.5,
// which makes aSize the full edge length and vUv run from 0 to 1: corner (-0.5, 0.5) at size 2
// moves by (-1, 1) and gets vUv (0, 1).
const char* const kParticleVS = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 c = uView * vec4(aCenter, 1.0);
    c.xy += aCorner * aSize;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uProj * c;
}
)";

// Rounds the square quad into a soft disc by fading alpha with the squared distance from its
// middle. The factor is 1 at the centre, 1 - 0.0625 * 4 = 0.75 halfway to an edge, and 0 at the
// middle of an edge; towards the corners it would turn negative, hence the clamp. The fade touches
// alpha alone, so it shows only under a blend mode that weights the colour by source alpha.
const char* const kParticleFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uFog;
out vec4 oColor;
void main() {
    vec2 d = vUv - 0.5;
    float soft = clamp(1.0 - dot(d, d) * 4.0, 0.0, 1.0);
    oColor = texture(uTex, vUv) * vColor * vec4(1.0, 1.0, 1.0, soft);
}
)";

// Draws one oversized triangle without any vertex attributes: vertex ids 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), so clip positions (-1,-1), (3,-1) and (-1,3). Clipping leaves exactly
// the screen, where vUv runs from 0 to 1, and there is no diagonal seam as with two triangles. The
// draw call must supply three vertices with ids starting at 0, and the core profile still wants a
// vertex array object bound.
const char* const kFullscreenVS = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Joined to each pass by the compiler's concatenation of neighbouring literals, so it has to come
// first: GLSL allows only white space and comments before #version. Passes must not declare these
// names again. A pass that ignores uRes or uTime may have it optimised away; its location is then
// -1, and setting that is silently ignored. hash() gives a repeatable pseudo-random value from 0
// up to 1 for a 2D point, so a caller that wants it to change over time has to mix uTime into the
// point.
#define NR_POST_HEADER "#version 330 core\nin vec2 vUv;\nuniform sampler2D uSrc;\nuniform vec2 uRes;\nuniform float uTime;\nout vec4 oColor;\n" \
    "float hash(vec2 p) { p = fract(p * vec2(443.897, 441.423)); p += dot(p, p.yx + 19.19); return fract((p.x + p.y) * p.x); }\n"

// Limits the picture to the displayable range and makes it opaque: a channel of 1.7 from a
// floating-point source comes out as 1, and whatever alpha the source carried is replaced by 1.
const char* const kCopyFS = NR_POST_HEADER R"(
void main() { oColor = vec4(clamp(texture(uSrc, vUv).rgb, 0.0, 1.0), 1.0); }
)";

// Keeps only what is brighter than uThreshold, measured on the strongest channel. All three
// channels are scaled by the same factor, which preserves the hue: (2, 1, 0.5) at threshold 1 has
// b = 2, factor 0.5, and becomes (1, 0.5, 0.25). The result rises from black without a jump at the
// threshold, and the 1e-4 floor avoids dividing by zero on black pixels.
const char* const kThresholdFS = NR_POST_HEADER R"(
uniform float uThreshold;
void main() {
    vec3 c = texture(uSrc, vUv).rgb;
    float b = max(max(c.r, c.g), c.b);
    oColor = vec4(c * max(b - uThreshold, 0.0) / max(b, 1e-4), 1.0);
}
)";

// One axis of a separable blur with nine taps. Running it once along x and once along y costs 18
// samples a pixel instead of the 81 of a full square. uDir is the distance between taps in texture
// coordinates, (1 / width, 0) for one texel sideways. The centre weight plus twice the other four
// comes to about 1, so brightness is kept; new weights have to keep that sum. Taps beyond the
// border follow the wrap mode of the source texture.
const char* const kBlurFS = NR_POST_HEADER R"(
uniform vec2 uDir;
void main() {
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(uSrc, vUv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSrc, vUv + uDir * float(i)).rgb * w[i];
        c += texture(uSrc, vUv - uDir * float(i)).rgb * w[i];
    }
    oColor = vec4(c, 1.0);
}
)";

// Weighted sum of two pictures. With uKeep 1 it adds uAux on top; with uKeep = 1 - uAmount it
// cross-fades. Nothing is clamped: 0.8 kept whole plus 0.6 at amount 0.5 gives 1.1. uAux needs a
// texture unit of its own, since samplers start at unit 0 and would otherwise read the same
// texture as uSrc. Neither input may be the texture being rendered to, as OpenGL leaves such a
// feedback loop undefined.
const char* const kAddFS = NR_POST_HEADER R"(
uniform sampler2D uAux;
uniform float uAmount;
uniform float uKeep;
void main() { oColor = vec4(texture(uSrc, vUv).rgb * uKeep + texture(uAux, vUv).rgb * uAmount, 1.0); }
)";

// The order of the steps shapes the look: exposure, saturation around the luminance, contrast
// around mid-grey, tint, vignette. Contrast can push dark values below zero (0.1 at contrast 2
// becomes -0.3), so they are cut to 0 before the tint. The 1.414 scales dot(d, d) to about 1 in
// the corners and 0.5 at the middle of an edge, so uVignette 0.4 leaves 0.6 and 0.8 of the light
// there. Exposure, contrast, saturation and tint at 1 with vignette 0 leave a non-negative colour
// as it was.
const char* const kGradeFS = NR_POST_HEADER R"(
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uVignette;
void main() {
    vec3 c = texture(uSrc, vUv).rgb * uExposure;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c = max(c, 0.0) * uTint;
    vec2 d = (vUv - 0.5) * 1.414;
    c *= 1.0 - uVignette * dot(d, d);
    oColor = vec4(c, 1.0);
}
)";

// Reduces the picture to one brightness and colours it with uTint. The curve l / (1 + 0.35 l) +
// 0.04 holds back highlights and lifts black: 0 becomes 0.04 and 1 about 0.78. Noise is added
// after the curve, so it is as strong in the dark as in the light, and fract() keeps the hash
// input small however long the game runs. With uRes the target's size, the sine repeats every four
// pixel rows, two darker and two lighter.
const char* const kNightVisionFS = NR_POST_HEADER R"(
uniform vec3 uTint;
uniform float uBrightness;
uniform float uNoise;
uniform float uVignette;
uniform float uScanlines;
void main() {
    vec3 c = texture(uSrc, vUv).rgb;
    float l = dot(c, vec3(0.30, 0.59, 0.11)) * uBrightness;
    l = l / (1.0 + 0.35 * l) + 0.04;
    l += (hash(vUv * uRes + fract(uTime * 7.31) * 91.0) - 0.5) * uNoise;
    float scan = 1.0 - uScanlines * (0.5 + 0.5 * sin(vUv.y * uRes.y * 1.5708));
    vec2 d = (vUv - 0.5) * 1.414;
    float vig = clamp(1.0 - uVignette * dot(d, d), 0.0, 1.0);
    vec3 g = uTint * max(l, 0.0) * scan * vig;
    oColor = vec4(g, 1.0);
}
)";

// Film grain over the picture at an intensity that the CPU picks per frame between the set
// minimum and maximum, plus up to three scratches that jump every 1/scratchFPS seconds.
const char* const kNoiseFS = NR_POST_HEADER R"(
uniform float uGrain;
uniform float uGrainSize;
uniform int uMonochrome;
uniform vec4 uScratchX;
uniform vec4 uScratchI;
void main() {
    vec3 c = texture(uSrc, vUv).rgb;
    vec2 cell = floor(vUv * uRes / max(uGrainSize, 1.0));
    float seed = fract(uTime * 13.17) * 173.0;
    vec3 n = vec3(hash(cell + seed));
    if (uMonochrome == 0) n = vec3(n.x, hash(cell + seed + 17.0), hash(cell + seed + 41.0));
    c += (n - 0.5) * 1.2 * uGrain;
    c *= 1.0 - 0.35 * uGrain;
    for (int i = 0; i < 4; ++i) {
        if (uScratchI[i] <= 0.0) continue;
        float dx = abs(vUv.x - uScratchX[i]) * uRes.x;
        float line = clamp(1.0 - dx / 1.5, 0.0, 1.0);
        float broken = step(0.25, hash(vec2(floor(vUv.y * 40.0), uScratchX[i] * 100.0)));
        c = mix(c, vec3(i == 1 ? 0.05 : 0.95), line * broken * uScratchI[i]);
    }
    oColor = vec4(max(c, 0.0), 1.0);
}
)";

// Worn video tape: lines torn sideways, a slow wave, a tracking band that rolls down the frame,
// colour fringes, snow and scanlines.
const char* const kTapeFS = NR_POST_HEADER R"(
uniform float uJitter;
uniform float uWave;
uniform float uChroma;
uniform float uNoise;
uniform float uScanlines;
uniform float uTracking;
void main() {
    vec2 uv = vUv;
    float frame = floor(uTime * 30.0);
    float line = floor(uv.y * uRes.y / 2.0);
    float jitter = (hash(vec2(line, frame)) - 0.5) * 0.004 * uJitter;
    float wave = sin(uv.y * 18.0 + uTime * 2.7) * 0.003 * uWave;
    float bandY = 1.0 - fract(uTime * 0.13);
    float inBand = smoothstep(0.06, 0.0, abs(uv.y - bandY)) * uTracking;
    float tear = inBand * (hash(vec2(line, frame + 3.0)) - 0.3) * 0.05;
    uv.x += jitter + wave + tear;
    float ch = uChroma * (1.0 + 3.0 * inBand);
    vec3 c;
    c.r = texture(uSrc, vec2(uv.x + ch, uv.y)).r;
    c.g = texture(uSrc, uv).g;
    c.b = texture(uSrc, vec2(uv.x - ch, uv.y)).b;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, 0.7);
    float snow = hash(vec2(floor(vUv.x * uRes.x * 0.5), line) + frame * 1.37);
    c += (snow - 0.5) * uNoise * (0.35 + 1.5 * inBand);
    c += inBand * 0.12;
    c *= 1.0 - uScanlines * (0.5 + 0.5 * sin(vUv.y * uRes.y * 3.14159));
    oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Places flat geometry at z = 0, with uProj alone deciding the units, the origin and which way y
// points. An ordinary orthographic uProj gives everything the same depth, so overlap has to be
// settled by drawing order and not by the depth test.
const char* const kGuiVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// With uAlphaOnly the red channel is read as coverage, as for glyphs: the vertex colour stays and
// only its alpha is scaled, so coverage 0.5 under alpha 0.8 gives 0.4. Otherwise texture and
// colour are multiplied, and white leaves the texture unchanged. A one-channel texture sent down
// that second path would come out red and opaque. The switch is a uniform, so one draw call cannot
// mix both kinds.
const char* const kGuiFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

}  // namespace nr::gfx::shaders
