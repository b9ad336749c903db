# Under a virtual X server the window starts the sound hardware; OpenAL
# Soft's wave writer records what the menu's sound world plays, and
# testSound plays a generated tone there. The run quits once 2 s of sound
# are recorded after the frame that started the 1 s tone.
mkdir -p B/base/sound
python3 "$support/wave_tone.py" write B/base/sound/tone.wav 440 1 || fail "no tone written"
wave_writer "$tree/out.wav"
ALSOFT_CONF="$tree/alsoft.conf" in_window < <(printf 'testSound sound/tone.wav\necho placed\n'; placed_then_quit 2)
expect_status 0
expect_line "OpenAL: found device 'Wave File Writer'"
python3 "$support/wave_tone.py" check out.wav 440 >> out.txt || fail "the tone is not in the written file"
