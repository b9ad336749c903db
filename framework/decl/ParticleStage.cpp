// One particle of a stage: its origin, colour, texture coordinates and
// quads at a time in its life.
#include <cstring>

#include "framework/Common.h"
#include "framework/decl/DeclParticle.h"
#include "framework/decl/DeclTable.h"
#include "lib/math/Math.h"
#include "renderer/RenderWorld.h"

namespace {

// The generator's draws on the evaluation's random state.
float RandomFloat(uint32_t &random) {
	// Unsigned arithmetic wraps modulo 2^32, and the low 15 bits give 0 up to 32767/32768, so 1 is
	// never reached.
	random = random * 69069u + 1u;
	return static_cast<float>(random & 0x7fff) / 32768.0f;
}

// One draw in the range from -1 up to, but not including, 1.
float CRandomFloat(uint32_t &random) {
	return 2.0f * (RandomFloat(random) - 0.5f);
}

// A direction of the view expressed in the entity's space.
axVec3 ToEntitySpace(const renderEntity_t *entity, const axVec3 &v) {
	return axVec3(v * entity->axis[0], v * entity->axis[1], v * entity->axis[2]);
}

// Truncates rather than rounds, so 0.5 gives 127, and holds values outside 0 to 1 at the ends.
unsigned char ColorByte(float v) {
	const int i = static_cast<int>(v * 255.0f);
	return static_cast<unsigned char>(i < 0 ? 0 : i > 255 ? 255 : i);
}

} // namespace

float axParticleParm::ValueAt(float frac) const {
	if (table) {
		return table->Lookup(frac);
	}
	return from + frac * (to - from);
}

// The area under the line between from and to, from 0 up to frac: 10 to 20 at 0.5 gives 0.5 * (10
// + 2.5) = 6.25. Callers multiply by the stage's time to get a distance or an angle. A table gives
// 0, so a speed or rotation held in one adds no movement.
float axParticleParm::Integrate(float frac) const {
	if (table) {
		axLib::common->Printf("axParticleParm::Integrate: can't integrate tables\n");
		return 0.0f;
	}
	return frac * (from + 0.5f * frac * (to - from));
}

// The trail of an aimed particle in quads after the first: the count the
// text gives, truncated, held between -1 (no quad at all) and what a
// particle may draw, so that no count from a file sizes a huge buffer.
int axParticleStage::TrailQuads() const {
	const int trails = axMath::TruncateToInt(orientationParms[0]);
	return trails < -1 ? -1 : trails > MAX_TRAIL_QUADS - 1 ? MAX_TRAIL_QUADS - 1 : trails;
}

int axParticleStage::QuadsPerParticle() const {
	int count = 1;
	if (orientation == POR_AIMED) {
		count = TrailQuads() + 1;
	}
	// Animated particles are drawn twice, once for each of two neighbouring frames, so three
	// trails with animation make (3 + 1) * 2 = 8 quads.
	if (animationFrames >= 2) {
		count *= 2;
	}
	return count;
}

