// The extern declarations of every game console variable.
#ifndef VORN3_GAME_FRAMEWORK_GAMECVARS_H
#define VORN3_GAME_FRAMEWORK_GAMECVARS_H

#include "framework/CVarSystem.h"

// The game module's console variables.

// Game (prefix g_).
extern axCVar g_version;
// An extern line announces an object without creating it: no storage is reserved here, no
// constructor runs, and no default value is set. The program needs exactly one definition of a
// variable that it uses, with the same name and type. If that definition is absent, a use still
// compiles and then fails at link time.
extern axCVar g_cinematic;
extern axCVar g_cinematicMaxSkipTime;
extern axCVar g_muzzleFlash;
extern axCVar g_projectileLights;
extern axCVar g_bloodEffects;
extern axCVar g_doubleVision;
extern axCVar g_monsters;
extern axCVar g_decals;
extern axCVar g_knockback;
// The order of these lines does not set the order of construction, which follows the definitions
// within their own source file. Where a definition needs run-time construction, its order relative
// to globals in other source files is not fixed, so a global constructor elsewhere must not rely
// on g_skill or its neighbours being ready.
extern axCVar g_skill;
extern axCVar g_nightmare;
extern axCVar g_gravity;
extern axCVar g_skipFX;
extern axCVar g_skipParticles;
extern axCVar g_lms_bind_run_once;
extern axCVar g_disasm;
extern axCVar g_debugBounds;
extern axCVar g_debugAnim;
extern axCVar g_debugMove;
extern axCVar g_debugDamage;
extern axCVar g_debugWeapon;
extern axCVar g_debugScript;
extern axCVar g_debugMover;
extern axCVar g_debugTriggers;
extern axCVar g_debugCinematic;
extern axCVar g_stopTime;
extern axCVar g_damageScale;
extern axCVar g_armorProtection;
// This is a separate object from g_armorProtection. Nothing declared here links the two, so a
// change to one does not by itself carry over to the other.
extern axCVar g_armorProtectionMP;
extern axCVar g_useDynamicProtection;
extern axCVar g_healthTakeTime;
extern axCVar g_healthTakeAmt;
extern axCVar g_healthTakeLimit;
extern axCVar g_showPVS;
extern axCVar g_showTargets;
extern axCVar g_showTriggers;
extern axCVar g_showCollisionWorld;
extern axCVar g_showCollisionModels;
extern axCVar g_showCollisionTraces;
extern axCVar g_maxShowDistance;
extern axCVar g_showEntityInfo;
extern axCVar g_showviewpos;
extern axCVar g_showcamerainfo;
extern axCVar g_showTestModelFrame;
extern axCVar g_showActiveEntities;
extern axCVar g_showEnemies;
extern axCVar g_frametime;
extern axCVar g_timeEntities;
extern axCVar g_dvTime;
extern axCVar g_dvAmplitude;
extern axCVar g_dvFrequency;
extern axCVar g_kickTime;
extern axCVar g_kickAmplitude;
extern axCVar g_blobTime;
extern axCVar g_blobSize;
extern axCVar g_testHealthVision;
extern axCVar g_editEntityMode;
extern axCVar g_dragEntity;
extern axCVar g_dragDamping;
extern axCVar g_dragShowSelection;
extern axCVar g_dropItemRotation;
extern axCVar g_vehicleVelocity;
extern axCVar g_vehicleForce;
extern axCVar g_vehicleSuspensionUp;
extern axCVar g_vehicleSuspensionDown;
extern axCVar g_vehicleSuspensionKCompress;
extern axCVar g_vehicleSuspensionDamping;
extern axCVar g_vehicleTireFriction;
extern axCVar g_showPlayerShadow;
extern axCVar g_showHud;
extern axCVar g_showProjectilePct;
extern axCVar g_showBrass;
extern axCVar g_gunX;
extern axCVar g_gunY;
extern axCVar g_gunZ;
extern axCVar g_viewNodalX;
extern axCVar g_viewNodalZ;
extern axCVar g_fov;
extern axCVar g_skipViewEffects;
extern axCVar g_mpWeaponAngleScale;
extern axCVar g_testParticle;
extern axCVar g_testParticleName;
extern axCVar g_testModelRotate;
extern axCVar g_testPostProcess;
extern axCVar g_testModelAnimate;
extern axCVar g_testModelBlend;
extern axCVar g_testDeath;
extern axCVar g_exportMask;
extern axCVar g_flushSave;
// Both g_password and the unprefixed password are declared in this header with the same type, so
// the compiler accepts either one where the other was meant.
extern axCVar g_password;
extern axCVar g_countDown;
extern axCVar g_gameReviewPause;
extern axCVar g_TDMArrows;
extern axCVar g_balanceTDM;
extern axCVar g_voteFlags;
extern axCVar g_spectatorChat;
extern axCVar g_mapCycle;

