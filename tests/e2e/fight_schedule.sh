#!/usr/bin/env bash
# Prints the schedule of the fight with vorn1, as the play driver
# (tests/game/user) reads it: frames, keys, mouse motion and console lines.
# The e2e case "fight" runs it a frame a tic; realtime_fight.py replays it
# in real time against the game as a user starts it.
# From the start W walks over the rifle and the two packs of cells,
# stopping to turn by mouse motion; past the pillar into trig_door, which
# opens the door, so that the monster sees the player and chases him. He
# backs into room A, turns to the doorway and fires a shot as it comes
# through; it spits and claws; he backs off and fires a burst that kills
# it; at rest, he walks over the cells it dropped. Twice the player is
# put where he stands with setviewpos: the monster's blows shove him, so
# that the frames of the runs meet again.
# "# walk to <x y>..." says where the walk below it ends, "# until <sight>"
# what the player waits to see there, and from "# aim" on he keeps his view
# on the monster: played a frame a tic, the frame counts meet them; a
# player in real time walks by sight, waits and aims.
set -euo pipefail
echo "frames 1"; echo "console screenshot start.tga"; echo "frames 1"
# Over the rifle, the cells, the cells: turn, walk, stop. "# walk to"
# gives where each walk ends (and, past the pillar, a point on the way).
for leg in "-137 48 166.8 202.8" "222 30 235.8 185.6" "-358 20 270.2 220.1"; do
  set -- $leg
  echo "# walk to $3 $4"
  echo "motion $1 0"; echo "frames 10"; echo "key 119 down"; echo "frames $2"; echo "key 119 up"; echo "frames 10"
done
echo 'console script "sys.println($player1.getIdealWeapon())"'
echo 'console script "sys.println($player1.getWeaponEntity().totalAmmoCount())"'
echo "frames 60"; echo "console screenshot held.tga"; echo "frames 1"
echo "console echo step2"; echo "# walk to 300 204 474.1 194.7"; echo "motion 316 0"; echo "frames 10"
echo "key 119 down"; echo "frames 90"; echo "key 119 up"; echo "frames 100"
echo "console echo step3"; echo "key 115 down"; echo "frames 60"; echo "key 115 up"; echo "motion -125 0"; echo "frames 8"
echo 'console script "sys.println(sys.getTime())"'
# Waiting, firing, backing off, in frames of eight, each followed by a
# capture named by its frame; then, the view put back where it stands,
# a wait and the two captures of the ragdoll at rest. The shot waits for
# the monster to come through the doorway, the backing off for its claws,
# the last burst for its death.
frame=0
for step in w:16 u:through a f:8 w:136 u:clawed b:40 p w:8 f:32:killed e q:120 p q:184 r:1 q:64 r:2; do
  n=${step#*:}
  n=${n%%:*}
  case $step in
  u:*) echo "# until $n"; continue ;;
  a) echo "# aim"; continue ;;
  f:*) echo "button 1 down" ;;
  b:*) echo "key 115 down" ;;
  p) echo "console setviewpos 252 192 68 13.5"; echo "console set g_testHealthVision 50"; continue ;;
  e) echo "# rest"; continue ;;
  q:*) echo "frames $n"; frame=$((frame + n)); continue ;;
  r:*) echo "console screenshot rest$n.tga"; echo "console echo rest$n $frame"; continue ;;
  esac
  for _ in $(seq $((n / 8))); do
    echo "frames 8"; frame=$((frame + 8)); echo "console screenshot fight$frame.tga"
  done
  case $step in
  f:*:*) echo "# until ${step##*:}"; echo "button 1 up" ;;
  f:*) echo "button 1 up" ;;
  b:*) echo "key 115 up" ;;
  esac
done
echo "frames 1"; echo "console listMonsters"; echo "frames 2"
# The cells vorn1 drops as it dies (entity 78 of a run a tic a frame): its
# place twice a second apart, the cells before and after the player walks
# over it from where he stands.
drop='$axMoveableItem_moveable_item_cells_78'
ammo='$player1.getWeaponEntity().totalAmmoCount()'
echo "# drop"; echo "console echo drop"
echo "console script \"sys.println($drop.getWorldOrigin())\""; echo "frames 64"
echo "console script \"sys.println($drop.getWorldOrigin())\""; echo "frames 2"
echo "console script \"sys.println($ammo)\""; echo "console setviewpos 252 192 68 11"; echo "frames 10"
echo "# walk to 311 204"; echo "key 119 down"; echo "frames 30"; echo "key 119 up"; echo "frames 10"
echo "console script \"sys.println($ammo)\""; echo "frames 2"