// Computes the position from g->random, g->age and g->frac alone, besides the stage and entity, so
// the same random state and time give the same point. BuildQuads depends on this to find where a
// particle was earlier. The number and order of the draws are therefore part of the result:
// adding, dropping or swapping one moves the particles.
void axParticleStage::ParticleOrigin(particleEval_t *g, axVec3 &out) const {
	const float *p = customPathParms;
	if (customPathType == PPATH_STANDARD) {
		const float *u = distributionParms;
		switch (distributionType) {
		case PDIST_RECT:
			// Without random distribution nothing is drawn and the particle starts at the corner
			// given by the three sizes.
			out.x = u[0] * (randomDistribution ? CRandomFloat(g->random) : 1.0f);
			out.y = u[1] * (randomDistribution ? CRandomFloat(g->random) : 1.0f);
			out.z = u[2] * (randomDistribution ? CRandomFloat(g->random) : 1.0f);
			break;
		case PDIST_CYLINDER: {
			const float angle1 = randomDistribution ? axMath::TWO_PI * CRandomFloat(g->random) : 0.0f;
			float x = axMath::Sin16(angle1);
			float y = axMath::Cos16(angle1);
			const float z = randomDistribution ? CRandomFloat(g->random) : 1.0f;
			const float hollow = u[3];
			if (hollow > 0.0f) {
				const float radiusSqr = x * x + y * y;
				if (radiusSqr < hollow * hollow) {
					const float d = axMath::Sqrt(radiusSqr);
					const float q = d / hollow;
					const float scale = ((1.0f - hollow) * q + hollow) / q;
					x *= scale;
					y *= scale;
				}
			}
			out.Set(x * u[0], y * u[1], z * u[2]);
			break;
		}
		case PDIST_SPHERE: {
			float x, y, z, radiusSqr;
			if (randomDistribution) {
				// Points of the cube outside the unit ball are drawn again, which spreads the rest
				// evenly through the ball. The number of draws thus varies with the random state.
				do {
					x = CRandomFloat(g->random);
					y = CRandomFloat(g->random);
					z = CRandomFloat(g->random);
					radiusSqr = x * x + y * y + z * z;
				} while (radiusSqr > 1.0f);
			} else {
				x = y = z = 1.0f;
				radiusSqr = 3.0f;
			}
			const float hollow = u[3];
			if (hollow > 0.0f && radiusSqr < hollow * hollow) {
				const float d = axMath::Sqrt(radiusSqr);
				const float q = d / hollow;
				const float scale = ((1.0f - hollow) * q + hollow) / q;
				x *= scale;
				y *= scale;
				z *= scale;
			}
			out.Set(x * u[0], y * u[1], z * u[2]);
			break;
		}
		default:
			break;
		}
		out += offset;

		axVec3 dir;
		if (directionType == PDIR_CONE) {
			// The factor turns degrees into radians. The first angle tilts away from the z axis by
			// up to directionParms[0] degrees, the second turns around it; 0 degrees sends every
			// particle straight along z.
			const float angle1 = 0.017453292f * directionParms[0] * CRandomFloat(g->random);
			const float angle2 = axMath::PI * CRandomFloat(g->random);
			const float s1 = axMath::Sin16(angle1);
			dir.Set(s1 * axMath::Cos16(angle2), s1 * axMath::Sin16(angle2), axMath::Cos16(angle1));
		} else {
			// Outward from the stage's origin through the start point, offset included. The z bias
			// is added after normalizing, so the direction may be longer or shorter than 1 and
			// changes the distance travelled.
			dir = out;
			dir.Normalize();
			dir.z += directionParms[0];
		}
		// A constant speed of 50 with a time of 2 has moved 2 * 25 = 50 units at half life.
		out += dir * (time * speed.Integrate(g->frac));
	} else if (customPathType == PPATH_HELIX) {
		const float r1 = RandomFloat(g->random);
		const float r2 = RandomFloat(g->random);
		const float r3 = RandomFloat(g->random);
		// r1 picks a turning rate between -p[3] and p[3], so particles turn both ways, and r3
		// picks the starting angle.
		const float angle = axMath::TWO_PI * r3 + g->age * p[3] * (2.0f * (r1 - 0.5f));
		const float x = p[0] * axMath::Cos16(angle);
		const float y = p[1] * axMath::Sin16(angle);
		const float r4 = RandomFloat(g->random);
		const float z = p[2] * r4 + g->age * p[4] * (2.0f * (r2 - 0.5f));
		out = axVec3(x, y, z) + offset;
	} else if (customPathType == PPATH_FLIES) {
		const float r1 = RandomFloat(g->random);
		// The two parts meet at 0.4, and from there the value rises towards 1. It scales the
		// turning rates below, not the distance from the centre.
		const float radius = r1 < 0.7f ? 0.4f : 2.0f * r1 - 1.0f;
		// The result is dropped, but the draw still advances the state; without it r3 and r4 would
		// take other values.
		RandomFloat(g->random);
		const float r3 = RandomFloat(g->random);
		const float r4 = RandomFloat(g->random);
		const float angle1 = axMath::TWO_PI * r3 + g->age * p[0] * radius;
		const float angle2 = axMath::TWO_PI * r4 + g->age * p[1] * radius;
		const float c2 = axMath::Cos16(angle2);
		out = axVec3(c2 * axMath::Cos16(angle1), c2 * axMath::Sin16(angle1), -axMath::Sin16(angle2)) * p[2] + offset;
	} else if (customPathType == PPATH_ORBIT) {
		const float r1 = RandomFloat(g->random);
		const float angle = axMath::TWO_PI * r1 + p[1] * g->age;
		const float x = p[0] * axMath::Cos16(angle);
		const float y = p[0] * axMath::Sin16(angle);
		const float s = p[0] * p[0];
		const float l = axMath::Sqrt(x * x + y * y);
		const float z = s * 0.5f > l ? axMath::Sqrt(s - l) : (s * 0.5f) / axMath::Sqrt(l);
		out = axVec3(x, y, z) + offset;
	} else if (customPathType == PPATH_DRIP) {
		out = axVec3(0.0f, 0.0f, -g->age * p[0]) + offset;
	} else {
		axLib::common->Error("axParticleStage::ParticleOrigin: bad customPathType");
	}

	// From the stage's own axes into the entity's space. Gravity comes after this, so tilting
	// those axes does not tilt the fall.
	out = out.x * g->axis[0] + out.y * g->axis[1] + out.z * g->axis[2] + g->origin;

	const float fall = gravity * g->age * g->age;
	if (worldGravity) {
		const axMat3 &axis = g->entity->axis;
		// The z parts of the three entity axes form the world's up direction as seen in the
		// entity's space, so the particle falls down in the world however the entity is turned.
		out -= axVec3(axis[0].z, axis[1].z, axis[2].z) * fall;
	} else {
		out.z -= fall;
	}
}

