// The player's move: one user command per tic through the movement modes,
// the slide move with its step-up and push, and the ground, water, crouch
// and ladder checks.
#include "game/physics/Physics_Player.h"

#include <cstdlib>
#include <cstring>

#include "game/GameWorld.h"
#include "game/entities/entity/Entity.h"
#include "game/framework/GameCVars.h"
#include "game/physics/Clip.h"
#include "game/physics/PhysicsPlanes.h"
#include "game/physics/Push.h"
#include "renderer/material/Material.h"

namespace {

// Ground friction treats any slower speed as this one, so a slow player comes to a full stop
// instead of creeping ever more slowly.
const float PM_STOPSPEED = 100.0f;
const float PM_SWIMSCALE = 0.5f;
const float PM_LADDERSPEED = 100.0f;
const float PM_STEPSCALE = 1.0f;
// The acceleration and friction values from here to PM_NOCLIPFRICTION are rates per second,
// multiplied by frametime where they are used.
const float PM_ACCELERATE = 10.0f;
const float PM_AIRACCELERATE = 1.0f;
const float PM_WATERACCELERATE = 4.0f;
const float PM_FLYACCELERATE = 8.0f;
const float PM_FRICTION = 6.0f;
const float PM_FLYFRICTION = 3.0f;
const float PM_WATERFRICTION = 1.0f;
const float PM_NOCLIPFRICTION = 12.0f;
// Cosine of the steepest walkable slope, about 45.6 degrees from level.
const float MIN_WALK_NORMAL = 0.7f;
// The gap a trace leaves between the player and what stops it.
const float TRACE_GAP = 0.25f;
// On the ground, the ground normal and the starting direction take two of these places, which
// leaves three for surfaces hit during the slide.
const int MAX_CLIP_PLANES = 5;
const int BUMPS = 4;
// Normals within about 2.6 degrees of each other count as the same plane.
const float SAME_PLANE = 0.999f;
// A velocity whose dot product with a plane normal is below this counts as entering the plane, so
// a purely parallel one is clipped too.
const float PLANE_ENTRY = 0.1f;
const float KICKOFF_SPEED = 10.0f;
const float STEEP_SLIDE = 150.0f;
const float LAND_SPEED = 200.0f;
const int LAND_TIME = 250;
const int WATERJUMP_TIME = 2000;
const int JUMP_INPUT = 10;
const float DEAD_SLOWDOWN = 20.0f;
const float WATER_SINK = 60.0f;

// Shared by every player; it only numbers the debug lines.
int moveCount = 0;

}

// Sweeps the clip model in its present size, so the result depends on whether CheckDuck has left
// it crouched or standing.
void axPhysics_Player::Trace(axTraceResult &tr, const axVec3 &start, const axVec3 &end) const {
	gameLocal.clip.Translation(tr, start, end, clipModel, clipModel->GetAxis(), clipMask, self);
}

void axPhysics_Player::DebugPrint(const char *what) const {
	if (debugLevel) {
		gameLocal.Printf("%i:%s\n", moveCount, what);
	}
}

// Returns the factor that turns raw input units into speed. With forward 127 and right 127 the
// input length is about 179.6, so the factor is playerSpeed / 179.6 and the diagonal comes out at
// playerSpeed, not 1.41 times as fast. While walking upMove is left out, so the jump key does not
// slow the run.
float axPhysics_Player::CmdScale(const axUsercmd &cmd) const {
	const int upmove = walking ? 0 : cmd.upMove;
	int max = std::abs(cmd.forwardMove);
	if (std::abs(cmd.rightMove) > max) {
		max = std::abs(cmd.rightMove);
	}
	if (std::abs(upmove) > max) {
		max = std::abs(upmove);
	}
	// No input at all would divide by zero below.
	if (!max) {
		return 0.0f;
	}
	const float total = axMath::Sqrt(static_cast<float>(cmd.forwardMove) * cmd.forwardMove +
									 static_cast<float>(cmd.rightMove) * cmd.rightMove +
									 static_cast<float>(upmove) * upmove);
	return playerSpeed * max / (127.0f * total);
}

// Looks only at the speed already held along wishdir, so it never slows the player and leaves
// sideways speed alone. With wishspeed 100, accel 10 and a 16 ms tic the gain is 16: from 80 along
// wishdir the player reaches 96, and the next tic adds just the missing 4.
void axPhysics_Player::Accelerate(const axVec3 &wishdir, float wishspeed, float accel) {
	const float addspeed = wishspeed - current.velocity * wishdir;
	if (addspeed <= 0.0f) {
		return;
	}
	float accelspeed = accel * frametime * wishspeed;
	if (accelspeed > addspeed) {
		accelspeed = addspeed;
	}
	current.velocity += accelspeed * wishdir;
}