// Other names.
extern axCVar gamename;
// These names sit in the global namespace without a group prefix, so they collide or get hidden
// more easily. A local variable or parameter called password or developer hides the global within
// its scope, where ::password or ::developer still reaches it.
extern axCVar gamedate;
extern axCVar s_music_vol;
extern axCVar developer;
extern axCVar r_aspectRatio;
extern axCVar password;
extern axCVar mod_validSkins;

// Server information (prefix si_).
extern axCVar si_name;
extern axCVar si_gameType;
extern axCVar si_map;
extern axCVar si_maxPlayers;
extern axCVar si_fragLimit;
extern axCVar si_timeLimit;
extern axCVar si_teamDamage;
extern axCVar si_warmup;
extern axCVar si_usePass;
extern axCVar si_pure;
extern axCVar si_spectators;
extern axCVar si_serverURL;

// Player settings (prefix ui_).
extern axCVar ui_name;
// With external linkage there is one shared object for the program, not a copy for each source
// file that includes this header. The declarations are not const, so an including file can modify
// the object, and other files then see that change.
extern axCVar ui_skin;
extern axCVar ui_team;
extern axCVar ui_autoSwitch;
extern axCVar ui_autoReload;
extern axCVar ui_showGun;
extern axCVar ui_ready;
extern axCVar ui_spectate;
extern axCVar ui_chat;
extern axCVar ui_autoRun;

// AI debugging (prefix ai_).
extern axCVar ai_debugScript;
extern axCVar ai_debugMove;
extern axCVar ai_debugTrajectory;
extern axCVar ai_testPredictPath;
extern axCVar ai_showCombatNodes;
extern axCVar ai_showPaths;
extern axCVar ai_showObstacleAvoidance;
extern axCVar ai_blockedFailSafe;

// Inverse kinematics (prefix ik_).
extern axCVar ik_enable;
extern axCVar ik_debug;

// Articulated figures (prefix af_).
extern axCVar af_useLinearTime;
// The type is axCVar whatever kind of value is held, so af_useLinearTime and af_maxLinearVelocity
// look alike to the compiler. Check the definition before deciding how to read or set one.
extern axCVar af_useImpulseFriction;
extern axCVar af_useJointImpulseFriction;
extern axCVar af_useSymmetry;
extern axCVar af_skipSelfCollision;
extern axCVar af_skipLimits;
extern axCVar af_skipFriction;
extern axCVar af_forceFriction;
extern axCVar af_maxLinearVelocity;
extern axCVar af_maxAngularVelocity;
extern axCVar af_timeScale;
extern axCVar af_jointFrictionScale;
extern axCVar af_contactFrictionScale;
extern axCVar af_highlightBody;
extern axCVar af_highlightConstraint;
extern axCVar af_showTimings;
extern axCVar af_showConstraints;
extern axCVar af_showConstraintNames;
extern axCVar af_showConstrainedBodies;
extern axCVar af_showPrimaryOnly;
extern axCVar af_showTrees;
extern axCVar af_showLimits;
extern axCVar af_showBodies;
extern axCVar af_showBodyNames;
extern axCVar af_showMass;
extern axCVar af_showTotalMass;
extern axCVar af_showInertia;
extern axCVar af_showVelocity;
extern axCVar af_showActive;
extern axCVar af_testSolid;

