// The built-in GLSL ES 1.00 shaders. Vertex colours arrive as unsigned
// bytes, not normalised. The view-setup matrices (the model-view-projection
// of a surface, its model matrix) are stored column by column and multiply
// positions as column vectors; the shadow-map matrices are stored row by row
// and uploaded as they are, so the sources multiply a position by them as a
// row vector.
#include "renderer/backend/glsl/GLSLShaderSources.h"

// The light interaction, with SHADOW_MAPPING the shadow-mapped one: light
// and view vectors in tangent space, the light's projection and falloff
// coordinates and the maps' texture coordinates.
const char *const interactionVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec3 attr_Tangent;
attribute vec3 attr_Bitangent;
attribute vec3 attr_Normal;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform highp vec4 u_lightOrigin;
uniform highp vec4 u_viewOrigin;
uniform highp vec4 u_lightProjectionS;
uniform highp vec4 u_lightProjectionT;
uniform highp vec4 u_lightProjectionQ;
uniform highp vec4 u_lightFalloff;
uniform vec4 u_bumpMatrixS;
uniform vec4 u_bumpMatrixT;
uniform vec4 u_diffuseMatrixS;
uniform vec4 u_diffuseMatrixT;
uniform vec4 u_specularMatrixS;
uniform vec4 u_specularMatrixT;
uniform vec4 u_colorModulate;
uniform vec4 u_colorAdd;
varying vec2 var_TexNormal;
varying vec2 var_TexDiffuse;
varying vec2 var_TexSpecular;
varying highp vec4 var_TexLight;
varying highp vec3 var_L;
varying highp vec3 var_V;
#ifdef BLINN_PHONG
varying highp vec3 var_H;
#endif
varying vec4 var_Color;
#ifdef SHADOW_MAPPING
uniform highp mat4 u_modelMatrix;
uniform highp vec4 u_globalLightOrigin;
uniform highp mat4 u_shadowMVPMatrix;
#ifdef _MORW_POINT_LIGHT
varying highp vec3 var_ShadowVector;
#else
varying highp vec4 var_ShadowCoord;
#endif
#endif