namespace {

// How much closer to its floor (the contact facing up the most) than the
// trace's gap the clip model stands at the origin: 0 away from any floor.
float FloorGapShortfall(const axClipModel &model, const axVec3 &origin, const axList<axContactInfo> &contacts,
	const axVec3 &up) {
	const axContactInfo *floor = nullptr;
	for (int i = 0; i < contacts.Num(); i++) {
		if (!floor || contacts[i].normal * up > floor->normal * up) {
			floor = &contacts[i];
		}
	}
	if (!floor || floor->normal * up < MIN_WALK_NORMAL) {
		return 0.0f;
	}
	// The model's corner that lies lowest towards the floor.
	const axBounds &bounds = model.GetBounds();
	// Brings the floor normal into the model's own space, where the bounds are axis-aligned and
	// the lowest corner can be picked one axis at a time.
	const axVec3 local = floor->normal * model.GetAxis().Transpose();
	axVec3 lowest;
	for (int i = 0; i < 3; i++) {
		lowest[i] = local[i] > 0.0f ? bounds[0][i] : bounds[1][i];
	}
	const float gap = (origin + lowest * model.GetAxis()) * floor->normal - floor->dist;
	// A model resting 0.1 above its floor gives 0.15, and one flush with it gives 0.25.
	return gap < TRACE_GAP ? TRACE_GAP - gap : 0.0f;
}

} // namespace

// Moves the origin through the tic in up to four traces, turning the velocity along whatever it
// hits. The flags add gravity, climbing of low obstacles, following the floor down, and pushing of
// entities. Callers set current.velocity first; origin, velocity, stepUp and the step flags are
// updated in place.
bool axPhysics_Player::SlideMove(bool gravity, bool stepUp, bool stepDown, bool push) {
	axVec3 planes[MAX_CLIP_PLANES];
	axVec3 endVelocity;
	if (gravity) {
		endVelocity = current.velocity + gravityVector * frametime;
		// Moves with the mean of the speeds at the start and end of the tic, which gives the right
		// distance under constant gravity. Falling at 100 with 10 gained, the player moves at 105
		// and leaves with the 110 kept in endVelocity.
		current.velocity = (current.velocity + endVelocity) * 0.5f;
		if (groundPlane) {
			current.velocity = ProjectOntoPlaneOverclip(current.velocity, groundTrace.c.normal);
		}
	} else {
		endVelocity = current.velocity;
	}
	float timeLeft = frametime;
	int numPlanes = 0;
	if (groundPlane) {
		planes[numPlanes++] = groundTrace.c.normal;
	}
	// The starting direction is stored as a plane too, so that clipping between walls cannot turn
	// the player back against the way it came.
	planes[numPlanes] = current.velocity;
	planes[numPlanes].Normalize();
	numPlanes++;

	int bumpcount;
	for (bumpcount = 0; bumpcount < BUMPS; bumpcount++) {
		const axVec3 end = current.origin + timeLeft * current.velocity;
		axTraceResult trace;
		Trace(trace, current.origin, end);
		// What remains is a share of the time still left, not of the whole tic: 16 ms with a hit
		// halfway leaves 8, and another halfway hit leaves 4.
		timeLeft -= timeLeft * trace.fraction;
		current.origin = trace.endpos;
		if (trace.fraction >= 1.0f) {
			break;
		}
		bool stepped = false;
		if (stepUp) {
			bool nearGround = groundPlane || ladder;
			// In the air a step is still allowed if walkable floor lies within step height below.
			if (!nearGround) {
				axTraceResult down;
				Trace(down, current.origin, current.origin + maxStepHeight * gravityNormal);
				nearGround = down.fraction < 1.0f && down.c.normal * -gravityNormal > MIN_WALK_NORMAL;
			}
			if (nearGround) {
				// Raised by the step height alone, a player flush on its floor
				// (where a spawn spot puts it) lifts its box's bottom exactly
				// to a full step's top edge, which stops it: it rises and drops
				// as far as a player resting the trace's gap above the floor.
				const float rise = maxStepHeight + FloorGapShortfall(*clipModel, current.origin, contacts, -gravityNormal);
				axTraceResult up, step, down;
				// Tries the obstacle as a step: up by the rise, forward for the remaining time,
				// then down by the same rise.
				Trace(up, current.origin, current.origin - rise * gravityNormal);
				Trace(step, up.endpos, up.endpos + timeLeft * current.velocity);
				Trace(down, step.endpos, step.endpos + rise * gravityNormal);
				// The step counts if nothing is met on the way down or the landing is walkable; a
				// landing on a steep face would let the player climb walls.
				if (down.fraction >= 1.0f || down.c.normal * -gravityNormal > MIN_WALK_NORMAL) {
					if (step.fraction >= 1.0f) {
						// The displacement has a negative dot product with gravity when it rises,
						// so subtracting it makes stepUp grow: 16 units up adds 16.
						current.stepUp -= (down.endpos - current.origin) * gravityNormal;
						current.origin = down.endpos;
						current.movementFlags |= PMF_STEPPED_UP;
						current.velocity *= PM_STEPSCALE;
						timeLeft = 0.0f;
						break;
					}
					// The raised move was blocked as well, so it is used only if its fraction
					// beats that of the low trace. What stopped it then becomes the surface to
					// clip against.
					if (step.fraction > trace.fraction) {
						timeLeft -= timeLeft * step.fraction;
						current.stepUp -= (down.endpos - current.origin) * gravityNormal;
						current.origin = down.endpos;
						current.movementFlags |= PMF_STEPPED_UP;
						current.velocity *= PM_STEPSCALE;
						trace = step;
						stepped = true;
					}
				}
			}
		}
		// WalkMove alone asks for pushing, and it prepares gameLocal.push before the slide.
		if (push && trace.c.entityNum != ENTITYNUM_WORLD) {
			// Only current.origin has moved so far, so the clip model has to catch up before the
			// push works from its position.
			clipModel->SetPosition(current.origin, clipModel->GetAxis());
			const float totalMass = gameLocal.push.ClipTranslationalPush(trace, self,
				PUSH_ONLY_MOVEABLES | PUSH_SKIP_GROUND_ENTITIES | PUSH_CLIP_PUSHER | PUSH_APPLY_IMPULSE, end,
				end - current.origin);
			if (totalMass > 0.0f) {
				const float excess = totalMass - 20.0f;
				// Heavier loads slow the player: a total mass below 20 costs nothing, while 115
				// has an excess of 95 and leaves 0.9 of the velocity.
				current.velocity *= totalMass < 20.0f ? 1.0f : 1.0f - (excess < 1000.0f ? excess : 1000.0f) / 950.0f;
			}
			current.origin = trace.endpos;
			timeLeft -= timeLeft * trace.fraction;
			if (trace.fraction >= 1.0f) {
				break;
			}
		}
		// An obstacle met after a successful step is not reported as a collision.
		if (!stepped) {
			self->Collide(trace, current.velocity);
		}
		// With the plane list full there is no room to clip against another surface, so the player
		// stops.
		if (numPlanes >= MAX_CLIP_PLANES) {
			current.velocity.Zero();
			return true;
		}
		int i;
		for (i = 0; i < numPlanes; i++) {
			// Hitting a known plane again means the clipped velocity still grazes it, so a nudge
			// of one unit along the normal moves the player off it.
			if (trace.c.normal * planes[i] > SAME_PLANE) {
				current.velocity += trace.c.normal;
				break;
			}
		}
		if (i < numPlanes) {
			continue;
		}
		// Clips against the first plane the velocity enters. If the result enters a second plane
		// and clipping to that leads back into the first, the player slides along the crease
		// between them.
		planes[numPlanes++] = trace.c.normal;
		for (i = 0; i < numPlanes; i++) {
			if (current.velocity * planes[i] >= PLANE_ENTRY) {
				continue;
			}
			axVec3 clipVelocity = ProjectOntoPlaneOverclip(current.velocity, planes[i]);
			// endVelocity goes through the same clipping, or the speed restored after a gravity
			// move would point back into the wall.
			axVec3 endClipVelocity = ProjectOntoPlaneOverclip(endVelocity, planes[i]);
			for (int j = 0; j < numPlanes; j++) {
				if (j == i || clipVelocity * planes[j] >= PLANE_ENTRY) {
					continue;
				}
				clipVelocity = ProjectOntoPlaneOverclip(clipVelocity, planes[j]);
				endClipVelocity = ProjectOntoPlaneOverclip(endClipVelocity, planes[j]);
				if (clipVelocity * planes[i] >= 0.0f) {
					continue;
				}
				// The cross product of the two normals runs along their crease, and only the speed
				// along that line is kept.
				axVec3 dir = planes[i].Cross(planes[j]);
				dir.Normalize();
				clipVelocity = (dir * current.velocity) * dir;
				endClipVelocity = (dir * endVelocity) * dir;
				for (int k = 0; k < numPlanes; k++) {
					if (k == i || k == j) {
						continue;
					}
					if (clipVelocity * planes[k] >= PLANE_ENTRY) {
						continue;
					}
					// A third plane blocks the crease itself, as in a corner, so no direction is
					// left to slide.
					current.velocity.Zero();
					return true;
				}
			}
			current.velocity = clipVelocity;
			endVelocity = endClipVelocity;
			break;
		}
	}
	// Keeps a walking player on descending stairs and slopes instead of launching it off each
	// edge. With no floor within step height the trace runs its full length and the player simply
	// goes on into the air.
	if (stepDown && groundPlane) {
		axTraceResult down;
		Trace(down, current.origin, current.origin + maxStepHeight * gravityNormal);
		// The small minimum leaves the flag and stepUp untouched when the player already rests on
		// the floor.
		if (down.fraction > 1e-4f && down.fraction < 1.0f) {
			current.stepUp -= (down.endpos - current.origin) * gravityNormal;
			current.origin = down.endpos;
			current.movementFlags |= PMF_STEPPED_DOWN;
			current.velocity *= PM_STEPSCALE;
		}
	}
	if (gravity) {
		// Replaces the mean speed used for the distance with the full speed at the end of the tic.
		current.velocity = endVelocity;
	}
	// If the sideways motion ended up opposed to endVelocity, it is dropped and just the part
	// along gravity stays.
	if (RemoveComponent(current.velocity, gravityNormal) * RemoveComponent(endVelocity, gravityNormal) < 0.0f) {
		current.velocity = (current.velocity * gravityNormal) * gravityNormal;
	}
	return bumpcount == 0;
}