// Gives all four corners one colour, blended between the particle's own at fade 1 and fadeColor at
// fade 0. It makes no random draws, so it can run before ParticleOrigin without changing the path.
void axParticleStage::ShadeVertices(particleEval_t *g, axDrawVert *verts) const {
	// With fadeIn at 0 the test fails for any frac from 0 up, which avoids a division by zero.
	float fade = g->frac < fadeIn ? g->frac / fadeIn : 1.0f;
	if (1.0f - g->frac < fadeOut) {
		fade *= (1.0f - g->frac) / fadeOut;
	}
	if (fadeIndex != 0.0f) {
		// Later particles fade more: with a count of 10 and fadeIndex 0.5, index 8 gives f = 0.2
		// and a factor of 0.4, while indices up to 5 keep their full colour.
		const float f = static_cast<float>(count - g->index) / static_cast<float>(count);
		if (f < fadeIndex) {
			fade *= f / fadeIndex;
		}
	}
	for (int k = 0; k < 4; k++) {
		const float base = entityColor ? g->entity->shaderParms[k] : color[k];
		const unsigned char byte = ColorByte(fade * base + (1.0f - fade) * fadeColor[k]);
		for (int v = 0; v < 4; v++) {
			verts[v].color[k] = byte;
		}
	}
}

void axParticleStage::MapTexCoords(particleEval_t *g, axDrawVert *verts) const {
	float s0 = 0.0f;
	float s1 = 1.0f;
	if (animationFrames >= 2) {
		// Without a rate the frames spread over the whole life: 4 frames at frac 0.625 give 2.5,
		// so frame 2 covers s from 0.5 to 0.75 and frameFrac is 0.5, which BuildParticle uses to
		// blend in the next frame.
		const float frame =
			animationRate != 0.0f ? animationRate * g->age : static_cast<float>(animationFrames) * g->frac;
		const int n = static_cast<int>(frame);
		g->frameFrac = frame - static_cast<float>(n);
		const float width = 1.0f / static_cast<float>(animationFrames);
		s0 = width * static_cast<float>(n);
		s1 = s0 + width;
	}
	verts[0].st.Set(s0, 0.0f);
	verts[1].st.Set(s1, 0.0f);
	verts[2].st.Set(s0, 1.0f);
	verts[3].st.Set(s1, 1.0f);
}