void main() {
	var_TexNormal = vec2(dot(u_bumpMatrixS, attr_TexCoord), dot(u_bumpMatrixT, attr_TexCoord));
	var_TexDiffuse = vec2(dot(u_diffuseMatrixS, attr_TexCoord), dot(u_diffuseMatrixT, attr_TexCoord));
	var_TexSpecular = vec2(dot(u_specularMatrixS, attr_TexCoord), dot(u_specularMatrixT, attr_TexCoord));
	var_TexLight = vec4(dot(u_lightProjectionS, attr_Vertex), dot(u_lightProjectionT, attr_Vertex),
		dot(u_lightFalloff, attr_Vertex), dot(u_lightProjectionQ, attr_Vertex));
	mat3 toTangent = mat3(attr_Tangent, attr_Bitangent, attr_Normal);
	highp vec3 L = u_lightOrigin.xyz - attr_Vertex.xyz;
	highp vec3 V = u_viewOrigin.xyz - attr_Vertex.xyz;
	var_L = L * toTangent;
	var_V = V * toTangent;
#ifdef BLINN_PHONG
	var_H = (normalize(L) + normalize(V)) * toTangent;
#endif
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
#ifdef SHADOW_MAPPING
#ifdef _MORW_POINT_LIGHT
	var_ShadowVector = (u_modelMatrix * attr_Vertex).xyz - u_globalLightOrigin.xyz / u_globalLightOrigin.w;
#else
	var_ShadowCoord = attr_Vertex * u_shadowMVPMatrix;
#endif
#endif
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// A normal map holds x either in alpha with red 0, or in red with alpha 1.
const char *const interactionFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform sampler2D u_fragmentMap1;
uniform sampler2D u_fragmentMap2;
uniform sampler2D u_fragmentMap3;
uniform sampler2D u_fragmentMap4;
uniform sampler2D u_fragmentMap5;
uniform vec4 u_diffuseColor;
uniform vec4 u_specularColor;
uniform float u_specularExponent;
uniform vec4 u_gammaBrightness;
varying vec2 var_TexNormal;
varying vec2 var_TexDiffuse;
varying vec2 var_TexSpecular;
varying highp vec4 var_TexLight;
varying highp vec3 var_L;
varying highp vec3 var_V;
#ifdef BLINN_PHONG
varying highp vec3 var_H;
#endif
varying vec4 var_Color;
#ifdef SHADOW_MAPPING
uniform highp float u_near;
uniform highp float u_far;
uniform lowp float u_bias;
uniform lowp float u_alpha;
uniform lowp float u_sampleSize;
#ifdef _MORW_POINT_LIGHT
uniform samplerCube u_fragmentCubeMap6;
varying highp vec3 var_ShadowVector;

highp float DepthOfVector(highp vec3 v) {
	highp float a = max(max(abs(v.x), abs(v.y)), abs(v.z));
	highp float z = (u_far + u_near) / (u_far - u_near) - 2.0 * u_far * u_near / (u_far - u_near) / a;
	return clamp((z + 1.0) * 0.5, 0.0, 1.0);
}

// Lit where the fragment lies no farther than the depth stored on its ray.
float Shadow() {
	highp float current = DepthOfVector(var_ShadowVector) - u_bias;
	float sum = 0.0;
	for (int x = -1; x <= 1; x++) {
		for (int y = -1; y <= 1; y++) {
			for (int z = -1; z <= 1; z++) {
				// The ray itself, and the offsets with two or three components.
				int zeros = (x == 0 ? 1 : 0) + (y == 0 ? 1 : 0) + (z == 0 ? 1 : 0);
				if (zeros == 2) {
					continue;
				}
				highp vec3 offset = vec3(float(x), float(y), float(z)) * u_sampleSize;
				highp float closest = textureCube(u_fragmentCubeMap6, var_ShadowVector + offset).r;
				sum += current - closest > 0.0 ? 1.0 - u_alpha : 1.0;
			}
		}
	}
	return sum / 21.0;
}
#else
uniform sampler2D u_fragmentMap6;
varying highp vec4 var_ShadowCoord;

float Shadow() {
	highp vec3 position = (var_ShadowCoord.xyz / var_ShadowCoord.w + 1.0) * 0.5;
	vec2 offsets[9];
	offsets[0] = vec2(0.0, 0.0);
	offsets[1] = vec2(1.0, 1.0);
	offsets[2] = vec2(1.0, -1.0);
	offsets[3] = vec2(-1.0, -1.0);
	offsets[4] = vec2(-1.0, 1.0);
	offsets[5] = vec2(1.0, 0.0);
	offsets[6] = vec2(-1.0, 0.0);
	offsets[7] = vec2(0.0, -1.0);
	offsets[8] = vec2(0.0, 1.0);
	float sum = 0.0;
	for (int i = 0; i < 9; i++) {
		highp float stored = texture2D(u_fragmentMap6, position.st + offsets[i] * u_sampleSize).r;
		sum += (position.z - u_bias) - stored >= 0.0 ? 1.0 - u_alpha : 1.0;
	}
	return sum / 9.0;
}
#endif
#endif

void main() {
	vec4 bump = texture2D(u_fragmentMap0, var_TexNormal);
	vec3 N = vec3(bump.r > 0.0 ? bump.r + bump.a - 1.0 : bump.a, bump.g, bump.b) * 2.0 - 1.0;
#ifndef BLINN_PHONG
	N = normalize(N);
#endif
	vec3 L = normalize(var_L);
	float NdotL = clamp(dot(N, L), 0.0, 1.0);
#ifdef HALF_LAMBERT
	NdotL = NdotL * 0.5 + 0.5;
	NdotL = NdotL * NdotL;
#endif
	vec3 lightProjection = texture2DProj(u_fragmentMap2, var_TexLight.xyw).rgb;
	vec3 lightFalloff = texture2D(u_fragmentMap1, vec2(var_TexLight.z, 0.5)).rgb;
	vec3 diffuse = texture2D(u_fragmentMap3, var_TexDiffuse).rgb * u_diffuseColor.rgb;
	vec3 specular = 2.0 * texture2D(u_fragmentMap4, var_TexSpecular).rgb * u_specularColor.rgb;
#ifdef BLINN_PHONG
	float factor = pow(clamp(dot(N, normalize(var_H)), 0.0, 1.0), u_specularExponent);
#else
	vec3 R = -reflect(L, N);
	float factor = pow(clamp(dot(R, normalize(var_V)), 0.0, 1.0), u_specularExponent);
#endif
	vec3 color = (diffuse + factor * specular) * NdotL * lightProjection * lightFalloff;
#ifdef SHADOW_MAPPING
	color *= Shadow();
#endif
	// Gamma as the ARB2 programs apply it: over each light's contribution.
	vec4 lit = vec4(color, 1.0) * var_Color;
	gl_FragColor = vec4(pow(clamp(lit.rgb * u_gammaBrightness.rgb, 0.0, 1.0), vec3(u_gammaBrightness.w)), lit.a);
}
)";