// Takes off speed according to where the player is: flying spectator, ground in shallow water or
// none, or deeper water. Outside these cases nothing is dropped, so an airborne player keeps its
// speed. Callers apply it before Accelerate, so that fresh input is not braked in the same tic.
void axPhysics_Player::Friction() {
	axVec3 vel = current.velocity;
	if (walking) {
		vel += (vel * gravityNormal) * gravityNormal;
	}
	const float speed = vel.Length();
	// Below one unit per second the player is stopped outright, keeping motion along gravity so
	// that falling and sinking go on. This also keeps the division at the end away from zero.
	if (speed < 1.0f) {
		if (axMath::Fabs(current.velocity * gravityNormal) < 1e-5f) {
			current.velocity.Zero();
		} else {
			current.velocity = (current.velocity * gravityNormal) * gravityNormal;
		}
		return;
	}
	float drop = 0.0f;
	if (current.movementType == PM_SPECTATOR) {
		drop += speed * PM_FLYFRICTION * frametime;
	} else if (walking && waterLevel <= WATERLEVEL_FEET) {
		const bool slick = groundMaterial && (groundMaterial->GetSurfaceFlags() & SURF_SLICK);
		if (!slick && !(current.movementFlags & PMF_TIME_KNOCKBACK)) {
			// In a 16 ms tic a speed of 200 loses 19.2, while a speed of 50 is braked as if it
			// were 100 and loses 9.6.
			const float control = speed < PM_STOPSPEED ? PM_STOPSPEED : speed;
			drop += control * PM_FRICTION * frametime;
		}
	} else if (waterLevel) {
		// The deeper the player stands the stronger the drag: at waist level, 2, a speed of 200
		// loses 6.4 in 16 ms.
		drop += speed * PM_WATERFRICTION * waterLevel * frametime;
	}
	float newspeed = speed - drop;
	if (newspeed < 0.0f) {
		newspeed = 0.0f;
	}
	current.velocity *= newspeed / speed;
}

