#pragma once
// Sources of the renderer's passes, after kVersionLine: GLSL 3.30 on the desktop, GLSL ES 3.00
// in the browser. Attribute locations match GpuMeshCache.
namespace engine::shaders {

// Records the lit, shadow and particle passes read by index: a buffer texture on the desktop; WebGL2
// has none, so there they are rows of kRecordRowTexels texels in a 2D float texture.
inline constexpr int kRecordRowTexels = 1024;
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersionLine = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2D;
#define TexelRecords sampler2D
#define FetchRecord(records, index) texelFetch(records, ivec2((index) % 1024, (index) / 1024), 0)
)";
#else
inline constexpr const char* kVersionLine = R"(#version 330 core
#define TexelRecords samplerBuffer
#define FetchRecord(records, index) texelFetch(records, index)
)";
#endif

// Sky, drawn after the opaque pass at the far plane so only uncovered pixels pay for it. The
// homogeneous far point is linear across the screen, so it is interpolated, not recomputed.
inline constexpr const char* kSkyVertex = R"(uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The clear colour overhead, paler towards the horizon.
inline constexpr const char* kSkyFragment = R"(in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec3 direction = normalize(vFar.xyz - uCameraPosition * vFar.w);
  float up = smoothstep(-0.02, 0.55, direction.y);
  fragColor = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

// Each group is one draw of back-to-back copies of its mesh; a copy's record (model matrix,
// colour, glow: six texels) is found from the vertex's index.
inline constexpr const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform TexelRecords uInstances;
uniform int uFirstInstance;
uniform int uVerticesPerCopy;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmission;
void main() {
  int record = (uFirstInstance + gl_VertexID / uVerticesPerCopy) * 6;
  mat4 model = mat4(FetchRecord(uInstances, record), FetchRecord(uInstances, record + 1),
                    FetchRecord(uInstances, record + 2), FetchRecord(uInstances, record + 3));
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor * FetchRecord(uInstances, record + 4);
  vEmission = FetchRecord(uInstances, record + 5);
  gl_Position = uViewProjection * world;
}
)";

// Faceted shading: the normal is the triangle's plane (from screen derivatives), turned to the
// viewer, so any scaling is right and shared corners need no normal of their own. One sun, an
// ambient lifted by a sky-and-ground hemisphere, distance fog into the horizon. Opaque surfaces
// write alpha 1, the light the shadow pass takes away from there.
inline constexpr const char* kLitFragment = R"(in vec3 vWorld;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uOpaque;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  vec3 color;
  if (vEmission.w > 0.5) {
    color = base;
  } else {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    float sun = max(dot(n, -uLightDirection), 0.0);
    vec3 hemisphere = mix(vec3(0.78, 0.74, 0.68), vec3(1.04, 1.07, 1.14), n.y * 0.5 + 0.5);
    color = base * (uAmbient * hemisphere + uLightColor * sun) + vEmission.rgb;
  }
  float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));
  color = mix(color, uFogColor, fog);
  fragColor = vec4(color, uOpaque > 0.5 ? 1.0 : vColor.a);
}
)";

// Blob shadows: flat discs on the ground; only the light they leave goes into the alpha channel,
// the darkest wins where they overlap. Discs come from a buffer texture (two texels each) and are
// drawn as one plain draw of six corners per disc: software GL pays per instance, not per vertex.
inline constexpr const char* kShadowVertex = R"(uniform TexelRecords uDiscs;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vStrength;
const vec2 kCorners[6] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(-1, 1), vec2(1, -1), vec2(1, 1));
void main() {
  int disc = gl_VertexID / 6;
  vec2 corner = kCorners[gl_VertexID % 6];
  vec4 centerStrength = FetchRecord(uDiscs, disc * 2);
  vec2 radii = FetchRecord(uDiscs, disc * 2 + 1).xy;
  vCorner = corner;
  vStrength = centerStrength.w;
  vec3 world = centerStrength.xyz + vec3(corner.x * radii.x, 0.015, corner.y * radii.y);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float darkness = vStrength * (1.0 - smoothstep(0.4, 1.0, d));
  fragColor = vec4(0.0, 0.0, 0.0, 1.0 - darkness);
}
)";

// The same discs again darken the frame by the gathered alpha towards a cool shadow colour and
// put alpha back to 1, so where discs overlap the second one finds nothing left to apply and the
// window is opaque again for whatever composites it.
inline constexpr const char* kShadowApplyFragment = R"(uniform vec3 uShadowColor;
out vec4 fragColor;
void main() { fragColor = vec4(uShadowColor, 1.0); }
)";

// Particles: camera-facing round discs, a little darker at the rim; fed like the shadows.
inline constexpr const char* kParticleVertex = R"(uniform TexelRecords uParticles;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
const vec2 kCorners[6] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(-1, 1), vec2(1, -1), vec2(1, 1));
void main() {
  int particle = gl_VertexID / 6;
  vec2 corner = kCorners[gl_VertexID % 6];
  vec4 positionSize = FetchRecord(uParticles, particle * 2);
  vCorner = corner;
  vColor = FetchRecord(uParticles, particle * 2 + 1);
  vec3 world = positionSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (positionSize.w * 0.5);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float alpha = vColor.a * (1.0 - smoothstep(0.75, 1.0, d));
  if (alpha < 0.01) discard;
  fragColor = vec4(vColor.rgb * mix(1.0, 0.82, d * d), alpha);
}
)";

}  // namespace engine::shaders
