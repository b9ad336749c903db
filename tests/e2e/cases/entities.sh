# A box of the shipped "func_static" spawned by a line of script in the
# rooms compiled by "dmap": it moves, plays the shipped tone (its length in
# seconds) and stays where it was moved over a save and a load. OpenAL
# Soft's wave writer is the sound device, so that the tone's samples load.
wave_writer "$tree/out.wav"
export ALSOFT_CONF="$tree/alsoft.conf"
dmap_rooms
headless +set net_allowCheats 1 +map rooms +set developer 1 \
  +script "sys.setSpawnArg(\"name\", \"box\"); sys.setSpawnArg(\"size\", \"16 16 16\"); sys.spawn(\"func_static\");" \
  +script "\$box.setOrigin('200 180 40'); sys.println(\"at \" + \$box.getWorldOrigin());" \
  +script "sys.println(\"tone \" + \$box.startSoundShader(\"tone\", 0));" \
  +saveGame boxed +quit
expect_status 0
expect_line "at 200 180 40"
expect_line "tone 1"
expect_line "Saved boxed"
grep -aq "FindIndex failed" out.txt && fail "the save left out an object"
headless +loadGame boxed +set developer 1 \
  +script "sys.println(\"loaded at \" + \$box.getWorldOrigin());" +quit
expect_status 0
expect_line "loaded at 200 180 40"
grep -aq "Loading savegame failed" out.txt && fail "the save did not load"