void axPhysics_Player::WaterJumpMove() {
	SlideMove(true, true, false, false);
	current.velocity += gravityNormal * frametime;
	// The jump out of the water lasts until the player starts to fall; clearing the timer here
	// hands control back to the ordinary modes.
	if (current.velocity * gravityNormal > 0.0f) {
		current.movementFlags &= ~PMF_ALL_TIMES;
		current.movementTime = 0;
	}
}

void axPhysics_Player::WaterMove() {
	// Tested first, because a successful check has already replaced the velocity and swimming
	// friction would eat into the leap.
	if (CheckWaterJump()) {
		WaterJumpMove();
		return;
	}
	Friction();
	const float scale = CmdScale(command);
	axVec3 wishvel;
	if (!scale) {
		// With no input the player drifts down instead of hovering.
		wishvel = gravityNormal * WATER_SINK;
	} else {
		wishvel = scale * (viewForward * command.forwardMove + viewRight * command.rightMove);
		wishvel -= scale * gravityNormal * command.upMove;
	}
	axVec3 wishdir = wishvel;
	float wishspeed = wishdir.Normalize();
	if (wishspeed > playerSpeed * PM_SWIMSCALE) {
		wishspeed = playerSpeed * PM_SWIMSCALE;
	}
	Accelerate(wishdir, wishspeed, PM_WATERACCELERATE);
	// Swimming into the bottom turns the velocity along it. The projection would shorten it, so
	// the former length is put back.
	if (groundPlane && current.velocity * groundTrace.c.normal < 0.0f) {
		const float vel = current.velocity.Length();
		current.velocity = ProjectOntoPlaneOverclip(current.velocity, groundTrace.c.normal);
		current.velocity.Normalize();
		current.velocity *= vel;
	}
	SlideMove(false, true, false, false);
}

void axPhysics_Player::SpectatorMove() {
	Friction();
	const float scale = CmdScale(command);
	axVec3 wishvel(0.0f, 0.0f, 0.0f);
	if (scale) {
		wishvel = scale * (viewForward * command.forwardMove + viewRight * command.rightMove);
	}
	axVec3 wishdir = wishvel;
	const float wishspeed = wishdir.Normalize();
	Accelerate(wishdir, wishspeed, PM_FLYACCELERATE);
	// No gravity, steps or pushing, but the slide still traces, so a spectator is stopped by solid
	// surfaces.
	SlideMove(false, false, false, false);
}

void axPhysics_Player::NoclipMove() {
	float speed = current.velocity.Length();
	if (speed < 20.0f) {
		current.velocity.Zero();
	} else {
		float newspeed = 1.0f - PM_NOCLIPFRICTION * frametime;
		// A tic longer than about 83 ms would make the factor negative and reverse the motion.
		if (newspeed < 0.0f) {
			newspeed = 0.0f;
		}
		current.velocity *= newspeed;
	}
	const float scale = CmdScale(command);
	axVec3 wishdir = scale * (viewForward * command.forwardMove + viewRight * command.rightMove);
	wishdir -= scale * gravityNormal * command.upMove;
	const float wishspeed = wishdir.Normalize() * scale;
	Accelerate(wishdir, wishspeed, PM_ACCELERATE);
	// Moves the origin directly without a trace, which is what lets the player pass through walls.
	current.origin += frametime * current.velocity;
}

void axPhysics_Player::AirMove() {
	Friction();
	const float scale = CmdScale(command);
	// Flattened and normalised again so that looking up or down does not weaken steering in the
	// air.
	viewForward = RemoveComponent(viewForward, gravityNormal);
	viewRight = RemoveComponent(viewRight, gravityNormal);
	viewForward.Normalize();
	viewRight.Normalize();
	axVec3 wishvel = RemoveComponent(viewForward * command.forwardMove + viewRight * command.rightMove, gravityNormal);
	axVec3 wishdir = wishvel;
	const float wishspeed = wishdir.Normalize() * scale;
	Accelerate(wishdir, wishspeed, PM_AIRACCELERATE);
	// Here groundPlane is set only on a slope too steep to walk on, and the velocity is turned
	// along it before the slide.
	if (groundPlane) {
		current.velocity = ProjectOntoPlaneOverclip(current.velocity, groundTrace.c.normal);
	}
	SlideMove(true, false, false, false);
}

