# The hum heard where the player stands, as OpenAL Soft's wave writer
# records it, the level's monsters left out: at (900, 256, 0) in room B,
# the speaker at y 128 is on the right facing +x and on the left facing
# -x; the listener follows the player's view, and the tone goes on over
# 3 s either way. Only the sound recorded once the player stands there
# counts: before, at the start, the hum comes through the doorway on the
# left whatever the view.
wave_writer "$tree/out.wav"
for yaw in 0 180; do
  # The last run's lines must not answer for this one's.
  rm -f out.txt out.wav
  ALSOFT_CONF="$tree/alsoft.conf" in_window +set net_allowCheats 1 +set g_monsters 0 +map slice +wait 5 \
    +setviewpos 900 256 68 "$yaw" +wait 5 +echo placed < <(placed_then_quit 4)
  expect_status 0
  expect_line "OpenAL: found device 'Wave File Writer'"
  python3 - out.wav "$support" "$yaw" "$(cat mark.txt)" <<'PY' || fail "facing yaw $yaw, the hum is not on the speaker's side"
import sys
sys.path.insert(0, sys.argv[2])
import wave_tone
channels, rate, values = wave_tone.read_pcm16(sys.argv[1], int(sys.argv[4]))
assert channels == 2, channels
# From half a second after the mark, when the listener has surely moved.
frames = values[rate // 2 * 2:7 * rate // 2 * 2]
amplitude = lambda samples, hz: wave_tone.amplitude(samples, rate, hz)
left, right = frames[0::2], frames[1::2]
energy = lambda samples: sum(a * a for a in wave_tone.piece_amplitudes(samples, rate, 110.25))
ratio = energy(right) / energy(left)
assert (ratio > 1.5) if sys.argv[3] == "0" else (ratio < 1 / 1.5), ratio
for start in range(0, 3 * rate, rate // 2):
    part = [l + r for l, r in zip(left[start:start + rate // 2], right[start:start + rate // 2])]
    hum, beside = max(wave_tone.piece_amplitudes(part, rate, 110.25)), amplitude(part, 150)
    assert hum > 200 and hum > 10 * beside, (start, hum, beside)
PY
done