// A vertex with w 0 goes to infinity away from the light.
const char *const shadowVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform highp vec4 u_lightOrigin;

void main() {
	gl_Position = u_modelViewProjectionMatrix * (attr_Vertex.w * u_lightOrigin + attr_Vertex - u_lightOrigin);
}
)";

// The vertex stage passes no varyings, so each fragment gets the same u_glColor, alpha included.
// The lowp default covers -2 to 2, which is enough for colours between 0 and 1.
const char *const shadowFragmentSource = R"(precision lowp float;
uniform vec4 u_glColor;

void main() {
	gl_FragColor = u_glColor;
}
)";


// Dividing by 255 brings the byte colours to 0 to 1 before modulate and add are applied. For a
// byte of 51, which becomes 0.2, modulate 1 and add 0 keep 0.2, modulate -1 and add 1 give the
// inverse 0.8, and modulate 0 with add 1 ignores the vertex colour. Only x and y of the
// transformed texture coordinate are kept, so no projective divide takes place here.
const char *const defaultVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform vec4 u_colorModulate;
uniform vec4 u_colorAdd;
varying vec4 var_Color;
varying vec2 var_TexCoord;

void main() {
	var_TexCoord = (u_textureMatrix * attr_TexCoord).xy;
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

const char *const defaultFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform vec4 u_glColor;
varying vec2 var_TexCoord;
varying vec4 var_Color;

void main() {
	gl_FragColor = texture2D(u_fragmentMap0, var_TexCoord) * u_glColor * var_Color;
}
)";

// The texture coordinate is carried along just for the alpha test in the fragment stage. The
// position uses the same expression as interactionVertexSource; changing it in one of them alone
// could give the same surface different depths in the two passes.
const char *const zfillVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
varying vec2 var_TexCoord;

void main() {
	var_TexCoord = (u_textureMatrix * attr_TexCoord).xy;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// The comparison is strict, so an alpha equal to the threshold stays: with u_alphaTest 0.5, a
// texel of 0.5 is drawn and one of 0.49 is dropped. A threshold of 0 drops nothing, as texture
// alpha is not negative. A discarded fragment writes neither colour nor depth, which is what
// leaves holes in the depth buffer. The texture supplies alpha alone; the colour written is
// u_glColor.
const char *const zfillFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform float u_alphaTest;
uniform vec4 u_glColor;
varying vec2 var_TexCoord;

void main() {
	if (u_alphaTest > texture2D(u_fragmentMap0, var_TexCoord).a) {
		discard;
	}
	gl_FragColor = u_glColor;
}
)";

// Besides the zfill work, this turns the clip plane into a texture coordinate: s is the plane's
// dot product with the vertex and t stays at 0.5, the middle of the texture's height. For the
// plane (0, 0, 1, -4) and the vertex (0, 0, 10, 1), s is 10 - 4 = 6. The plane and the vertex have
// to be in the same space, because no matrix is applied to either.
const char *const zfillClipVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform vec4 u_clipPlane;
varying vec2 var_TexCoord;
varying vec2 var_TexClip;

void main() {
	var_TexCoord = (u_textureMatrix * attr_TexCoord).xy;
	var_TexClip = vec2(dot(u_clipPlane, attr_Vertex), 0.5);
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// The two alphas are multiplied before the test, so either texture can remove a fragment: at a
// threshold of 0.5, alphas of 0.9 and 0 give 0 and the fragment goes. At a threshold of 0 the
// strict comparison keeps even that one, so clipping takes effect only with u_alphaTest above 0.
// The clip texture belongs on unit 1, the unit R_GLSL_GetUniformLocations assigns to
// u_fragmentMap1.
const char *const zfillClipFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform sampler2D u_fragmentMap1;
uniform float u_alphaTest;
uniform vec4 u_glColor;
varying vec2 var_TexCoord;
varying vec2 var_TexClip;

void main() {
	if (u_alphaTest > texture2D(u_fragmentMap0, var_TexCoord).a * texture2D(u_fragmentMap1, var_TexClip).a) {
		discard;
	}
	gl_FragColor = u_glColor;
}
)";

// Differs from the default vertex shader in keeping three components, because a cube map is looked
// up by direction. The coordinate is multiplied with its own w, so a translation in the texture
// matrix shifts the direction when w is 1. The reflection and diffuse variants pass w 0 instead
// and drop the translation.
const char *const cubemapVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform vec4 u_colorModulate;
uniform vec4 u_colorAdd;
varying vec4 var_Color;
varying vec3 var_TexCoord;