void axPhysics_Player::WalkMove() {
	if (waterLevel > WATERLEVEL_WAIST && viewForward * groundTrace.c.normal > 0.0f) {
		WaterMove();
		return;
	}
	// A successful jump has cleared walking and groundPlane, so the move must go on as an airborne
	// one.
	if (CheckJump()) {
		if (waterLevel > WATERLEVEL_FEET) {
			WaterMove();
		} else {
			AirMove();
		}
		return;
	}
	Friction();
	const float scale = CmdScale(command);
	// The view is flattened first and then laid onto the ground plane, so input pushes along a
	// slope and looking down does not slow the player.
	viewForward = ProjectOntoPlaneOverclip(RemoveComponent(viewForward, gravityNormal), groundTrace.c.normal);
	viewRight = ProjectOntoPlaneOverclip(RemoveComponent(viewRight, gravityNormal), groundTrace.c.normal);
	viewForward.Normalize();
	viewRight.Normalize();
	axVec3 wishdir = viewForward * command.forwardMove + viewRight * command.rightMove;
	float wishspeed = wishdir.Normalize() * scale;
	if (waterLevel) {
		// With water at the feet the speed is capped at 1 - 1/6, about 0.83 of playerSpeed.
		const float waterScale = 1.0f - waterLevel / 6.0f;
		if (wishspeed > playerSpeed * waterScale) {
			wishspeed = playerSpeed * waterScale;
		}
	}
	// On slick ground or during a knock-back the player has only air control, and gravity is added
	// by hand because the slide below runs without it.
	const bool slick = groundMaterial && (groundMaterial->GetSurfaceFlags() & SURF_SLICK);
	if (slick || (current.movementFlags & PMF_TIME_KNOCKBACK)) {
		Accelerate(wishdir, wishspeed, PM_AIRACCELERATE);
		current.velocity += gravityVector * frametime;
	} else {
		Accelerate(wishdir, wishspeed, PM_ACCELERATE);
	}
	const axVec3 oldVelocity = current.velocity;
	current.velocity = ProjectOntoPlaneOverclip(current.velocity, groundTrace.c.normal);
	if (oldVelocity * current.velocity > 0.0f) {
		const float newVel = current.velocity.LengthSqr();
		if (newVel > 1.0f) {
			const float oldVel = oldVelocity.LengthSqr();
			if (oldVel > 1.0f) {
				// Projecting onto a slope shortens the velocity, and this restores its length.
				// From 100 down to 80 the squares are 10000 and 6400, the root of the ratio is
				// 1.25, and the speed is 100 again. Both squares must exceed 1, which rules out
				// division by zero.
				current.velocity *= axMath::Sqrt(oldVel / newVel);
			}
		}
	}
	// With no sideways motion there is nothing to trace, step or push.
	if (RemoveComponent(current.velocity, gravityNormal) == axVec3::origin) {
		return;
	}
	gameLocal.push.InitSavingPushedEntityPositions();
	SlideMove(false, true, true, true);
}

// Brakes a dead player on the ground by a fixed 20 per call, whatever the length of the tic: 50,
// 30, 10, then 0. In the air the velocity is left as it is.
void axPhysics_Player::DeadMove() {
	if (!walking) {
		return;
	}
	const float forward = current.velocity.Length() - DEAD_SLOWDOWN;
	if (forward <= 0.0f) {
		current.velocity.Zero();
	} else {
		current.velocity.Normalize();
		current.velocity *= forward;
	}
}

void axPhysics_Player::LadderMove() {
	// Keeps the speed along gravity and replaces the rest with a steady pull of 100 towards the
	// ladder, which holds the player against it.
	current.velocity = (current.velocity * gravityNormal) * gravityNormal - ladderNormal * PM_LADDERSPEED;
	const float upscale = -gravityNormal * viewForward;
	float upScale;
	if (upscale > -0.099999994f) {
		upScale = 1.0f;
	} else if (upscale >= -0.9f) {
		// Looking level or up climbs at full rate, and the rate falls evenly as the view drops: an
		// up component of -0.1 gives 1, -0.5 gives 0 and -0.9 gives -1, so looking steeply down
		// makes forward climb down.
		upScale = (upscale + 0.5f) * 2.5f;
	} else {
		upScale = -1.0f;
	}
	const float scale = CmdScale(command);
	axVec3 wishvel = -0.9f * gravityNormal * upScale * scale * static_cast<float>(command.forwardMove);
	if (command.rightMove) {
		axVec3 right = RemoveComponent(viewRight, gravityNormal);
		right = RemoveComponent(right, ladderNormal);
		right.Normalize();
		// Facing away from the ladder, the direction is reversed.
		if (ladderNormal * viewForward > 0.0f) {
			right = -right;
		}
		wishvel += 2.0f * right * scale * static_cast<float>(command.rightMove);
	}
	if (command.upMove) {
		wishvel += -0.5f * gravityNormal * scale * static_cast<float>(command.upMove);
	}
	Friction();
	axVec3 wishdir = wishvel;
	const float wishspeed = wishdir.Normalize();
	Accelerate(wishdir, wishspeed, PM_ACCELERATE);
	const float upspeed = current.velocity * -gravityNormal;
	// Holds climbing and sliding to 100 either way: at 150 upwards, 50 is added along gravity.
	if (upspeed < -PM_LADDERSPEED) {
		current.velocity += gravityNormal * (upspeed + PM_LADDERSPEED);
	} else if (upspeed > PM_LADDERSPEED) {
		current.velocity += gravityNormal * (upspeed - PM_LADDERSPEED);
	}
	// Without a climbing wish gravity's strength serves as a brake in both directions, and the
	// motion is cut to zero as soon as it would reverse. The slide below adds no gravity, so the
	// player then hangs still.
	if (wishdir * gravityNormal == 0.0f) {
		if (current.velocity * gravityNormal < 0.0f) {
			current.velocity += gravityVector * frametime;
			if (current.velocity * gravityNormal > 0.0f) {
				current.velocity = RemoveComponent(current.velocity, gravityNormal);
			}
		} else {
			current.velocity -= gravityVector * frametime;
			if (current.velocity * gravityNormal < 0.0f) {
				current.velocity = RemoveComponent(current.velocity, gravityNormal);
			}
		}
	}
	// Stepping is enabled just for forward input, so the player can get over the ladder's top
	// edge.
	SlideMove(false, command.forwardMove > 0, false, false);
}

