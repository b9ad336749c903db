# The entity commands on the running slice, word for word.
headless +map slice +wait 10 +spawn func_static model crate1 +listEntities \
  +listEntities "light*" +listSpawnArgs light_a +trigger light_a +remove crate1 +listEntities crate1 \
  +remove axWorldspawn_worldspawn_4094 +quit
expect_status 0
tr -d '\r' < out.txt | sed -n '/^ Num  EntityDef/,/bytes of spawnargs$/p' > lists.txt
python3 - lists.txt <<'PY' || fail "the entity lists are not the slice's"
import sys
text = open(sys.argv[1]).read()
header = " Num  EntityDef            Class                Name\n" + "-" * 68 + "\n"
rows = ["   0: player_vornmarine    axPlayer             player1",
        "  32: info_player_start    axPlayerStart        axPlayerStart_info_player_start_32",
        "  33: light                axLight              light_a",
        "  34: light                axLight              light_b",
        "  35: func_static          axStaticEntity       crate1",
        "  36: ai_combatnode        axCombatNode         combatnode1",
        "  37: func_explodable      axExplodable         crate_boom",
        "  38: func_damagable       axDamagable          panel_b",
        "  39: func_teleporter      axTeleporter         teleporter1",
        "  40: func_smoke           axFuncSmoke          smoke1",
        "  41: func_fx              axEntityFx           crate_fx",
        "  42: trigger_multiple     axTrigger_Multi      trig_door",
        "  43: trigger_hurt         axTrigger_Hurt       hurt_plate",
        "  44: speaker              axSound              speaker_hum",
        "  45: info_location        axLocationEntity     location_a",
        "  46: info_location        axLocationEntity     location_b",
        "  47: info_locationseparator axLocationSeparatorEntity doorway_separator",
        "  48: func_door            axDoor               door1",
        "  49: func_plat            axPlat               lift",
        "  50: func_animate         axAnimated           animate_walker",
        "  51: func_animate         axAnimated           animate_volley",
        "  52: weapon_pulse         axItem               pulse_rifle",
        "  53: ammo_cells_small     axItem               cells1",
        "  54: ammo_cells_small     axItem               cells2",
        "  55: monster_vorn         axAI                 vorn1",
        "  56: info_player_deathmatch axPlayerStart        deathmatch1",
        "  57: info_player_deathmatch axPlayerStart        deathmatch2",
        "  58: info_player_deathmatch axPlayerStart        deathmatch3",
        "  59: info_player_deathmatch axPlayerStart        deathmatch4",
        "  60: item_pda_vorn_personal axPDAItem            pda_personal",
        "  61: item_objective       axObjective          objective_guard",
        "  62: target_tip           axTarget_Tip         tip_pda",
        "  63: item_pda_vorn_guard  axPDAItem            pda_guard",
        "  64: item_videocd_vorn    axVideoCDItem        videocd_report",
        "  65: item_objectivecomplete axObjectiveComplete  objective_guard_done",
        "  66: trigger_once         axTrigger_Multi      trig_crate_fade",
        "  67: target_fadeentity    axTarget_FadeEntity  crate_fade",
        "  68: info_secret          axSecret             secret_pillar",
        "  69: trigger_once         axTrigger_Multi      trig_exit",
        "  70: target_endlevel_stats axTarget_EndLevelBrask exit_stats",
        "  71: *unknown*            axWeapon             player1_weapon",
        "  72: *unknown*            axAnimatedEntity     player1_weapon_worldmodel",
        "  73: func_static          axStaticEntity       axStaticEntity_func_static_73",
        "4094: worldspawn           axWorldspawn         axWorldspawn_worldspawn_4094"]
lists = text.split(header)[1:]
assert len(lists) == 3, text
first = lists[0].splitlines()
assert first[:len(rows)] == rows, first
assert first[len(rows)] == "...44 entities", first
lights = lists[1].splitlines()
assert lights[:3] == rows[2:4] + ["...2 entities"], lights
assert lists[2].splitlines()[0] == "...0 entities", lists[2]
PY
# The console drops the colour code between key and value.
for line in '"classname"  "light"' '"name"  "light_a"' '"origin"  "192 160 200"' '"texture"  "lights/vorn_round"'; do
  expect_line "$line"
done
expect_line "Tried to remove world"
