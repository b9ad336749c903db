// The definitions of the game module's console variables, by owner prefix,
// with their candidate value lists.
#include "game/framework/GameCVars.h"

#include "framework/Version.h"
#include "framework/CmdSystem.h"
#include "lib/core/Str.h"
#include "lib/text/CmdArgs.h"

// The game's version text, formatted before g_version links itself.
static const char *GameVersionText() {
	// The buffer is static because the caller receives a pointer into it; a local array would be
	// gone on return. Being inside the function, it also exists whenever the initialiser of
	// g_version asks for it, whatever the order of the other globals. A second call would write
	// the same text again, as its pieces are fixed at compile time.
	static char text[256];
	// With ENGINE_VERSION "A" and BUILD_NUMBER 7 the text begins "A.7-release amigaos4-ppc" and
	// ends in the date and time. These are the moment this source file was compiled, so a build
	// that recompiles other files alone keeps the old stamp. ENGINE_VERSION must be a C string and
	// BUILD_NUMBER an int to match the format.
	axStr::snPrintf(text, sizeof(text), "%s.%d%s %s-%s %s %s", ENGINE_VERSION, BUILD_NUMBER, "-release", "amigaos4", "ppc",
		__DATE__, __TIME__);
	// The pointer stays valid until the program ends, so g_version may hold on to it or copy from
	// it.
	return text;
}

// Completion for si_map, which takes the address of this function while globals are still being
// constructed. That is harmless to order because cmdSystem is not touched until somebody asks for
// a completion, by which time it must have been set.
static void CompleteMapName(const axCmdArgs &args, argCompletionCallback_t callback) {
	cmdSystem->ArgCompletionFolderExtension(args, callback, "maps/", true, ".map", nullptr);
}

// Candidate lists; each variable's default is the first entry.
static const char *si_gameTypeValues[] = {"singleplayer", "braskDM", "Tourney", "Team DM", "Last Man", nullptr};
// The game types the rules know: the offered ones, and "deathmatch", which
// names the same type as "braskDM".
static const char *si_gameTypeTaken[] = {"singleplayer", "braskDM", "Tourney", "Team DM", "Last Man", "deathmatch",
	nullptr};
// The colour skins, then the skins the multiplayer menu offers
// (mod_validSkins): a setting with a list takes no other value, and the
// menu's choice must hold.
static const char *ui_skinValues[] = {"skins/characters/player/vornguy_green", "skins/characters/player/vornguy_red", "skins/characters/player/vornguy_blue", "skins/characters/player/vornguy_yellow", "skins/characters/player/vornguy_indigo", "skins/characters/player/vornguy_black", "skins/characters/player/vornguy_tan", "skins/characters/player/vornguy_white",
	"skins/characters/player/marine_mp", "skins/characters/player/marine_mp_green", "skins/characters/player/marine_mp_blue", "skins/characters/player/marine_mp_red", "skins/characters/player/marine_mp_yellow", nullptr};
// No count travels with the list, so the closing nullptr marks its end and has to stay last.
// ui_team uses the array twice, as the values it takes and as the candidates it offers, so an
// entry added here changes both.
static const char *ui_teamValues[] = {"Red", "Blue", nullptr};
// ui_ready receives this list as completion candidates and not as a value list, as ui_team does.
// The setting is text and no 0 or 1 flag: code that reads it has to compare against these exact
// words, and renaming one means changing those comparisons too.
static const char *ui_readyValues[] = {"Not Ready", "Ready", nullptr};
// Candidates for ui_spectate, again handed over for completion alone. "Play" comes first and is
// also written out as the default in the definition, so the two need to change together.
static const char *ui_spectateValues[] = {"Play", "Spectate", nullptr};