void main() {
	var_TexCoord = (u_textureMatrix * attr_TexCoord).xyz;
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// Shared by the cubemap, reflectionCubemap and diffuseCubemap rows, so a change to its varyings
// has to be made in all three vertex shaders. The direction needs no normalising: the largest
// component picks the face and the others are divided by it, so (2, 0.5, -1) reads the same texel
// as (1, 0.25, -0.5), on the positive x face.
const char *const cubemapFragmentSource = R"(precision mediump float;
uniform samplerCube u_fragmentCubeMap0;
uniform vec4 u_glColor;
varying vec3 var_TexCoord;
varying vec4 var_Color;

void main() {
	gl_FragColor = textureCube(u_fragmentCubeMap0, var_TexCoord) * u_glColor * var_Color;
}
)";

// The texture coordinates carry the normal.
const char *const reflectionCubemapVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform vec4 u_colorModulate;
uniform vec4 u_colorAdd;
varying vec4 var_Color;
uniform mat4 u_modelViewMatrix;
varying vec3 var_TexCoord;

void main() {
	vec3 toVertex = normalize((u_modelViewMatrix * attr_Vertex).xyz);
	vec3 normal = normalize((u_modelViewMatrix * vec4(attr_TexCoord.xyz, 0.0)).xyz);
	var_TexCoord = (u_textureMatrix * vec4(reflect(toVertex, normal), 0.0)).xyz;
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// The texture coordinate itself is the lookup direction. With w set to 0 the texture matrix can
// rotate or scale it but not move it: (0, 0, 1) under a matrix that translates by (5, 0, 0) stays
// (0, 0, 1). Unlike the reflection variant it uses no model-view matrix, so the direction does not
// change as the viewer moves.
const char *const diffuseCubemapVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform float u_colorModulate;
uniform float u_colorAdd;
varying vec3 var_TexCoord;
varying vec4 var_Color;

void main() {
	var_TexCoord = (u_textureMatrix * vec4(attr_TexCoord.xyz, 0.0)).xyz;
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// The rows of the fog matrix give the fog and fog-enter coordinates.
const char *const fogVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform highp mat4 u_fogMatrix;
varying vec2 var_TexFog;
varying vec2 var_TexFogEnter;

void main() {
	highp mat4 rows = u_fogMatrix;
	var_TexFog = vec2(dot(vec4(rows[0][0], rows[1][0], rows[2][0], rows[3][0]), attr_Vertex),
		dot(vec4(rows[0][1], rows[1][1], rows[2][1], rows[3][1]), attr_Vertex));
	var_TexFogEnter = vec2(dot(vec4(rows[0][2], rows[1][2], rows[2][2], rows[3][2]), attr_Vertex),
		dot(vec4(rows[0][3], rows[1][3], rows[2][3], rows[3][3]), attr_Vertex));
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// Used by the fog and the blendLight rows alike, which is why both vertex shaders write var_TexFog
// and var_TexFogEnter. The alpha of u_fogColor is replaced by 1, so the result's alpha comes from
// the two textures alone: 0.5 and 0.8 give 0.4 whatever the colour's alpha. The colour tints only
// red, green and blue.
const char *const fogFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform sampler2D u_fragmentMap1;
uniform vec4 u_fogColor;
varying vec2 var_TexFog;
varying vec2 var_TexFogEnter;

void main() {
	gl_FragColor = texture2D(u_fragmentMap0, var_TexFog) * texture2D(u_fragmentMap1, var_TexFogEnter) *
		vec4(u_fogColor.rgb, 1.0);
}
)";

// GLSL indexes a matrix by column first, so each vec4 gathers one row: s, t, q and falloff are
// rows 0 to 3 of u_fogMatrix. The divide by q happens here because the shared fragment shader
// samples with plain texture2D; s 6, t 2 and q 4 give (1.5, 0.5). The falloff runs along s of the
// second texture, with t held at 0.5. The varyings bear the fog shader's names so that the two
// stages link.
const char *const blendLightVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform highp mat4 u_fogMatrix;
varying vec2 var_TexFog;
varying vec2 var_TexFogEnter;

void main() {
	highp mat4 rows = u_fogMatrix;
	highp vec4 s = vec4(rows[0][0], rows[1][0], rows[2][0], rows[3][0]);
	highp vec4 t = vec4(rows[0][1], rows[1][1], rows[2][1], rows[3][1]);
	highp vec4 q = vec4(rows[0][2], rows[1][2], rows[2][2], rows[3][2]);
	highp vec4 falloff = vec4(rows[0][3], rows[1][3], rows[2][3], rows[3][3]);
	var_TexFog = vec2(dot(s, attr_Vertex), dot(t, attr_Vertex)) / dot(q, attr_Vertex);
	var_TexFogEnter = vec2(dot(falloff, attr_Vertex), 0.5);
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// Texture coordinates come from planes: s, t and q are dot products of the vertex with the three
// texgen vectors. q is passed on as it was before the texture matrix, and the divide is left to
// the fragment stage. As q is also the w the matrix multiplies, translations survive that divide:
// with s 6 and q 4, a shift of 0.25 gives 6 + 0.25 * 4 = 7, and 7 / 4 is 1.75, exactly 0.25 more
// than 6 / 4.
const char *const texgenVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
attribute vec4 attr_TexCoord;
attribute vec4 attr_Color;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform mat4 u_textureMatrix;
uniform vec4 u_colorModulate;
uniform vec4 u_colorAdd;
varying vec4 var_Color;
uniform vec4 u_texgenS;
uniform vec4 u_texgenT;
uniform vec4 u_texgenQ;
varying vec4 var_TexCoord;

void main() {
	vec4 t = vec4(dot(u_texgenS, attr_Vertex), dot(u_texgenT, attr_Vertex), 0.0, dot(u_texgenQ, attr_Vertex));
	vec4 moved = u_textureMatrix * t;
	var_TexCoord = vec4(moved.x, moved.y, 0.0, t.w);
	var_Color = (attr_Color / 255.0) * u_colorModulate + u_colorAdd;
	gl_Position = u_modelViewProjectionMatrix * attr_Vertex;
}
)";

// texture2DProj divides the first two components of a vec3 by its third, so the swizzle xyw is
// what puts q in the divisor's place; xyz would divide by the constant 0. Dividing for each
// fragment keeps the projection correct across large triangles. A coordinate of (6, 2, 0, 4) reads
// the texture at (1.5, 0.5).
const char *const texgenFragmentSource = R"(precision mediump float;
uniform sampler2D u_fragmentMap0;
uniform vec4 u_glColor;
varying vec4 var_TexCoord;
varying vec4 var_Color;

void main() {
	gl_FragColor = texture2DProj(u_fragmentMap0, var_TexCoord.xyw) * u_glColor * var_Color;
}
)";

// One side of a shadow map: the depth of a shadow vertex, w 1 where it is
// and w 0 pushed away from the light. A point light's value is the depth of
// the cube face that holds the vector from the light.
const char *const depthVertexSource = R"(precision mediump float;
attribute highp vec4 attr_Vertex;
uniform highp mat4 u_modelViewProjectionMatrix;
uniform highp mat4 u_modelMatrix;
uniform highp vec4 u_lightOrigin;
uniform highp vec4 u_globalLightOrigin;
#ifdef _MORW_POINT_LIGHT
varying highp vec4 var_Vector;
#else
varying highp vec4 var_Position;
#endif

void main() {
	highp vec4 pos = attr_Vertex.w * u_lightOrigin + attr_Vertex - u_lightOrigin;
#ifdef _MORW_POINT_LIGHT
	highp vec4 world = u_modelMatrix * pos;
	var_Vector = vec4(world.xyz - u_globalLightOrigin.xyz * world.w / u_globalLightOrigin.w, world.w);
#else
	var_Position = pos * u_modelViewProjectionMatrix;
#endif
	gl_Position = pos * u_modelViewProjectionMatrix;
}
)";