// When the player is inside something solid but has no contact, this builds a level floor contact
// at the origin so that CheckGround does not take it for airborne. The zeroed contact has no
// material, which is one way groundMaterial becomes null. A trace that already has a contact is
// left alone.
void axPhysics_Player::CorrectAllSolid(axTraceResult &trace, int contents) {
	DebugPrint("allsolid");
	if (trace.fraction >= 1.0f) {
		std::memset(static_cast<void *>(&trace), 0, sizeof(trace));
		trace.endpos = current.origin;
		trace.endAxis = clipModelAxis;
		trace.fraction = 0.0f;
		trace.c.dist = current.origin.z;
		trace.c.normal.Set(0.0f, 0.0f, 1.0f);
		trace.c.point = current.origin;
		trace.c.entityNum = ENTITYNUM_WORLD;
		trace.c.type = CONTACT_TRMVERTEX;
		trace.c.contents = contents;
	}
}

void axPhysics_Player::CheckGround() {
	// Must be read before EvaluateContacts refreshes the contacts, as landing is recognised by
	// having had none before.
	const bool hadGroundContacts = HasGroundContacts();
	clipModel->Link(gameLocal.clip, self, 0, current.origin, clipModel->GetAxis());
	EvaluateContacts();
	groundTrace.endpos = current.origin;
	groundTrace.endAxis = clipModel->GetAxis();
	if (contacts.Num()) {
		groundTrace.fraction = 0.0f;
		groundTrace.c = contacts[0];
		for (int i = 1; i < contacts.Num(); i++) {
			// Summing the normals lets two steep faces act as one floor: (0.8, 0, 0.6) and (-0.8,
			// 0, 0.6) add up to (0, 0, 1.2), which normalises to straight up, so a player wedged
			// between them can walk.
			groundTrace.c.normal += contacts[i].normal;
		}
		groundTrace.c.normal.Normalize();
	} else {
		groundTrace.fraction = 1.0f;
	}
	const int contents = gameLocal.clip.Contents(current.origin, clipModel, clipModel->GetAxis(), -1, self);
	if (contents & CONTENTS_SOLID) {
		CorrectAllSolid(groundTrace, contents);
	}
	if (groundTrace.fraction == 1.0f) {
		groundPlane = false;
		walking = false;
		groundEntityPtr = 0;
		return;
	}
	groundMaterial = groundTrace.c.material;
	axEntity *groundEntity = gameLocal.entities[groundTrace.c.entityNum];
	groundEntityPtr = gameLocal.EntityHandle(groundEntity);
	// Rising and leaving the surface faster than 10 counts as airborne even while still touching.
	// Without this the check after a jump would put the player back on the ground. Running uphill
	// stays grounded, since that motion follows the plane.
	if (current.velocity * -gravityNormal > 0.0f && current.velocity * groundTrace.c.normal > KICKOFF_SPEED) {
		DebugPrint("kickoff");
		groundPlane = false;
		walking = false;
		return;
	}
	// Too steep to stand on: the plane still clips the velocity, but the player is not walking.
	// Its speed along gravity is limited to 150.
	if (groundTrace.c.normal * -gravityNormal < MIN_WALK_NORMAL) {
		DebugPrint("steep");
		if (current.velocity * gravityNormal > STEEP_SLIDE) {
			current.velocity -= (current.velocity * gravityNormal - STEEP_SLIDE) * gravityNormal;
		}
		groundPlane = true;
		walking = false;
		return;
	}
	groundPlane = true;
	walking = true;
	// Touching walkable ground ends a jump out of the water early.
	if (current.movementFlags & PMF_TIME_WATERJUMP) {
		current.movementFlags &= ~(PMF_TIME_WATERJUMP | PMF_TIME_LAND);
		current.movementTime = 0;
	}
	// Only a first touch at more than 200 downwards starts the landing timer. While it runs,
	// CheckLadder and CheckWaterJump refuse.
	if (!hadGroundContacts && current.velocity * -gravityNormal < -LAND_SPEED) {
		current.movementFlags |= PMF_TIME_LAND;
		current.movementTime = LAND_TIME;
	}
	self->Collide(groundTrace, current.velocity);
	if (groundEntity) {
		const axImpactInfo info = groundEntity->GetImpactInfo(self, groundTrace.c.clipIdentifier, groundTrace.c.point);
		if (info.invMass != 0.0f) {
			// The factor equals a tenth of the mass of what is stood on: an inverse mass of 0.02,
			// a mass of 50, gives 5 times the velocity. An inverse mass of zero is excluded above
			// because it would divide by zero.
			groundEntity->ApplyImpulse(self, groundTrace.c.clipIdentifier, groundTrace.c.point,
				current.velocity * (0.1f / info.invMass));
		}
	}
}

