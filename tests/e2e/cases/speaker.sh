# The slice's hum as OpenAL Soft's wave writer records it: the speaker in
# room B plays it from the level's start, looping, so every half second of
# three carries its 110 Hz on both channels. The player stands in
# room B facing the speaker, so the door between does not muffle it and
# neither side is far from it; the level's monsters, which would walk to
# him, are left out.
wave_writer "$tree/out.wav"
ALSOFT_CONF="$tree/alsoft.conf" in_window +set net_allowCheats 1 +set g_monsters 0 +map slice +wait 5 \
  +setviewpos 960 256 68 270 +wait 5 +echo placed < <(placed_then_quit 4)
expect_status 0
expect_line "OpenAL: found device 'Wave File Writer'"
python3 - out.wav "$support" "$(cat mark.txt)" <<'PY' || fail "the hum does not keep looping"
import sys
sys.path.insert(0, sys.argv[2])
import wave_tone
channels, rate, values = wave_tone.read_pcm16(sys.argv[1], int(sys.argv[3]))
assert channels == 2, channels
# From half a second after the player stood there.
frames = values[rate // 2 * 2:]
amplitude = lambda samples, hz: wave_tone.amplitude(samples, rate, hz)
# The level's other sounds play beside it: the hum stands well above a
# neighbouring frequency in every half second, beating but never gone.
for channel in (0, 1):
    samples = frames[channel::2]
    for start in range(0, 3 * rate, rate // 2):
        part = samples[start:start + rate // 2]
        hum, beside = max(wave_tone.piece_amplitudes(part, rate, 110.25)), amplitude(part, 150)
        assert hum > 200 and hum > 10 * beside, (channel, start, hum, beside)
PY