// Rigid bodies (prefix rb_).
extern axCVar rb_showTimings;
// Only the prefix separates this group from its af_ counterparts: rb_showVelocity and
// af_showVelocity are different objects, and setting one leaves the other as it was.
extern axCVar rb_showBodies;
extern axCVar rb_showMass;
extern axCVar rb_showInertia;
extern axCVar rb_showVelocity;
extern axCVar rb_showActive;

// Player movement (prefix pm_).
extern axCVar pm_jumpheight;
extern axCVar pm_stepsize;
extern axCVar pm_crouchspeed;
extern axCVar pm_walkspeed;
extern axCVar pm_runspeed;
extern axCVar pm_noclipspeed;
extern axCVar pm_spectatespeed;
extern axCVar pm_spectatebbox;
extern axCVar pm_usecylinder;
// The declarations impose no relation between pm_minviewpitch and pm_maxviewpitch. Code that needs
// the minimum to stay below the maximum cannot take that from this header.
extern axCVar pm_minviewpitch;
extern axCVar pm_maxviewpitch;
extern axCVar pm_stamina;
extern axCVar pm_staminathreshold;
extern axCVar pm_staminarate;
extern axCVar pm_crouchheight;
extern axCVar pm_crouchviewheight;
extern axCVar pm_normalheight;
extern axCVar pm_normalviewheight;
extern axCVar pm_deadheight;
extern axCVar pm_deadviewheight;
extern axCVar pm_crouchrate;
extern axCVar pm_bboxwidth;
extern axCVar pm_crouchbob;
extern axCVar pm_walkbob;
extern axCVar pm_runbob;
extern axCVar pm_runpitch;
extern axCVar pm_runroll;
extern axCVar pm_bobup;
extern axCVar pm_bobpitch;
extern axCVar pm_bobroll;
extern axCVar pm_thirdPersonRange;
extern axCVar pm_thirdPersonHeight;
extern axCVar pm_thirdPersonAngle;
extern axCVar pm_thirdPersonClip;
// This full name is also the start of five others, such as pm_thirdPersonRange and
// pm_thirdPersonDeath, so a rename by plain text replacement would alter those too. Match whole
// words.
extern axCVar pm_thirdPerson;
extern axCVar pm_thirdPersonDeath;
extern axCVar pm_modelView;
extern axCVar pm_air;

// Navigation debugging (prefix aas_).
extern axCVar aas_test;
// Removing a declaration stops the files that rely on it from compiling, while removing just the
// definition shows up later, at link time. Change both together.
extern axCVar aas_showAreas;
extern axCVar aas_showPath;
extern axCVar aas_showFlyPath;
extern axCVar aas_showWallEdges;
extern axCVar aas_showHideArea;
extern axCVar aas_pullPlayer;
extern axCVar aas_randomPullPlayer;
extern axCVar aas_goalArea;
extern axCVar aas_showPushIntoArea;

// Networking (prefix net_).
extern axCVar net_clientShowSnapshot;
extern axCVar net_clientShowSnapshotRadius;
extern axCVar net_clientSmoothing;
extern axCVar net_clientSelfSmoothing;
extern axCVar net_clientLagOMeter;
extern axCVar net_clientPredictGUI;
// Client and server variables are declared side by side with no preprocessor condition, so code
// that includes this header can name both kinds in any build.
extern axCVar net_serverDownload;
extern axCVar net_serverDlBaseURL;
extern axCVar net_serverDlTable;

#endif
