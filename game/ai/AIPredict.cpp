// Move prediction against the world and the navigation data, and the
// ballistic launch angles of thrown and fired objects.

#include <cmath>

#include "game/GameWorld.h"
#include "game/ai/AI.h"
#include "game/framework/GameCVars.h"
#include "game/physics/ClipModel.h"
#include "game/physics/Physics.h"
#include "lib/core/Color.h"
#include "renderer/material/Material.h"
#include "renderer/RenderWorld.h"

namespace {

// Predicts where moves and shots end up. PredictPath advances an entity frame by frame, stepping
// up over low obstacles and sliding along what it hits, while PathTrace does the single moves and
// spots ledge and obstacle areas. PredictTrajectory solves for the launch pitches that reach a
// target and takes the first whose arc TestTrajectory finds clear. A true result means a stop
// event from PredictPath but a shot that gets through from PredictTrajectory. Frame times are in
// milliseconds, flight times in seconds.
constexpr int MASK_MOVE = CONTENTS_SOLID | CONTENTS_MONSTERCLIP | CONTENTS_BODY;
constexpr int MAX_FRAME_SLIDE = 5;
constexpr float OVERCLIP = 1.001f;

struct axPathTrace {
	float fraction = 0.0f;
	axVec3 endPos;
	axVec3 normal;
	const axEntity *blockingEntity = nullptr;
};

// One launch solution: the pitch in degrees, above -180 and up to 180, and the flight time in
// seconds.
struct ballistics_t {
	float angle;
	float time;
};

void DebugLine(const axVec4 &color, const axVec3 &start, const axVec3 &end, int lifetime = 0) {
	if (gameLocal.gameRenderWorld) {
		gameLocal.gameRenderWorld->DebugLine(color, start, end, lifetime, false);
	}
}

// One move of the entity; true when a stop event ended the prediction.
bool PathTrace(const axEntity *ent, const axAAS *aas, const axVec3 &start, const axVec3 &end, int stopEvent,
	axPathTrace &trace, axPredictedPath &path) {
	trace = axPathTrace();
	trace.endPos = start;
	trace.normal.Zero();
	const axClipModel *clipModel = ent->GetPhysics()->GetClipModel();
	const axMat3 &axis = ent->GetPhysics()->GetAxis();
	axTraceResult clipTrace;
	if (aas && aas->GetSettings()) {
		aasTrace_t aasTrace;
		aasTrace.getOutOfSolid = 1;
		// The flags make the navigation trace stop at such areas as well, so a stop may be an area
		// border instead of a wall; the blocking area's flags tell them apart below.
		if (stopEvent & STOP_ENTER_LEDGE_AREA) {
			aasTrace.flags |= AREA_LEDGE;
		}
		if (stopEvent & STOP_ENTER_OBSTACLE) {
			aasTrace.travelFlags |= TRAVEL_INVALID;
		}
		aas->Trace(aasTrace, start, end);
		// Entities are tested only as far as the navigation trace got, so a hit here comes before
		// any ledge or obstacle area and is returned without an event.
		gameLocal.clip.TranslationEntities(clipTrace, start, aasTrace.endpos, clipModel, axis, MASK_MOVE, ent);
		if (clipTrace.fraction < 1.0f) {
			trace.fraction = clipTrace.fraction;
			trace.endPos = clipTrace.endpos;
			trace.normal = clipTrace.c.normal;
			trace.blockingEntity = gameLocal.entities[clipTrace.c.entityNum];
			return false;
		}
		trace.fraction = aasTrace.fraction;
		trace.endPos = aasTrace.endpos;
		trace.normal = aas->GetPlane(aasTrace.planeNum).Normal();
		trace.blockingEntity = gameLocal.world;
		if (aasTrace.fraction < 1.0f) {
			int event = 0;
			if ((stopEvent & STOP_ENTER_LEDGE_AREA) && (aas->AreaFlags(aasTrace.blockingAreaNum) & AREA_LEDGE)) {
				event = STOP_ENTER_LEDGE_AREA;
			} else if ((stopEvent & STOP_ENTER_OBSTACLE) &&
				(aas->AreaTravelFlags(aasTrace.blockingAreaNum) & TRAVEL_INVALID)) {
				event = STOP_ENTER_OBSTACLE;
			}
			if (event) {
				path.endPos = trace.endPos;
				path.endNormal = trace.normal;
				path.endEvent = event;
				path.blockingEntity = gameLocal.world;
				if (ai_debugMove.GetBool()) {
					DebugLine(kColorRed, start, aasTrace.endpos);
				}
				return true;
			}
		}
	} else {
		gameLocal.clip.Translation(clipTrace, start, end, clipModel, axis, MASK_MOVE, ent);
		trace.fraction = clipTrace.fraction;
		trace.endPos = clipTrace.endpos;
		trace.normal = clipTrace.c.normal;
		// The entity number is checked before it is used as an index, and a full move has no
		// blocker.
		trace.blockingEntity = clipTrace.fraction < 1.0f && clipTrace.c.entityNum >= 0 &&
				clipTrace.c.entityNum < MAX_GENTITIES
			? gameLocal.entities[clipTrace.c.entityNum]
			: nullptr;
	}
	// The navigation branch names the world as blocker before it knows whether the move was
	// stopped; a full move clears it again.
	if (trace.fraction >= 1.0f) {
		trace.blockingEntity = nullptr;
	}
	return false;
}

// Removes the part of v into the plane, a little more so it stays off it.
axVec3 ProjectOntoPlane(const axVec3 &v, const axVec3 &normal) {
	float backoff = v * normal;
	// With a unit normal, -10 into the plane becomes -10.01 and 10 away from it about 9.99, so in
	// both cases about 0.01 is left pointing away from the plane.
	backoff = backoff < 0.0f ? backoff * OVERCLIP : backoff / OVERCLIP;
	return v - normal * backoff;
}

// Solves the flight equations for 1 / time squared, which makes them a quadratic with up to two
// roots. Gravity is signed, negative for down. The larger root comes first and is the quicker,
// flatter arc. With speed 1000, gravity -1000 and a level target 500 away, the roots are about
// 3.73 and 0.27: pitches of 15 and 75 degrees, taking about 0.52 and 1.93 seconds. The target must
// not be straight above or below.
int Ballistics(const axVec3 &start, const axVec3 &end, float speed, float gravity, ballistics_t bal[2]) {
	const float x = (end.ToVec2() - start.ToVec2()).Length();
	const float y = end.z - start.z;
	const float a = 4.0f * y * y + 4.0f * x * x;
	const float b = -4.0f * speed * speed - 4.0f * y * gravity;
	const float c = gravity * gravity;
	const float d = b * b - 4.0f * a * c;
	// A negative d means the target is out of reach at this speed. Exactly 0, the very limit of
	// the range, counts as out of reach too.
	if (d <= 0.0f || a == 0.0f) {
		return 0;
	}
	const float sqrtd = std::sqrt(d);
	const float p[2] = {(-b + sqrtd) / (2.0f * a), (-b - sqrtd) / (2.0f * a)};
	int n = 0;
	for (const float pi : p) {
		if (pi <= 0.0f) {
			continue;
		}
		const float q = std::sqrt(pi);
		// q is 1 / time, so the two arguments are the vertical and the horizontal launch speed.
		const float angle = std::atan2(0.5f * (2.0f * y * pi - gravity) / q, q * x);
		bal[n].time = x / (std::cos(angle) * speed);
		float degrees = angle * axMath::RAD2DEG;
		// Brings the angle into 0 to 360 and then into the signed range: -15 becomes 345 and then
		// -15 again.
		if (degrees < 0.0f || degrees >= 360.0f) {
			degrees -= 360.0f * std::floor(degrees / 360.0f);
		}
		if (degrees > 180.0f) {
			degrees -= 360.0f;
		}
		bal[n].angle = degrees;
		n++;
	}
	return n;
}

// Checks the arc as a few straight pieces between points on it. Gravity must not be 0, as it is
// divided by; maxHeight is a world height, not one above the start.
bool TestTrajectory(const axVec3 &start, const axVec3 &end, float zVel, float gravity, float time, float maxHeight,
	const axClipModel *clip, int clipmask, const axEntity *ignore, const axEntity *targetEntity, int drawtime) {
	axVec3 points[5];
	int numPoints;
	const axVec3 dir = end - start;
	const auto pointAt = [&](float t, float along) {
		axVec3 p = start + axVec3(dir.x, dir.y, 0.0f) * along;
		p.z = start.z + t * zVel + 0.5f * gravity * t * t;
		return p;
	};
	// The time from the top of the arc down to the end height.
	const float fall = ((zVel / gravity) * (zVel / gravity) * gravity * 0.5f + end.z - start.z) * 2.0f / gravity;
	// With zVel 259, gravity -1000 and level ends, fall is about 0.067 and the time about 0.26
	// seconds, half of the 0.52 second flight. A negative fall means the arc does not rise to the
	// end height, and counts as 0.
	const float fallTime = fall > 0.0f ? std::sqrt(fall) : 0.0f;
	points[0] = start;
	if (fallTime < time) {
		// For a target hit on the way down, these are the middle of the rise, the top and the
		// middle of the fall. Horizontal speed is constant, so time over total time is also the
		// share of the way covered.
		const float ts[3] = {(time - fallTime) * 0.5f, time - fallTime, time - fallTime * 0.5f};
		for (int i = 0; i < 3; i++) {
			points[i + 1] = pointAt(ts[i], ts[i] / time);
		}
		numPoints = 5;
	} else {
		points[1] = pointAt(time * 0.5f, 0.5f);
		numPoints = 3;
	}
	points[numPoints - 1] = end;
	if (drawtime) {
		for (int i = 0; i < numPoints - 1; i++) {
			DebugLine(kColorRed, points[i], points[i + 1], drawtime);
		}
	}
	// Only the sampled points are held against the ceiling, and the target itself is left out.
	for (int i = 0; i < numPoints - 1; i++) {
		if (points[i].z > maxHeight) {
			return false;
		}
	}
	bool result = true;
	axTraceResult trace;
	trace.endpos = points[0];
	for (int i = 0; i < numPoints - 1; i++) {
		gameLocal.clip.Translation(trace, points[i], points[i + 1], clip, axMat3::identity, clipmask, ignore);
		if (trace.fraction < 1.0f) {
			// Without a target entity every hit blocks, the world's too.
			result = targetEntity && gameLocal.GetTraceEntity(trace) == targetEntity;
			break;
		}
	}
	if (drawtime && gameLocal.gameRenderWorld) {
		const axBounds box = clip ? axBounds(clip->GetBounds()[0] - axVec3(1.0f, 1.0f, 1.0f),
										 clip->GetBounds()[1] + axVec3(1.0f, 1.0f, 1.0f))
								  : axBounds(axVec3(-1.0f, -1.0f, -1.0f), axVec3(1.0f, 1.0f, 1.0f));
		gameLocal.gameRenderWorld->DebugBounds(result ? kColorGreen : kColorYellow, box, trace.endpos, drawtime);
	}
	return result;
}

} // namespace