// Settles stance, model height and crouching speed. It runs after CheckLadder, since on a ladder a
// negative upMove means climbing down and must not start a crouch, and before the modes, which
// scale input by playerSpeed.
void axPhysics_Player::CheckDuck() {
	float maxZ;
	if (current.movementType == PM_DEAD) {
		maxZ = pm_deadheight.GetFloat();
	} else {
		if (command.upMove < 0 && !ladder) {
			current.movementFlags |= PMF_DUCKED;
		} else if (current.movementFlags & PMF_DUCKED) {
			axTraceResult trace;
			const axVec3 end = current.origin - (pm_normalheight.GetFloat() - pm_crouchheight.GetFloat()) * gravityNormal;
			// Standing up needs headroom: the model, still crouched, is swept upwards by the
			// height difference, and any hit keeps the player ducked until a later tic.
			Trace(trace, current.origin, end);
			if (trace.fraction >= 1.0f) {
				current.movementFlags &= ~PMF_DUCKED;
			}
		}
		if (current.movementFlags & PMF_DUCKED) {
			playerSpeed = crouchSpeed;
			maxZ = pm_crouchheight.GetFloat();
		} else {
			maxZ = pm_normalheight.GetFloat();
		}
	}
	// The model is rebuilt only when its height changes; just the top moves, so the feet stay
	// where they are.
	if (clipModel->GetBounds()[1][2] != maxZ) {
		axBounds bounds = clipModel->GetBounds();
		bounds[1][2] = maxZ;
		axTraceModel trm;
		if (pm_usecylinder.GetBool()) {
			trm.SetupCylinder(bounds, 8);
		} else {
			trm.SetupBox(bounds);
		}
		clipModel->LoadModel(trm);
	}
}

void axPhysics_Player::CheckLadder() {
	// Any running timer keeps the player off ladders, so a knock-back or a hard landing cannot end
	// in a grab.
	if (current.movementTime) {
		return;
	}
	if (walking && command.forwardMove <= 0) {
		return;
	}
	axVec3 forward = RemoveComponent(viewForward, gravityNormal);
	forward.Normalize();
	// On the ground the ladder has to be practically touching, while in the air the player catches
	// it from up to 48 units ahead.
	const float distance = walking ? 1.0f : 48.0f;
	axTraceResult trace;
	Trace(trace, current.origin, current.origin + distance * forward);
	if (trace.fraction >= 1.0f || !trace.c.material || !(trace.c.material->GetSurfaceFlags() & SURF_LADDER)) {
		return;
	}
	axTraceResult up;
	// Looks again from three quarters of a step higher. Near the top the raised model clears the
	// ladder and the climb ends, so that the player can step off.
	Trace(up, current.origin, current.origin - gravityNormal * (maxStepHeight * 0.75f));
	Trace(trace, up.endpos, up.endpos + distance * forward);
	if (trace.fraction < 1.0f && trace.c.material && (trace.c.material->GetSurfaceFlags() & SURF_LADDER)) {
		ladder = true;
		ladderNormal = trace.c.normal;
	}
}

bool axPhysics_Player::CheckJump() {
	if (command.upMove < JUMP_INPUT) {
		return false;
	}
	// The key has to be released between jumps, and a crouched player cannot jump.
	if (current.movementFlags & (PMF_JUMP_HELD | PMF_DUCKED)) {
		return false;
	}
	groundPlane = false;
	walking = false;
	current.movementFlags |= PMF_JUMP_HELD | PMF_JUMPED;
	// The launch speed that just reaches maxJumpHeight is the root of 2 * height * gravity: height
	// 50 and gravity 1000 give about 316. It is added to the present velocity, so running speed
	// carries into the jump.
	current.velocity += axMath::Sqrt(2.0f * maxJumpHeight * gravityVector.Length()) * -gravityNormal;
	return true;
}

bool axPhysics_Player::CheckWaterJump() {
	if (current.movementTime) {
		return false;
	}
	if (waterLevel != WATERLEVEL_WAIST) {
		return false;
	}
	axVec3 flatforward = RemoveComponent(viewForward, gravityNormal);
	flatforward.Normalize();
	axVec3 spot = current.origin + 30.0f * flatforward - 4.0f * gravityNormal;
	// Looks for a ledge ahead: the point 30 forward and 4 up must be solid, and the one 16 above
	// it must be empty of everything, water included.
	if (!(gameLocal.clip.Contents(spot, nullptr, axMat3::identity, -1, self) & CONTENTS_SOLID)) {
		return false;
	}
	spot -= 16.0f * gravityNormal;
	if (gameLocal.clip.Contents(spot, nullptr, axMat3::identity, -1, self)) {
		return false;
	}
	// Replaces the old velocity entirely with a leap forward and up; the timer flag makes
	// WaterJumpMove carry it through the next tics.
	current.velocity = 200.0f * viewForward - 350.0f * gravityNormal;
	current.movementFlags |= PMF_TIME_WATERJUMP;
	current.movementTime = WATERJUMP_TIME;
	return true;
}