// Places the corners and returns the number of vertices. Colours and texture coordinates must
// already be in the first four, because the aimed case copies them to its further quads. The other
// case continues the random sequence where ParticleOrigin left it.
int axParticleStage::BuildQuads(particleEval_t *g, const axVec3 &origin, axDrawVert *verts) const {
	if (orientation == POR_AIMED) {
		const int trails = TrailQuads();
		const float trailTime = orientationParms[1] != 0.0f ? orientationParms[1] : 0.5f;
		// Each quad covers this share of the trail's time and of the texture's height. With trails
		// at -1 the loop does not run and the value goes unused.
		const float height = 1.0f / static_cast<float>(trails + 1);
		const float width = size.ValueAt(g->frac);
		const axVec3 forward = ToEntitySpace(g->entity, g->view->viewAxis[0]);

		const float savedAge = g->age;
		const uint32_t savedRandom = g->random;
		const float savedFrac = g->frac;
		float t = 0.0f;
		axVec3 current = origin;
		axVec3 previousLeft(0.0f, 0.0f, 0.0f);
		for (int i = 1; i <= trails + 1; i++) {
			// Starting from the seed again makes each earlier point draw the same numbers, so all
			// of them lie on the path of one particle.
			g->random = g->seed;
			g->age = savedAge - trailTime * static_cast<float>(i) * height;
			// Some paths move by age and others by life fraction, so both must go back together.
			g->frac = g->age / time;
			axVec3 old;
			ParticleOrigin(g, old);
			const axVec3 delta = current - old;
			// Taking out the part along the view direction leaves the movement as seen on screen;
			// the cross product then gives a side direction that turns the strip towards the
			// viewer.
			axVec3 perp = delta - (delta * forward) * forward;
			perp.Normalize();
			const axVec3 left = width * perp.Cross(forward);
			// The first quad has no predecessor and uses its own side vector. Later ones start
			// with the previous quad's end corners, so the strip has no gaps.
			if (i == 1) {
				previousLeft = left;
			}
			axDrawVert *quad = verts + 4 * (i - 1);
			// Brings over the colour and the s coordinates; positions and t are overwritten below.
			if (i > 1) {
				for (int v = 0; v < 4; v++) {
					quad[v] = verts[v];
				}
			}
			quad[0].xyz = current - previousLeft;
			quad[1].xyz = current + previousLeft;
			quad[2].xyz = old - left;
			quad[3].xyz = old + left;
			quad[0].st.y = t;
			quad[1].st.y = t;
			quad[2].st.y = t + height;
			quad[3].st.y = t + height;
			t += height;
			current = old;
			previousLeft = left;
		}
		g->age = savedAge;
		g->random = savedRandom;
		g->frac = savedFrac;
		return 4 * (trails + 1);
	}

	float angleDegrees = angle;
	// An angle of 0 asks for a random one: 0.010986328 is 360 / 32768, giving 0 up to just under
	// 360 degrees.
	if (angleDegrees == 0.0f) {
		g->random = g->random * 69069u + 1u;
		angleDegrees = static_cast<float>(g->random & 0x7fff) * 0.010986328f;
	}
	const float rot = time * rotation.Integrate(g->frac);
	// Odd and even particles turn in opposite directions.
	angleDegrees = (g->index & 1) ? angleDegrees + rot : angleDegrees - rot;
	const float radians = angleDegrees * 0.017453292f;
	float s, c;
	axMath::SinCos16(radians, s, c);

	const float width = size.ValueAt(g->frac);
	const float height = width * aspect.ValueAt(g->frac);

	axVec3 leftDir, upDir;
	switch (orientation) {
	case POR_X:
		leftDir.Set(0.0f, 1.0f, 0.0f);
		upDir.Set(0.0f, 0.0f, 1.0f);
		break;
	case POR_Y:
		leftDir.Set(1.0f, 0.0f, 0.0f);
		upDir.Set(0.0f, 0.0f, 1.0f);
		break;
	case POR_Z:
		leftDir.Set(0.0f, 1.0f, 0.0f);
		upDir.Set(1.0f, 0.0f, 0.0f);
		break;
	default:
		leftDir = ToEntitySpace(g->entity, g->view->viewAxis[1]);
		upDir = ToEntitySpace(g->entity, g->view->viewAxis[2]);
		break;
	}
	// Turns both directions within the quad's plane, keeping them at right angles: at 90 degrees
	// left becomes upDir and up becomes -leftDir.
	const axVec3 left = width * (c * leftDir + s * upDir);
	const axVec3 up = height * (c * upDir - s * leftDir);
	verts[0].xyz = origin - left + up;
	verts[1].xyz = origin + left + up;
	verts[2].xyz = origin - left - up;
	verts[3].xyz = origin + left - up;
	return 4;
}

// Returns the number of vertices written, or 0 for a particle that has faded to nothing. Colour
// comes first so that such a particle costs no path or quad work. The origin must precede the
// quads, which use it and the random state it leaves behind.
int axParticleStage::BuildParticle(particleEval_t *g, axDrawVert *verts) const {
	std::memset(static_cast<void *>(verts), 0, 4 * sizeof(axDrawVert));
	ShadeVertices(g, verts);
	if (!verts[0].color[0] && !verts[0].color[1] && !verts[0].color[2] && !verts[0].color[3]) {
		return 0;
	}
	axVec3 origin;
	ParticleOrigin(g, origin);
	MapTexCoords(g, verts);
	const int n = BuildQuads(g, origin, verts);
	if (animationFrames < 2) {
		return n;
	}
	const float step = 1.0f / static_cast<float>(animationFrames);
	const float next = g->frameFrac;
	const float current = 1.0f - next;
	for (int i = 0; i < n; i++) {
		// The second set follows directly after the first and shows the next frame, one frame
		// width further along s.
		verts[n + i] = verts[i];
		verts[n + i].st.x += step;
		for (int k = 0; k < 4; k++) {
			// The copy's colour is taken before the original is dimmed, since both start from the
			// full value. A byte of 200 with frameFrac 0.25 splits into 50 for the next frame and
			// 150 for the current one.
			verts[n + i].color[k] = static_cast<unsigned char>(static_cast<float>(verts[i].color[k]) * next);
			verts[i].color[k] = static_cast<unsigned char>(static_cast<float>(verts[i].color[k]) * current);
		}
	}
	return 2 * n;
}