// Returns true when a stop event ended the move early, with the event in path.endEvent. Without
// one, path holds the state after totalTime.
bool axAI::PredictPath(const axEntity *ent, const axAAS *aas, const axVec3 &start, const axVec3 &velocity,
	int totalTime, int frameTime, int stopEvent, axPredictedPath &path) {
	axVec3 gravity;
	axVec3 gravityDir;
	float maxStepHeight;
	float minFloorCos;
	if (aas && aas->GetSettings()) {
		gravity = aas->GetSettings()->gravity;
		gravityDir = aas->GetSettings()->gravityDir;
		maxStepHeight = aas->GetSettings()->maxStepHeight;
		minFloorCos = aas->GetSettings()->minFloorCos;
	} else {
		gravity = gameLocal.GetGravity();
		gravityDir.Set(0.0f, 0.0f, -1.0f);
		maxStepHeight = 14.0f;
		minFloorCos = 0.7f;
	}
	const axVec3 invGravityDir = -gravityDir;
	path.endPos = start;
	path.endVelocity = velocity;
	path.endNormal.Zero();
	path.endEvent = 0;
	path.endTime = 0;
	path.blockingEntity = nullptr;
	// Guards the division by frameTime below; path already holds the unmoved start.
	if (frameTime <= 0 || totalTime <= 0) {
		return false;
	}
	axVec3 curStart = start;
	axVec3 curVelocity = velocity;
	// Rounded up, with the last frame taking what is left: 1000 ms in frames of 300 gives 4
	// frames, the last one of 100.
	const int numFrames = (totalTime + frameTime - 1) / frameTime;
	const auto horizontal = [&gravityDir](const axVec3 &v) { return v - gravityDir * (v * gravityDir); };
	const axVec3 startHorizontal = horizontal(velocity);
	axPathTrace trace;
	for (int i = 0; i < numFrames; i++) {
		const int curFrameTime = i == numFrames - 1 ? totalTime - i * frameTime : frameTime;
		axVec3 delta = curVelocity * static_cast<float>(curFrameTime) * 0.001f;
		// Set before the frame moves, so an event reports the velocity and time at the start of
		// its frame.
		path.endVelocity = curVelocity;
		path.endTime = i * frameTime;
		int j;
		for (j = 0; j < MAX_FRAME_SLIDE; j++) {
			const axVec3 lineStart = curStart;
			axVec3 stepUp(0.0f, 0.0f, 0.0f);
			axVec3 firstEnd = curStart;
			// Pass 0 tries the plain move. If a surface too steep to stand on stops it, the start
			// is raised and the move tried again from there, up to twice.
			for (int step = 0; step < 3; step++) {
				if (PathTrace(ent, aas, curStart, curStart + delta, stopEvent, trace, path)) {
					return true;
				}
				if (step > 0) {
					// Back down the height stepped up; the trace is cleared
					// before it starts, so its end is copied first.
					const axVec3 steppedEnd = trace.endPos;
					if (PathTrace(ent, aas, steppedEnd, steppedEnd - stepUp, stopEvent, trace, path)) {
						return true;
					}
					// The step counts only if it got farther from the prediction's start than the
					// plain move did and came down on a floor. Otherwise the move goes back to
					// where it was first stopped.
					if ((firstEnd - start).LengthSqr() > (trace.endPos - start).LengthSqr() - 0.1f ||
						trace.normal * invGravityDir < minFloorCos) {
						if (stopEvent & STOP_BLOCKED) {
							path.endPos = firstEnd;
							path.endEvent = STOP_BLOCKED;
							if (ai_debugMove.GetBool()) {
								DebugLine(kColorRed, lineStart, firstEnd);
							}
							return true;
						}
						curStart = firstEnd;
						break;
					}
				}
				path.endNormal = trace.normal;
				path.blockingEntity = trace.blockingEntity;
				// A floor does not need stepping over: the move is accepted up to it, and the
				// slide below turns the rest along it.
				if (trace.fraction >= 1.0f || trace.normal * invGravityDir > minFloorCos) {
					curStart = trace.endPos;
					break;
				}
				firstEnd = trace.endPos;
				if (PathTrace(ent, aas, curStart, curStart + invGravityDir * maxStepHeight, stopEvent, trace, path)) {
					return true;
				}
				// Under a low ceiling the rise is cut short, and the way back down must match it:
				// a 14 unit step stopped at half gives 7.
				stepUp = invGravityDir * maxStepHeight * trace.fraction;
				curStart = trace.endPos;
			}
			if (ai_debugMove.GetBool()) {
				DebugLine(kColorRed, lineStart, curStart);
			}
			// The last trace met nothing, so this frame needs no more sliding.
			if (trace.fraction >= 1.0f) {
				break;
			}
			delta = ProjectOntoPlane(delta, trace.normal);
			curVelocity = ProjectOntoPlane(curVelocity, trace.normal);
			if (stopEvent & STOP_BLOCKED) {
				// Sliding turned the move back.
				if (horizontal(curVelocity) * startHorizontal < 0.0f) {
					path.endPos = curStart;
					path.endEvent = STOP_BLOCKED;
					return true;
				}
			}
		}
		// Five slides without a free move, as in a tight corner, count as blocked if the caller
		// asked for that; otherwise the next frame goes on from here.
		if (j >= MAX_FRAME_SLIDE && (stopEvent & STOP_BLOCKED)) {
			path.endPos = curStart;
			path.endEvent = STOP_BLOCKED;
			return true;
		}
		// Added after the move, so the first frame runs at the velocity passed in.
		curVelocity += gravity * static_cast<float>(frameTime) * 0.001f;
	}
	path.endTime = totalTime;
	path.endVelocity = curVelocity;
	path.endPos = curStart;
	path.endEvent = 0;
	return false;
}