// Samples three points, just above the feet, at half height and just below the top, and stops at
// the first one outside water. It uses the current bounds, so crouching can raise the level.
void axPhysics_Player::SetWaterLevel() {
	waterLevel = WATERLEVEL_NONE;
	waterType = 0;
	const axBounds &bounds = clipModel->GetBounds();
	axVec3 point = current.origin - (bounds[0][2] + 1.0f) * gravityNormal;
	int contents = gameLocal.clip.Contents(point, nullptr, axMat3::identity, -1, self);
	if (!(contents & CONTENTS_WATER)) {
		return;
	}
	waterType = contents;
	waterLevel = WATERLEVEL_FEET;
	point = current.origin - (bounds[1][2] - bounds[0][2]) * 0.5f * gravityNormal;
	contents = gameLocal.clip.Contents(point, nullptr, axMat3::identity, -1, self);
	if (contents & CONTENTS_WATER) {
		waterLevel = WATERLEVEL_WAIST;
		point = current.origin - (bounds[1][2] - 1.0f) * gravityNormal;
		contents = gameLocal.clip.Contents(point, nullptr, axMat3::identity, -1, self);
		if (contents & CONTENTS_WATER) {
			waterLevel = WATERLEVEL_HEAD;
		}
	}
}

void axPhysics_Player::DropTimers() {
	if (current.movementTime) {
		// A timer that would run out within this tic ends now, flags included: 10 ms left in a 16
		// ms tic gives 0, never a negative rest.
		if (framemsec >= current.movementTime) {
			current.movementFlags &= ~PMF_ALL_TIMES;
			current.movementTime = 0;
		} else {
			current.movementTime -= framemsec;
		}
	}
}

void axPhysics_Player::MovePlayer(int msec) {
	framemsec = msec;
	frametime = framemsec * 0.001f;
	moveCount++;
	playerSpeed = walkSpeed;
	// These flags describe one tic only, so queries made after the move see just what this move
	// did.
	current.movementFlags &= ~(PMF_JUMPED | PMF_STEPPED_UP | PMF_STEPPED_DOWN);
	current.stepUp = 0.0f;
	if (command.upMove < JUMP_INPUT) {
		current.movementFlags &= ~PMF_JUMP_HELD;
	}
	walking = false;
	groundPlane = false;
	ladder = false;
	// A frozen player keeps its velocity and its timers do not run down.
	if (current.movementType == PM_FREEZE) {
		return;
	}
	// Friction and input are meant to act on the player's own speed, not on what a pusher added.
	current.velocity -= current.pushVelocity;
	viewForward = viewAngles.ToForward() * clipModelAxis;
	// With gravity (0, 0, -1) and a view along (1, 0, 0) this gives (0, -1, 0). Gravity takes the
	// place of a fixed up axis, so the result is always level.
	viewRight = gravityNormal.Cross(viewForward);
	viewRight.Normalize();
	if (current.movementType == PM_SPECTATOR) {
		SpectatorMove();
		DropTimers();
		return;
	}
	if (current.movementType == PM_NOCLIP) {
		NoclipMove();
		DropTimers();
		return;
	}
	if (current.movementType == PM_DEAD) {
		command.forwardMove = 0;
		command.rightMove = 0;
		command.upMove = 0;
	}
	SetWaterLevel();
	// The order counts: CheckLadder needs walking from here, CheckDuck needs ladder, and the
	// choice of mode below needs the flags DropTimers leaves.
	CheckGround();
	CheckLadder();
	CheckDuck();
	DropTimers();
	if (current.movementType == PM_DEAD) {
		DeadMove();
	} else if (ladder) {
		// The first match wins, so a ladder takes precedence over water, and a running water jump
		// over swimming.
		LadderMove();
	} else if (current.movementFlags & PMF_TIME_WATERJUMP) {
		WaterJumpMove();
	} else if (waterLevel > WATERLEVEL_FEET) {
		WaterMove();
	} else if (walking) {
		WalkMove();
	} else {
		AirMove();
	}
	// Checked again at the new place, so that the queries and the contacts used by the next tic
	// match where the player ended up.
	SetWaterLevel();
	CheckGround();
	current.velocity += current.pushVelocity;
	current.pushVelocity.Zero();
}

bool axPhysics_Player::Evaluate(int timeStepMSec, int) {
	// Cleared here because the frozen, spectator and noclip paths never sample water and would
	// otherwise keep an old level.
	waterLevel = WATERLEVEL_NONE;
	waterType = 0;
	const axVec3 oldOrigin = current.origin;
	clipModel->Unlink();
	if (masterEntity) {
		FollowMaster(current.origin, current.localOrigin);
		// A step of no time places the player and keeps its velocity.
		if (timeStepMSec > 0) {
			// With a master the velocity is worked out from the distance covered: 2 units in 16 ms
			// gives about 125 per second.
			current.velocity = (current.origin - oldOrigin) * (999.99994f / timeStepMSec);
		}
		return true;
	}
	WakeContactEntities();
	// A step of no time moves nothing and keeps the velocity.
	if (timeStepMSec > 0) {
		MovePlayer(timeStepMSec);
	}
	LinkAtOrigin();
	// Only warns; the position is not corrected.
	if (IsOutsideWorldBounds()) {
		gameLocal.Warning("clip model outside world bounds for entity '%s' at (%s)", self->GetName(),
			current.origin.ToString(0));
	}
	return true;
}