// The depth goes into red, the channel both Shadow() functions read. The point-light formula must
// stay equal to DepthOfVector in interactionFragmentSource, or the comparison there fails. With
// near 1 and far 9, a distance of 1 gives 0, 3 gives 0.75 and 9 gives 1. A vertex pushed to
// infinity has w 0, which removes the second term: z is 1.25 and the clamp makes it 1, the
// farthest depth. The other branch maps z / w from -1..1 to 0..1, as the 2-D Shadow() does.
const char *const depthFragmentSource = R"(precision mediump float;
uniform highp float u_near;
uniform highp float u_far;
#ifdef _MORW_POINT_LIGHT
varying highp vec4 var_Vector;
#else
varying highp vec4 var_Position;
#endif

void main() {
#ifdef _MORW_POINT_LIGHT
	highp float a = max(max(abs(var_Vector.x), abs(var_Vector.y)), abs(var_Vector.z));
	highp float z = (u_far + u_near) / (u_far - u_near) - 2.0 * u_far * u_near / (u_far - u_near) * var_Vector.w / a;
	highp float value = clamp((z + 1.0) * 0.5, 0.0, 1.0);
#else
	highp float value = (var_Position.z / var_Position.w + 1.0) * 0.5;
#endif
	gl_FragColor = vec4(value, 0.0, 0.0, 1.0);
}
)";