// aimDir is set whatever the result: on failure it is the straight line or the first arc's
// direction.
bool axAI::PredictTrajectory(const axVec3 &firePos, const axVec3 &target, float projectileSpeed,
	const axVec3 &projGravity, const axClipModel *clip, int clipmask, float maxHeight, const axEntity *ignore,
	const axEntity *targetEntity, int drawtime, axVec3 &aimDir) {
	const axVec3 straight = target - firePos;
	const auto aimStraight = [&aimDir, &straight]() {
		aimDir = straight;
		aimDir.Normalize();
	};
	if (targetEntity) {
		// Without a clip model what is fired is a point.
		const axBounds fireBounds = clip ? clip->GetBounds() + firePos : axBounds(firePos);
		// The target already touches the box at the muzzle, so no path needs tracing.
		if (targetEntity->GetPhysics()->GetAbsBounds().IntersectsBounds(fireBounds)) {
			aimStraight();
			return true;
		}
	}
	const axVec2 flat = straight.ToVec2();
	// Straight above or below, or without vertical gravity, the arc has no
	// fall time: aim straight.
	const bool arc = projectileSpeed > 0.0f && projGravity != axVec3(0.0f, 0.0f, 0.0f) && projGravity.z != 0.0f &&
		flat.LengthSqr() > 0.0f;
	if (arc) {
		ballistics_t ballistics[2];
		const int n = Ballistics(firePos, target, projectileSpeed, projGravity.z, ballistics);
		if (n == 0) {
			aimStraight();
			return false;
		}
		axVec2 flatDir = flat;
		flatDir.Normalize();
		axVec3 firstDir;
		// The flatter arc is tried first; the steep one serves when that is blocked or too high.
		for (int i = 0; i < n; i++) {
			const float pitch = ballistics[i].angle * axMath::DEG2RAD;
			const axVec3 dir(flatDir.x * std::cos(pitch), flatDir.y * std::cos(pitch), std::sin(pitch));
			if (i == 0) {
				firstDir = dir;
			}
			const float zVel = projectileSpeed * dir.z;
			if (ai_debugTrajectory.GetBool()) {
				const float t = ballistics[i].time / 100.0f;
				axVec3 velocity = dir * projectileSpeed;
				axVec3 last = firePos;
				for (int j = 1; j < 100; j++) {
					const axVec3 next = last + velocity * t;
					velocity += projGravity * t;
					DebugLine(kColorCyan, last, next, drawtime);
					last = next;
				}
			}
			// The height limit is given relative to the muzzle and turned into a world height
			// here.
			if (TestTrajectory(firePos, target, zVel, projGravity.z, ballistics[i].time, firePos.z + maxHeight, clip,
					clipmask, ignore, targetEntity, drawtime)) {
				aimDir = dir;
				return true;
			}
		}
		// Both arcs failed, so the first solution is still handed back to aim along; n is at least
		// 1 here, so firstDir has been set.
		aimDir = firstDir;
		return false;
	}
	aimStraight();
	axTraceResult trace;
	// The direct line is traced without gravity or the height limit. Hitting the target entity
	// itself counts as getting through.
	gameLocal.clip.Translation(trace, firePos, target, clip, axMat3::identity, clipmask, ignore);
	const bool result =
		trace.fraction >= 1.0f || (targetEntity && gameLocal.GetTraceEntity(trace) == targetEntity);
	if (drawtime && gameLocal.gameRenderWorld) {
		DebugLine(kColorRed, firePos, target, drawtime);
		gameLocal.gameRenderWorld->DebugBounds(result ? kColorGreen : kColorYellow,
			axBounds(axVec3(-1.0f, -1.0f, -1.0f), axVec3(1.0f, 1.0f, 1.0f)), trace.endpos, drawtime);
	}
	return result;
}
