// Field-by-field equality of two render entity records.
#include "renderer/world/ParmsCompare.h"

namespace {

// Compares element by element, since == on two arrays would only compare their addresses. For
// float elements 0.0 equals -0.0, and a NaN makes two records differ even when their bits match.
template <class T, int n> bool ArraysEqual(const T (&a)[n], const T (&b)[n]) {
	for (int i = 0; i < n; i++) {
		if (!(a[i] == b[i])) {
			return false;
		}
	}
	return true;
}

} // namespace

// UpdateEntityDef drops an update that compares equal here, so a field left out of this list would
// have its changes ignored. The joints are compared by pointer: new joint values behind the same
// pointer still count as equal, which is why that caller tests joints for null first.
bool R_RenderEntityParmsEqual(const renderEntity_t &a, const renderEntity_t &b) {
	return a.hModel == b.hModel && a.entityNum == b.entityNum && a.bodyId == b.bodyId && a.bounds == b.bounds &&
		   a.callback == b.callback && a.callbackArgument == b.callbackArgument &&
		   a.suppressSurfaceInView == b.suppressSurfaceInView && a.suppressShadowInView == b.suppressShadowInView &&
		   a.suppressShadowForLight == b.suppressShadowForLight && a.allowSurfaceInView == b.allowSurfaceInView &&
		   a.origin == b.origin && a.axis == b.axis && a.overrideMaterial == b.overrideMaterial &&
		   a.referenceMaterial == b.referenceMaterial && a.overrideSkin == b.overrideSkin &&
		   a.soundEmitter == b.soundEmitter && ArraysEqual(a.shaderParms, b.shaderParms) && ArraysEqual(a.gui, b.gui) &&
		   a.remoteView == b.remoteView && a.numJoints == b.numJoints && a.joints == b.joints &&
		   a.depthHackAmount == b.depthHackAmount && a.noSelfShadow == b.noSelfShadow && a.noShadow == b.noShadow &&
		   a.noDynamicInteractions == b.noDynamicInteractions && a.viewModelDepthHack == b.viewModelDepthHack &&
		   a.forceUpdate == b.forceUpdate && a.timeScaleGroup == b.timeScaleGroup && a.xrayMode == b.xrayMode;
}