// Game (prefix g_).
axCVar g_version("g_version", GameVersionText(), CVAR_GAME | CVAR_ROM, "game version");
// This shows the usual form of a switch here: name, default as text, flags, help and the boolean
// completer. Numbers may put a lower and an upper bound before the completer, and text settings
// may put a list of values there.
axCVar g_cinematic("g_cinematic", "1", CVAR_BOOL | CVAR_GAME, "skips updating entities that aren't marked 'cinematic' '1' during cinematics", axCmdSystem::CompleteBoolean);
// Counted in seconds: the default is ten minutes and the upper bound one hour. The limit is what
// ends a skip when a cinematic never finishes, so a very large value brings back the long wait it
// is there to cut short.
axCVar g_cinematicMaxSkipTime("g_cinematicMaxSkipTime", "600", CVAR_FLOAT | CVAR_GAME, "# of seconds to allow game to run when skipping cinematic.  prevents lock-up when cinematic doesn't end.", 0, 3600);
axCVar g_muzzleFlash("g_muzzleFlash", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "show muzzle flashes", axCmdSystem::CompleteBoolean);
axCVar g_projectileLights("g_projectileLights", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "show dynamic lights on projectiles", axCmdSystem::CompleteBoolean);
axCVar g_bloodEffects("g_bloodEffects", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "show blood splats, sprays and gibs", axCmdSystem::CompleteBoolean);
axCVar g_doubleVision("g_doubleVision", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "show double vision when taking damage", axCmdSystem::CompleteBoolean);
// No CVAR_ARCHIVE here, while the effect switches around it have it: this one changes what is in
// the game and not how it looks, so it is not marked as a lasting preference.
axCVar g_monsters("g_monsters", "1", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_decals("g_decals", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "show decals such as bullet holes", axCmdSystem::CompleteBoolean);
// No bounds are given, so the definition itself does not rule out zero or a negative number. Code
// that multiplies by this value has to cope with both.
axCVar g_knockback("g_knockback", "1000", CVAR_INTEGER | CVAR_GAME, "");
// The definition sets no range for the skill number. Code that uses it as an index or in a switch
// has to limit it first, or have a branch for values it does not know.
axCVar g_skill("g_skill", "1", CVAR_INTEGER | CVAR_GAME, "");
axCVar g_nightmare("g_nightmare", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "if nightmare mode is allowed", axCmdSystem::CompleteBoolean);
axCVar g_gravity("g_gravity", "1066", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_skipFX("g_skipFX", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_skipParticles("g_skipParticles", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_lms_bind_run_once("g_lms_bind_run_once", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "Rebind all controls once for LMS.", axCmdSystem::CompleteBoolean);
// The listing is produced at the moment a script is compiled, so turning this on afterwards yields
// nothing until scripts are compiled again.
axCVar g_disasm("g_disasm", "0", CVAR_BOOL | CVAR_GAME, "disassemble script into base/script/disasm.txt on the local drive when script is compiled", axCmdSystem::CompleteBoolean);
axCVar g_debugBounds("g_debugBounds", "0", CVAR_BOOL | CVAR_GAME, "checks for models with bounds > 2048", axCmdSystem::CompleteBoolean);
// Off is -1 and not 0, because 0 would be read as the number of an entity. A test such as
// "non-zero means on" would be wrong for this variable.
axCVar g_debugAnim("g_debugAnim", "-1", CVAR_INTEGER | CVAR_GAME, "displays information on which animations are playing on the specified entity number.  set to -1 to disable.");
axCVar g_debugMove("g_debugMove", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugDamage("g_debugDamage", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugWeapon("g_debugWeapon", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugScript("g_debugScript", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugMover("g_debugMover", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugTriggers("g_debugTriggers", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_debugCinematic("g_debugCinematic", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_stopTime("g_stopTime", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
// A plain factor on the final damage: 1 leaves it alone, and 0.5 turns a hit of 20 into 10. It is
// text until read, so the default "1" still stands for a float.
axCVar g_damageScale("g_damageScale", "1", CVAR_FLOAT | CVAR_GAME | CVAR_ARCHIVE, "scale final damage on player by this factor");
// The share is written as a fraction. At 0.3, a hit of 50 puts 15 on the armor and leaves 35 for
// the player. To get 30 percent, enter 0.3 and not 30.
axCVar g_armorProtection("g_armorProtection", "0.3", CVAR_FLOAT | CVAR_GAME | CVAR_ARCHIVE, "armor takes this percentage of damage");
// The multiplayer counterpart of g_armorProtection, kept apart so that tuning one mode leaves the
// other as it was. At 0.6 the same hit of 50 puts 30 on the armor and leaves 20.
axCVar g_armorProtectionMP("g_armorProtectionMP", "0.6", CVAR_FLOAT | CVAR_GAME | CVAR_ARCHIVE, "armor takes this percentage of damage in mp");
// On by default, so damage measured in play need not equal what g_damageScale and the armor shares
// give on their own. Turn it off when checking those numbers.
axCVar g_useDynamicProtection("g_useDynamicProtection", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "scale damage and armor dynamically to keep the player alive more often", axCmdSystem::CompleteBoolean);
// Works together with the next two variables: one says how often, one how much and one where to
// stop. The help text names no unit for the interval, so check the reading code before changing
// it.
axCVar g_healthTakeTime("g_healthTakeTime", "5", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE, "how often to take health in nightmare mode");
axCVar g_healthTakeAmt("g_healthTakeAmt", "5", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE, "how much health to take in nightmare mode");
// The floor for the nightmare drain. Starting at 100 health and losing 5 each time, the player
// reaches 25 after 15 takes. A limit at or above the current health leaves nothing to take.
axCVar g_healthTakeLimit("g_healthTakeLimit", "25", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE, "how low can health get taken in nightmare mode");
// Bounded to 0 through 2 but without a completer, so the console has no candidates to suggest for
// it.
axCVar g_showPVS("g_showPVS", "0", CVAR_INTEGER | CVAR_GAME, "", 0, 2);
axCVar g_showTargets("g_showTargets", "0", CVAR_BOOL | CVAR_GAME, "draws entities and their targets.  hidden entities are drawn grey.", axCmdSystem::CompleteBoolean);
axCVar g_showTriggers("g_showTriggers", "0", CVAR_BOOL | CVAR_GAME, "draws trigger entities (orange) and their targets (green).  disabled triggers are drawn grey.", axCmdSystem::CompleteBoolean);
axCVar g_showCollisionWorld("g_showCollisionWorld", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_showCollisionModels("g_showCollisionModels", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_showCollisionTraces("g_showCollisionTraces", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_maxShowDistance("g_maxShowDistance", "128", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_showEntityInfo("g_showEntityInfo", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_showviewpos("g_showviewpos", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_showcamerainfo("g_showcamerainfo", "0", CVAR_GAME | CVAR_ARCHIVE, "displays the current frame # for the camera when playing cinematics");
axCVar g_showTestModelFrame("g_showTestModelFrame", "0", CVAR_BOOL | CVAR_GAME, "displays the current animation and frame # for testmodels", axCmdSystem::CompleteBoolean);
axCVar g_showActiveEntities("g_showActiveEntities", "0", CVAR_BOOL | CVAR_GAME, "draws boxes around thinking entities.  dormant entities (outside of pvs) are drawn yellow.  non-dormant are green.", axCmdSystem::CompleteBoolean);
axCVar g_showEnemies("g_showEnemies", "0", CVAR_BOOL | CVAR_GAME, "draws boxes around monsters that have targeted the the player", axCmdSystem::CompleteBoolean);
axCVar g_frametime("g_frametime", "0", CVAR_BOOL | CVAR_GAME, "displays timing information for each game frame", axCmdSystem::CompleteBoolean);
// The value is both the switch and the threshold, in milliseconds. 0 turns the report off, and
// since it is a float, 0.5 picks out entities that think for longer than half a millisecond.
axCVar g_timeEntities("g_timeEntities", "0", CVAR_FLOAT | CVAR_GAME, "when non-zero, shows entities whose think functions exceeded the # of milliseconds specified");
axCVar g_dvTime("g_dvTime", "1", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_dvAmplitude("g_dvAmplitude", "0.001", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_dvFrequency("g_dvFrequency", "0.5", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_kickTime("g_kickTime", "1", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_kickAmplitude("g_kickAmplitude", "0.0001", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_blobTime("g_blobTime", "1", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_blobSize("g_blobSize", "1", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_testHealthVision("g_testHealthVision", "0", CVAR_FLOAT | CVAR_GAME, "");
// The range stands here three times: as bounds, as the template arguments of the completer and as
// the modes listed in the help text. A new mode 8 has to be added to all three, or it will be
// refused, not suggested or not explained.
axCVar g_editEntityMode("g_editEntityMode", "0", CVAR_INTEGER | CVAR_GAME, "0 = off\n1 = lights\n2 = sounds\n3 = articulated figures\n4 = particle systems\n5 = monsters\n6 = entity names\n7 = entity models", 0, 7, axCmdSystem::CompleteIntegerRange<0, 7>);
axCVar g_dragEntity("g_dragEntity", "0", CVAR_BOOL | CVAR_GAME, "allows dragging physics objects around by placing the crosshair over them and holding the fire button", axCmdSystem::CompleteBoolean);
axCVar g_dragDamping("g_dragDamping", "0.5", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_dragShowSelection("g_dragShowSelection", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_dropItemRotation("g_dropItemRotation", "", CVAR_GAME, "");
axCVar g_vehicleVelocity("g_vehicleVelocity", "1000", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleForce("g_vehicleForce", "50000", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleSuspensionUp("g_vehicleSuspensionUp", "32", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleSuspensionDown("g_vehicleSuspensionDown", "20", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleSuspensionKCompress("g_vehicleSuspensionKCompress", "200", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleSuspensionDamping("g_vehicleSuspensionDamping", "400", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_vehicleTireFriction("g_vehicleTireFriction", "0.8", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_showPlayerShadow("g_showPlayerShadow", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "enables shadow of player model", axCmdSystem::CompleteBoolean);
axCVar g_showHud("g_showHud", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "", axCmdSystem::CompleteBoolean);
axCVar g_showProjectilePct("g_showProjectilePct", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "enables display of player hit percentage", axCmdSystem::CompleteBoolean);
axCVar g_showBrass("g_showBrass", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "enables ejected shells from weapon", axCmdSystem::CompleteBoolean);
axCVar g_gunX("g_gunX", "0", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_gunY("g_gunY", "0", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_gunZ("g_gunZ", "0", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_viewNodalX("g_viewNodalX", "0", CVAR_FLOAT | CVAR_GAME, "");
axCVar g_viewNodalZ("g_viewNodalZ", "0", CVAR_FLOAT | CVAR_GAME, "");
// An integer, so the field of view is set in whole degrees. There are no bounds here; a projection
// breaks down at 0 and at 180 degrees, so the code that uses the value must keep it between them.
axCVar g_fov("g_fov", "90", CVAR_INTEGER | CVAR_GAME | CVAR_NOCHEAT, "");
axCVar g_skipViewEffects("g_skipViewEffects", "0", CVAR_BOOL | CVAR_GAME, "skip damage and other view effects", axCmdSystem::CompleteBoolean);
axCVar g_mpWeaponAngleScale("g_mpWeaponAngleScale", "0", CVAR_FLOAT | CVAR_GAME, "Control the weapon sway in MP");
// This number and the name in g_testParticleName form a pair that the particle editor sets. A
// value typed by hand can be overwritten while the editor is running.
axCVar g_testParticle("g_testParticle", "0", CVAR_INTEGER | CVAR_GAME, "test particle visualation, set by the particle editor");
axCVar g_testParticleName("g_testParticleName", "", CVAR_GAME, "name of the particle being tested by the particle editor");
axCVar g_testModelRotate("g_testModelRotate", "0", CVAR_GAME, "test model rotation speed");
axCVar g_testPostProcess("g_testPostProcess", "", CVAR_GAME, "name of material to draw over screen");
// 0 does not mean off here. It is the first of five ways to play the animation, so code must not
// treat a zero as "do not animate". As with g_editEntityMode, bounds, completer and help text have
// to agree.
axCVar g_testModelAnimate("g_testModelAnimate", "0", CVAR_INTEGER | CVAR_GAME, "test model animation,\n0 = cycle anim with origin reset\n1 = cycle anim with fixed origin\n2 = cycle anim with continuous origin\n3 = frame by frame with continuous origin\n4 = play anim once", 0, 4, axCmdSystem::CompleteIntegerRange<0, 4>);
axCVar g_testModelBlend("g_testModelBlend", "0", CVAR_INTEGER | CVAR_GAME, "number of frames to blend");
axCVar g_testDeath("g_testDeath", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar g_exportMask("g_exportMask", "", CVAR_GAME, "");
// With buffering, a crash in the middle of a save can lose the last writes and hide how far it
// got. Set to 1, the file keeps pace with the save code, at the price of many small slow writes.
axCVar g_flushSave("g_flushSave", "0", CVAR_BOOL | CVAR_GAME, "1 = don't buffer file writing for save games.", axCmdSystem::CompleteBoolean);
axCVar g_password("g_password", "", CVAR_GAME | CVAR_ARCHIVE, "game password");
// The lower bound is 4, so the pregame countdown cannot be set to nothing: players get at least
// four seconds. The upper bound is one hour.
axCVar g_countDown("g_countDown", "10", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE, "pregame countdown in seconds", 4, 3600);
// At least two seconds, so the final scores can always be seen for a moment. It carries
// CVAR_NETWORKSYNC, which g_countDown does not.
axCVar g_gameReviewPause("g_gameReviewPause", "10", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_NETWORKSYNC, "scores review time in seconds (at end game)", 2, 3600);
axCVar g_TDMArrows("g_TDMArrows", "1", CVAR_BOOL | CVAR_GAME | CVAR_NETWORKSYNC, "draw arrows over teammates in team deathmatch", axCmdSystem::CompleteBoolean);
axCVar g_balanceTDM("g_balanceTDM", "1", CVAR_BOOL | CVAR_GAME, "maintain even teams", axCmdSystem::CompleteBoolean);
// A set bit forbids a vote, so 0 allows them all. To forbid time limit, frag limit and kick, add
// 2, 4 and 16 and store 22; 255 forbids all eight. The order of the bits is part of the setting's
// meaning: since values are archived, a new vote should take the next bit, 8 (+256), and the old
// ones must not move.
axCVar g_voteFlags("g_voteFlags", "0", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_NETWORKSYNC, "vote flags. bit mask of votes not allowed on this server\nbit 0 (+1)   restart now\nbit 1 (+2)   time limit\nbit 2 (+4)   frag limit\nbit 3 (+8)   game type\nbit 4 (+16)  kick player\nbit 5 (+32)  change map\nbit 6 (+64)  spectators\nbit 7 (+128) next map");
axCVar g_spectatorChat("g_spectatorChat", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE, "let spectators talk to everyone during game", axCmdSystem::CompleteBoolean);
// The default is the bare name, without the extension that the help text shows for the script.
axCVar g_mapCycle("g_mapCycle", "mapcycle", CVAR_GAME | CVAR_ARCHIVE, "map cycling script for multiplayer games - see mapcycle.scriptcfg");

// Other names.
axCVar gamename("gamename", "baseVORN-1", CVAR_GAME | CVAR_SERVERINFO | CVAR_ROM, "");
// The compiler's date for this source file, the same one that goes into g_version, so the two
// always agree. Its form is month name, day and year, with a space in front of a one-digit day,
// which matters to code that splits it.
axCVar gamedate("gamedate", __DATE__, CVAR_GAME | CVAR_ROM, "");
// Decibels, so 0 means unchanged volume and not silence. About -6 halves the amplitude, and a
// positive value makes the music louder.
axCVar s_music_vol("s_music_vol", "0", CVAR_FLOAT | CVAR_GAME | CVAR_ARCHIVE, "the volume in dB of all speakers with the s_music key set");
axCVar developer("developer", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
// The values are codes and not ratios: 1 selects 16:9, about 1.78, and 2 selects 16:10, which is
// 1.6. -1 asks for a guess from the resolution, so it has to be resolved before it is used as an
// index. The variable carries CVAR_RENDERER in place of CVAR_GAME.
axCVar r_aspectRatio("r_aspectRatio", "-1", CVAR_INTEGER | CVAR_RENDERER | CVAR_ARCHIVE, "aspect ratio of view:\n0 = 4:3\n1 = 16:9\n2 = 16:10\n-1 = auto (guess from resolution)", -1, 2);
// The client's side of the password check: this is what a player presents, g_password is the
// game's own and si_usePass turns the check on. It has no CVAR_ARCHIVE, while g_password does.
axCVar password("password", "", CVAR_GAME | CVAR_NOCHEAT, "client password used when connecting");
// One string with the skins separated by semicolons. The five paths must also stand in
// ui_skinValues, because ui_skin takes nothing outside that list: a sixth skin added here alone
// could be picked in the menu but would not hold.
axCVar mod_validSkins("mod_validSkins", "skins/characters/player/marine_mp;skins/characters/player/marine_mp_green;skins/characters/player/marine_mp_blue;skins/characters/player/marine_mp_red;skins/characters/player/marine_mp_yellow", CVAR_GAME | CVAR_ARCHIVE, "valid skins for the game");

// Server information (prefix si_).
axCVar si_name("si_name", "VORN Server", CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "name of the server");
// Two lists serve this variable. si_gameTypeTaken decides what it accepts and si_gameTypeValues
// what completion offers, so "deathmatch" can be typed but is not suggested. A new game type
// belongs in both. Code that tests for the type has to treat "deathmatch" and "braskDM" as the
// same, since the variable may hold either word.
axCVar si_gameType("si_gameType", "singleplayer", CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "game type - singleplayer, braskDM, Tourney, Team DM or Last Man", si_gameTypeTaken, axCmdSystem::CompleteStringList<si_gameTypeValues>);
// The value is a map name without the leading "maps/" and without ".map", as the default shows.
// Code that opens the file has to add both.
axCVar si_map("si_map", "game/mp/vkdm1", CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "map to be played next on server", CompleteMapName);
// The default is already the upper bound, so a server can lower the number of players but not
// raise it above 4.
axCVar si_maxPlayers("si_maxPlayers", "4", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "max number of players allowed on the server", 1, 4);
// The range starts at 1, so a frag limit cannot be switched off by setting 0, which si_timeLimit
// does permit.
axCVar si_fragLimit("si_fragLimit", "10", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "frag limit", 1, 100);
// 0 is allowed. Taken literally it would end a game the moment it starts, so code that compares
// the elapsed time has to test for 0 first.
axCVar si_timeLimit("si_timeLimit", "10", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "time limit in minutes", 0, 60);
axCVar si_teamDamage("si_teamDamage", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "enable team damage", axCmdSystem::CompleteBoolean);
axCVar si_warmup("si_warmup", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "do pre-game warmup", axCmdSystem::CompleteBoolean);
axCVar si_usePass("si_usePass", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "enable client password checking", axCmdSystem::CompleteBoolean);
// Without CVAR_ARCHIVE, unlike the server settings around it, so turning it off is not marked as a
// lasting choice. The default is on.
axCVar si_pure("si_pure", "1", CVAR_BOOL | CVAR_GAME | CVAR_SERVERINFO, "server is pure and does not allow modified data", axCmdSystem::CompleteBoolean);
axCVar si_spectators("si_spectators", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "allow spectators or require all clients to play", axCmdSystem::CompleteBoolean);
// Has a second use: mode 1 of net_serverDownload sends clients to this address, so changing it for
// information purposes also changes where downloads lead.
axCVar si_serverURL("si_serverURL", "", CVAR_GAME | CVAR_ARCHIVE | CVAR_SERVERINFO, "where to reach the server admins and get information about the server");

// Player settings (prefix ui_).
axCVar ui_name("ui_name", "Player", CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "player name");
// The default is written out and must match an entry of ui_skinValues letter for letter, as the
// variable accepts no other value. Renaming the first skin in the list therefore means editing
// this line as well.
axCVar ui_skin("ui_skin", "skins/characters/player/vornguy_green", CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "player skin", ui_skinValues, axCmdSystem::CompleteStringList<ui_skinValues>);
axCVar ui_team("ui_team", "Red", CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "player team", ui_teamValues, axCmdSystem::CompleteStringList<ui_teamValues>);
axCVar ui_autoSwitch("ui_autoSwitch", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "auto switch weapon", axCmdSystem::CompleteBoolean);
axCVar ui_autoReload("ui_autoReload", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "auto reload weapon", axCmdSystem::CompleteBoolean);
axCVar ui_showGun("ui_showGun", "1", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "show gun", axCmdSystem::CompleteBoolean);
// Not archived, so a player begins as "Not Ready" and has to say otherwise. A remembered "Ready"
// could let a match start before the player is paying attention.
axCVar ui_ready("ui_ready", "Not Ready", CVAR_GAME | CVAR_USERINFO, "player is ready to start playing", axCmdSystem::CompleteStringList<ui_readyValues>);
axCVar ui_spectate("ui_spectate", "Play", CVAR_GAME | CVAR_USERINFO, "play or spectate", axCmdSystem::CompleteStringList<ui_spectateValues>);
// CVAR_ROM, as on g_version, marks a value that is not for the user to set: it reports a state.
// The other switches in this group are choices the player makes.
axCVar ui_chat("ui_chat", "0", CVAR_BOOL | CVAR_GAME | CVAR_USERINFO | CVAR_ROM | CVAR_CHEAT, "player is chatting", axCmdSystem::CompleteBoolean);
axCVar ui_autoRun("ui_autoRun", "0", CVAR_BOOL | CVAR_GAME | CVAR_ARCHIVE | CVAR_USERINFO, "whether or not the player should run while not holding the run button", axCmdSystem::CompleteBoolean);

// AI debugging (prefix ai_).
axCVar ai_debugScript("ai_debugScript", "-1", CVAR_INTEGER | CVAR_GAME, "displays script calls for the specified monster entity number");
axCVar ai_debugMove("ai_debugMove", "0", CVAR_BOOL | CVAR_GAME, "draws movement information for monsters", axCmdSystem::CompleteBoolean);
axCVar ai_debugTrajectory("ai_debugTrajectory", "0", CVAR_BOOL | CVAR_GAME, "draws trajectory tests for monsters", axCmdSystem::CompleteBoolean);
axCVar ai_testPredictPath("ai_testPredictPath", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar ai_showCombatNodes("ai_showCombatNodes", "0", CVAR_BOOL | CVAR_GAME, "draws attack cones for monsters", axCmdSystem::CompleteBoolean);
axCVar ai_showPaths("ai_showPaths", "0", CVAR_BOOL | CVAR_GAME, "draws path_* entities", axCmdSystem::CompleteBoolean);
// The levels build on each other: 1 draws for monsters and 2 draws for monsters and the player.
// Code should test for "above 0" and "above 1", not for equality with 1, or monsters would vanish
// at level 2.
axCVar ai_showObstacleAvoidance("ai_showObstacleAvoidance", "0", CVAR_INTEGER | CVAR_GAME, "draws obstacle avoidance information for monsters.  if 2, draws obstacles for player, as well", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
axCVar ai_blockedFailSafe("ai_blockedFailSafe", "1", CVAR_BOOL | CVAR_GAME, "enable blocked fail safe handling", axCmdSystem::CompleteBoolean);

// Inverse kinematics (prefix ik_).
axCVar ik_enable("ik_enable", "1", CVAR_BOOL | CVAR_GAME, "enable IK", axCmdSystem::CompleteBoolean);
axCVar ik_debug("ik_debug", "0", CVAR_BOOL | CVAR_GAME, "show IK debug lines", axCmdSystem::CompleteBoolean);

// Articulated figures (prefix af_).
axCVar af_useLinearTime("af_useLinearTime", "1", CVAR_BOOL | CVAR_GAME, "use linear time algorithm for tree-like structures", axCmdSystem::CompleteBoolean);
axCVar af_useImpulseFriction("af_useImpulseFriction", "0", CVAR_BOOL | CVAR_GAME, "use impulse based contact friction", axCmdSystem::CompleteBoolean);
axCVar af_useJointImpulseFriction("af_useJointImpulseFriction", "0", CVAR_BOOL | CVAR_GAME, "use impulse based joint friction", axCmdSystem::CompleteBoolean);
axCVar af_useSymmetry("af_useSymmetry", "1", CVAR_BOOL | CVAR_GAME, "use constraint matrix symmetry", axCmdSystem::CompleteBoolean);
axCVar af_skipSelfCollision("af_skipSelfCollision", "0", CVAR_BOOL | CVAR_GAME, "skip self collision detection", axCmdSystem::CompleteBoolean);
axCVar af_skipLimits("af_skipLimits", "0", CVAR_BOOL | CVAR_GAME, "skip joint limits", axCmdSystem::CompleteBoolean);
axCVar af_skipFriction("af_skipFriction", "0", CVAR_BOOL | CVAR_GAME, "skip friction", axCmdSystem::CompleteBoolean);
// The negative default leaves 0 free as a real setting, since a friction of 0 is something one may
// want to force. Code has to test the sign and not whether the value is non-zero.
axCVar af_forceFriction("af_forceFriction", "-1", CVAR_FLOAT | CVAR_GAME, "force the given friction value");
axCVar af_maxLinearVelocity("af_maxLinearVelocity", "128", CVAR_FLOAT | CVAR_GAME, "maximum linear velocity");
axCVar af_maxAngularVelocity("af_maxAngularVelocity", "1.57", CVAR_FLOAT | CVAR_GAME, "maximum angular velocity");
// A factor on time: at 0.5 a step of 16 milliseconds counts as 8, and the figures move at half
// speed.
axCVar af_timeScale("af_timeScale", "1", CVAR_FLOAT | CVAR_GAME, "scales the time");
// The default is 0 and not the neutral factor 1 that af_timeScale starts with. See how the reading
// code treats 0 before changing the default here or in af_contactFrictionScale.
axCVar af_jointFrictionScale("af_jointFrictionScale", "0", CVAR_FLOAT | CVAR_GAME, "scales the joint friction");
axCVar af_contactFrictionScale("af_contactFrictionScale", "0", CVAR_FLOAT | CVAR_GAME, "scales the contact friction");
axCVar af_highlightBody("af_highlightBody", "", CVAR_GAME, "name of the body to highlight");
axCVar af_highlightConstraint("af_highlightConstraint", "", CVAR_GAME, "name of the constraint to highlight");
// Takes 0 to 2, while rb_showTimings is a plain switch, so code has to read this one as a number
// to tell 1 from 2.
axCVar af_showTimings("af_showTimings", "0", CVAR_INTEGER | CVAR_GAME, "show articulated figure cpu usage", 0, 2);
axCVar af_showConstraints("af_showConstraints", "0", CVAR_BOOL | CVAR_GAME, "show constraints", axCmdSystem::CompleteBoolean);
axCVar af_showConstraintNames("af_showConstraintNames", "0", CVAR_BOOL | CVAR_GAME, "show constraint names", axCmdSystem::CompleteBoolean);
// Depends on af_highlightConstraint: that variable names the constraint whose two bodies are
// shown, so this switch needs a name set there to have something to show.
axCVar af_showConstrainedBodies("af_showConstrainedBodies", "0", CVAR_BOOL | CVAR_GAME, "show the two bodies contrained by the highlighted constraint", axCmdSystem::CompleteBoolean);
axCVar af_showPrimaryOnly("af_showPrimaryOnly", "0", CVAR_BOOL | CVAR_GAME, "show primary constraints only", axCmdSystem::CompleteBoolean);
axCVar af_showTrees("af_showTrees", "0", CVAR_BOOL | CVAR_GAME, "show tree-like structures", axCmdSystem::CompleteBoolean);
axCVar af_showLimits("af_showLimits", "0", CVAR_BOOL | CVAR_GAME, "show joint limits", axCmdSystem::CompleteBoolean);
axCVar af_showBodies("af_showBodies", "0", CVAR_BOOL | CVAR_GAME, "show bodies", axCmdSystem::CompleteBoolean);
axCVar af_showBodyNames("af_showBodyNames", "0", CVAR_BOOL | CVAR_GAME, "show body names", axCmdSystem::CompleteBoolean);
axCVar af_showMass("af_showMass", "0", CVAR_BOOL | CVAR_GAME, "show the mass of each body", axCmdSystem::CompleteBoolean);
axCVar af_showTotalMass("af_showTotalMass", "0", CVAR_BOOL | CVAR_GAME, "show the total mass of each articulated figure", axCmdSystem::CompleteBoolean);
axCVar af_showInertia("af_showInertia", "0", CVAR_BOOL | CVAR_GAME, "show the inertia tensor of each body", axCmdSystem::CompleteBoolean);
axCVar af_showVelocity("af_showVelocity", "0", CVAR_BOOL | CVAR_GAME, "show the velocity of each body", axCmdSystem::CompleteBoolean);
axCVar af_showActive("af_showActive", "0", CVAR_BOOL | CVAR_GAME, "show tree-like structures of articulated figures not at rest", axCmdSystem::CompleteBoolean);
axCVar af_testSolid("af_testSolid", "1", CVAR_BOOL | CVAR_GAME, "test for bodies initially stuck in solid", axCmdSystem::CompleteBoolean);

// Rigid bodies (prefix rb_).
axCVar rb_showTimings("rb_showTimings", "0", CVAR_BOOL | CVAR_GAME, "show rigid body cpu usage", axCmdSystem::CompleteBoolean);
axCVar rb_showBodies("rb_showBodies", "0", CVAR_BOOL | CVAR_GAME, "show rigid bodies", axCmdSystem::CompleteBoolean);
axCVar rb_showMass("rb_showMass", "0", CVAR_BOOL | CVAR_GAME, "show the mass of each rigid body", axCmdSystem::CompleteBoolean);
axCVar rb_showInertia("rb_showInertia", "0", CVAR_BOOL | CVAR_GAME, "show the inertia tensor of each rigid body", axCmdSystem::CompleteBoolean);
axCVar rb_showVelocity("rb_showVelocity", "0", CVAR_BOOL | CVAR_GAME, "show the velocity of each rigid body", axCmdSystem::CompleteBoolean);
axCVar rb_showActive("rb_showActive", "0", CVAR_BOOL | CVAR_GAME, "show rigid bodies that are not at rest", axCmdSystem::CompleteBoolean);

// Player movement (prefix pm_).
axCVar pm_jumpheight("pm_jumpheight", "48", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "approximate hieght the player can jump");
// With the default, a ledge of 16 units is climbed in stride and one of 17 needs a jump. Like the
// rest of the movement group it carries CVAR_NETWORKSYNC: a client that predicts movement with
// another step size would climb where the server stops it, and be pulled back.
axCVar pm_stepsize("pm_stepsize", "16", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "maximum height the player can step up without jumping");
axCVar pm_crouchspeed("pm_crouchspeed", "80", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "speed the player can move while crouched");
axCVar pm_walkspeed("pm_walkspeed", "140", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "speed the player can move while walking");
// The three ground speeds rise from crouching at 80 through walking at 140 to this one. Keep that
// order: pm_staminathreshold speaks of slowing from a run to a walk, which a run speed below
// pm_walkspeed would turn into speeding up.
axCVar pm_runspeed("pm_runspeed", "220", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "speed the player can move while running");
axCVar pm_noclipspeed("pm_noclipspeed", "200", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "speed the player can move while in noclip");
axCVar pm_spectatespeed("pm_spectatespeed", "450", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "speed the player can move while spectating");
axCVar pm_spectatebbox("pm_spectatebbox", "32", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "size of the spectator bounding box");
// A cylinder lacks the corners of the box. With pm_bboxwidth at 32, the side is 16 units from the
// centre but a corner is about 22.6, so a player who catches on an edge with the box can slide
// past it with the cylinder.
axCVar pm_usecylinder("pm_usecylinder", "0", CVAR_BOOL | CVAR_GAME | CVAR_NETWORKSYNC, "use a cylinder approximation instead of a bounding box for player collision detection", axCmdSystem::CompleteBoolean);
// Negative is up, so this is the smaller number. Both pitch limits stop one degree short of
// straight up or down; at 90 degrees, yaw and roll turn about the same axis and the view direction
// no longer fixes a heading.
axCVar pm_minviewpitch("pm_minviewpitch", "-89", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "amount player's view can look up (negative values are up)");
axCVar pm_maxviewpitch("pm_maxviewpitch", "89", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "amount player's view can look down");
axCVar pm_stamina("pm_stamina", "24", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "length of time player can run");
axCVar pm_staminathreshold("pm_staminathreshold", "45", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "when stamina drops below this value, player gradually slows to a walk");
// With pm_stamina at 24, a full recharge takes 24 / 0.75 = 32 seconds. The rate is a divisor in
// that sum, so 0 means that stamina never comes back.
axCVar pm_staminarate("pm_staminarate", "0.75", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "rate that player regains stamina. divide pm_stamina by this value to determine how long it takes to fully recharge.");
// Box heights and view heights come in pairs: 38 and 32 crouched, 74 and 68 standing, 20 and 10
// dead. Keep each view below its box, or the eye leaves the collision volume and can look through
// a ceiling. The difference from pm_normalheight decides where crouching helps: a gap of 40 admits
// 38 but not 74.
axCVar pm_crouchheight("pm_crouchheight", "38", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's bounding box while crouched");
axCVar pm_crouchviewheight("pm_crouchviewheight", "32", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's view while crouched");
axCVar pm_normalheight("pm_normalheight", "74", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's bounding box while standing");
axCVar pm_normalviewheight("pm_normalviewheight", "68", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's view while standing");
axCVar pm_deadheight("pm_deadheight", "20", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's bounding box while dead");
axCVar pm_deadviewheight("pm_deadviewheight", "10", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of player's view while dead");
axCVar pm_crouchrate("pm_crouchrate", "0.87", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "time it takes for player's view to change from standing to crouching");
// One number serves both x and y, so the footprint is square. At 32 the player does not fit
// through an opening 30 units wide, whatever the posture.
axCVar pm_bboxwidth("pm_bboxwidth", "32", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "x/y size of player's bounding box");
axCVar pm_crouchbob("pm_crouchbob", "0.5", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "bob much faster when crouched");
axCVar pm_walkbob("pm_walkbob", "0.3", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "bob slowly when walking");
axCVar pm_runbob("pm_runbob", "0.4", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "bob faster when running");
axCVar pm_runpitch("pm_runpitch", "0.002", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "");
axCVar pm_runroll("pm_runroll", "0.005", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "");
axCVar pm_bobup("pm_bobup", "0.005", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "");
axCVar pm_bobpitch("pm_bobpitch", "0.002", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "");
axCVar pm_bobroll("pm_bobroll", "0.002", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "");
axCVar pm_thirdPersonRange("pm_thirdPersonRange", "80", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "camera distance from player in 3rd person");
axCVar pm_thirdPersonHeight("pm_thirdPersonHeight", "0", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "height of camera from normal view height in 3rd person");
axCVar pm_thirdPersonAngle("pm_thirdPersonAngle", "0", CVAR_FLOAT | CVAR_GAME | CVAR_NETWORKSYNC, "direction of camera from player in 3rd person in degrees (0 = behind player, 180 = in front)");
// The camera sits pm_thirdPersonRange units away, 80 by default, so with the player's back to a
// wall it would end up inside or behind that wall. Clipping keeps it on the near side.
axCVar pm_thirdPersonClip("pm_thirdPersonClip", "1", CVAR_BOOL | CVAR_GAME | CVAR_NETWORKSYNC, "clip third person view into world space", axCmdSystem::CompleteBoolean);
axCVar pm_thirdPerson("pm_thirdPerson", "0", CVAR_BOOL | CVAR_GAME | CVAR_NETWORKSYNC, "enables third person view", axCmdSystem::CompleteBoolean);
axCVar pm_thirdPersonDeath("pm_thirdPersonDeath", "0", CVAR_BOOL | CVAR_GAME | CVAR_NETWORKSYNC, "enables third person view when player dies", axCmdSystem::CompleteBoolean);
// The values are separate cases and do not build on each other as those of
// ai_showObstacleAvoidance do: 2 draws less than 1. Code must compare for equality.
axCVar pm_modelView("pm_modelView", "0", CVAR_INTEGER | CVAR_GAME | CVAR_NETWORKSYNC, "draws camera from POV of player model (1 = always, 2 = when dead)", 0, 2, axCmdSystem::CompleteIntegerRange<0, 2>);
// Milliseconds, so the default is 1.8 seconds. pm_stamina in the same group is a length of time
// with a much smaller number; do not mix the two units.
axCVar pm_air("pm_air", "1800", CVAR_INTEGER | CVAR_GAME | CVAR_NETWORKSYNC, "how long in milliseconds the player can go without air before he starts taking damage");

// Navigation debugging (prefix aas_).
axCVar aas_test("aas_test", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_showAreas("aas_showAreas", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
// An integer, whereas aas_showAreas above is a switch. Reading it as a boolean would lose the
// number that it can carry.
axCVar aas_showPath("aas_showPath", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_showFlyPath("aas_showFlyPath", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_showWallEdges("aas_showWallEdges", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar aas_showHideArea("aas_showHideArea", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_pullPlayer("aas_pullPlayer", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_randomPullPlayer("aas_randomPullPlayer", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);
axCVar aas_goalArea("aas_goalArea", "0", CVAR_INTEGER | CVAR_GAME, "");
axCVar aas_showPushIntoArea("aas_showPushIntoArea", "0", CVAR_BOOL | CVAR_GAME, "", axCmdSystem::CompleteBoolean);

// Networking (prefix net_). How far a client predicts is the network's
// setting, read by its name.
axCVar net_clientShowSnapshot("net_clientShowSnapshot", "0", CVAR_GAME | CVAR_INTEGER, "", 0, 3, axCmdSystem::CompleteIntegerRange<0, 3>);
axCVar net_clientShowSnapshotRadius("net_clientShowSnapshotRadius", "128", CVAR_GAME | CVAR_FLOAT, "");
// The upper bound stays below 1. If the value is the share of the old position kept at each step,
// 0.8 shrinks an error of 10 to 8 and then 6.4, while 1 would keep the error for ever.
axCVar net_clientSmoothing("net_clientSmoothing", "0.8", CVAR_GAME | CVAR_FLOAT, "smooth other clients angles and position.", 0.0f, 0.95f);
// Lower than net_clientSmoothing, so the player's own view settles faster. Under the same reading,
// three steps leave about 22 percent of an error at 0.6 and about 51 percent at 0.8.
axCVar net_clientSelfSmoothing("net_clientSelfSmoothing", "0.6", CVAR_GAME | CVAR_FLOAT, "smooth self position if network causes prediction error.", 0.0f, 0.95f);
axCVar net_clientLagOMeter("net_clientLagOMeter", "1", CVAR_GAME | CVAR_BOOL | CVAR_NOCHEAT | CVAR_ARCHIVE, "draw prediction graph", axCmdSystem::CompleteBoolean);
axCVar net_clientPredictGUI("net_clientPredictGUI", "1", CVAR_BOOL | CVAR_GAME, "test guis in networking without prediction", axCmdSystem::CompleteBoolean);
// Each mode has its own companions: 1 uses si_serverURL, and 2 is set up through
// net_serverDlBaseURL and net_serverDlTable. No bounds are given, so code needs a branch for
// numbers other than 0, 1 and 2.
axCVar net_serverDownload("net_serverDownload", "0", CVAR_INTEGER | CVAR_GAME | CVAR_ARCHIVE, "enable server download redirects. 0: off 1: redirect to si_serverURL 2: use builtin download. see net_serverDl cvars for configuration");
axCVar net_serverDlBaseURL("net_serverDlBaseURL", "", CVAR_GAME | CVAR_ARCHIVE, "base URL for the download redirection");
// A single string in the same form as mod_validSkins: "a;b" names two paks. A pak that is not
// named here is not provided for download.
axCVar net_serverDlTable("net_serverDlTable", "", CVAR_GAME | CVAR_ARCHIVE, "pak names for which download is provided, separated by ;");
