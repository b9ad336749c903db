#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for FUZZ_SECONDS (default 180)
# seconds, FUZZ_JOBS (default 3) at a time, seeded by the project's own
# generators:
#   - the decompressors (None ... LZW), over the compressed round-trip cases;
#   - the wave reader (Wave) over generated wave files, the Ogg Vorbis and
#     MP3 streams (Ogg, Mp3) over encoded tones, the wrapper library's module
#     reader and player (Mod) over generated modules: small projects of their
#     own in tests/fuzz;
#   - the sound world's readers (Efx, SoundRestore, SoundDemo), the
#     collision manager's (CollisionFile, a model's "cm" file; MapPatch, a
#     level source with patches), the delta reads of bit messages
#     (BitMsgDelta), the imported model formats' (ObjModel, AseModel,
#     LwoModel, MaModel, FltModel, DaeModel), the skeletal formats' (PskModel,
#     PsaModel, IqmModel, SmdModel, GltfModel, GlbModel, Md5meshsModel,
#     Md5animModel, Md5meshv6Model, Md5animv6Model), the navigation file
#     reader (AASFile), the articulated-figure declarations loaded onto a
#     figure (AFFile), the MD5 animation loader (MD5Anim), the model
#     exporter's export declarations (ExportDef), the
#     conversion commands' argument walk (ConvertArgs), the network's readers
#     of datagrams (NetChannel, NetServer, NetClient, NetPureServer,
#     NetPureClient, NetUsercmd), the
#     game's save records through its whole load path (GameSave), the
#     reader of game state files over the same level (GameState), the
#     render demo reader (RenderDemo), the level file reader (ProcFile),
#     the command demo file's reader
#     (CmdDemo), the game's readers of a peer's snapshots and reliable messages
#     (ClientReadSnapshot, ClientProcessReliableMessage,
#     ServerProcessReliableMessage), the GUI's readers of a ".gui"
#     definition (GuiFile), of a user interface's save data (GuiRestore), of
#     the marker window's statistics file (MarkerStats) and of a window's
#     register table in a demo (RegisterDemo), and the ".pk4"
#     pak reader over its member table, local records and inflated data
#     (Pak) and the "addon.conf" inside a pak (AddonConf), over the
#     engine's libraries built with VORN3_FUZZ in build/fuzz-engine.
# Inputs that once failed are kept in tests/fuzz/seeds/<kind>/ and join the
# seeds of their kind. The builds carry line tables only, enough for the
# reports' stacks; FUZZ_BUILD_JOBS (default FUZZ_JOBS) compile at a time.
# FUZZ_SEED (default 0, a new one each run) seeds the mutations.
# scripts/test.sh runs every kind for a few seconds from seed 1: a seed that
# fails, or a target that no longer builds, fails the tests.
#   fuzz.sh [kind ...]   only the named kinds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${VORN3_BUILD_DIR:-$root/build}
build=$base/fuzz
engine=$base/fuzz-engine
seconds=${FUZZ_SECONDS:-180}
jobs=${FUZZ_JOBS:-3}
build_jobs=${FUZZ_BUILD_JOBS:-$jobs}
seed=${FUZZ_SEED:-0}
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(None BitStream RunLength RunLength_ZeroBased Huffman Arithmetic LZSS LZSS_WordAligned LZW
  Wave Ogg Mp3 Mod Efx SoundRestore SoundDemo CollisionFile MapPatch BitMsgDelta
  ObjModel AseModel LwoModel MaModel FltModel DaeModel
  PskModel PsaModel IqmModel SmdModel GltfModel GlbModel Md5meshsModel Md5animModel Md5meshv6Model Md5animv6Model AASFile AFFile MD5Anim ExportDef ConvertArgs
  NetChannel NetServer NetClient NetPureServer NetPureClient NetUsercmd GameSave GameState RenderDemo ProcFile CmdDemo
  ClientReadSnapshot ClientProcessReliableMessage ServerProcessReliableMessage
  GuiFile GuiRestore MarkerStats RegisterDemo Pak AddonConf)

"$root/scripts/install-deps.sh" test

is_engine() { case $1 in Efx|SoundRestore|SoundDemo|CollisionFile|MapPatch|BitMsgDelta|AASFile|AFFile|MD5Anim|ExportDef|ConvertArgs|GameSave|GameState|RenderDemo|ProcFile|CmdDemo|Net*|*Model|*ReliableMessage|ClientReadSnapshot|GuiFile|GuiRestore|MarkerStats|RegisterDemo|Pak|AddonConf) return 0 ;; *) return 1 ;; esac; }
# The model kinds' file extension: ObjModel reads "obj" files.
model_extension() { local kind=${1%Model}; echo "${kind,,}"; }
target() {
  case $1 in
    Wave) echo fuzz_wave_reader ;;
    Ogg|Mp3) echo "fuzz_codec_$1" ;;
    Mod) echo fuzz_mod_loader ;;
    Efx|SoundRestore|SoundDemo) echo "fuzz_sound_$1" ;;
    CollisionFile|MapPatch) echo "fuzz_collision_$1" ;;
    BitMsgDelta) echo "fuzz_lib_$1" ;;
    AASFile) echo "fuzz_aas_$1" ;;
    AFFile) echo "fuzz_af_$1" ;;
    MD5Anim|ExportDef) echo "fuzz_anim_$1" ;;
    ConvertArgs) echo "fuzz_renderer_$1" ;;
    Net*) echo "fuzz_network_${1#Net}" ;;
    GameSave|GameState|*ReliableMessage|ClientReadSnapshot) echo "fuzz_game_$1" ;;
    RenderDemo|ProcFile) echo "fuzz_renderer_$1" ;;
    CmdDemo|Pak|AddonConf) echo "fuzz_framework_$1" ;;
    GuiFile|GuiRestore|MarkerStats|RegisterDemo) echo "fuzz_gui_$1" ;;
    *Model) echo "fuzz_model_$(model_extension "$1")" ;;
    *) echo "fuzz_decompress_$1" ;;
  esac
}
# The engine kinds' seed writers.
seeds() {
  case $1 in
    CollisionFile|MapPatch) echo collision_fuzz_seeds ;;
    BitMsgDelta) echo bitmsg_delta_fuzz_seeds ;;
    AASFile) echo aas_fuzz_seeds ;;
    AFFile) echo af_fuzz_seeds ;;
    MD5Anim) echo anim_fuzz_seeds ;;
    ExportDef) echo export_def_fuzz_seeds ;;
    ConvertArgs) echo convert_args_fuzz_seeds ;;
    Net*) echo network_fuzz_seeds ;;
    GameSave|GameState) echo game_save_fuzz_seeds ;;
    *ReliableMessage|ClientReadSnapshot) echo game_network_fuzz_seeds ;;
    RenderDemo|ProcFile) echo render_demo_fuzz_seeds ;;
    CmdDemo) echo cmd_demo_fuzz_seeds ;;
    GuiFile|GuiRestore|MarkerStats|RegisterDemo) echo gui_fuzz_seeds ;;
    Pak|AddonConf) echo pak_fuzz_seeds ;;
    *Model) echo model_fuzz_seeds ;;
    *) echo sound_fuzz_seeds ;;
  esac
}
small=(compressor_fuzz_seeds wave_fuzz_seeds codec_fuzz_seeds mod_fuzz_seeds)
large=()
for kind in "${kinds[@]}"; do
  if is_engine "$kind"; then
    case " ${large[*]} " in *" $(seeds "$kind") "*) ;; *) large+=("$(seeds "$kind")") ;; esac
    large+=("$(target "$kind")")
  else
    small+=("$(target "$kind")")
  fi
done
flags="-O2 -gline-tables-only -DNDEBUG"
configure() {
  CC=clang CXX=clang++ cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" "$@" >/dev/null
}
configure -S "$root/tests/fuzz" -B "$build"
cmake --build "$build" -j "$build_jobs" --target "${small[@]}"
if [ ${#large[@]} -gt 0 ]; then
  configure -S "$root" -B "$engine" -DVORN3_SANITIZE=ON -DVORN3_FUZZ=ON -DVORN3_TESTS=ON
  cmake --build "$engine" -j "$build_jobs" --target "${large[@]}"
fi

run() {
  local kind=$1 corpus=$build/corpus/$1 dir=$build
  is_engine "$kind" && dir=$engine/tests/fuzz/engine
  mkdir -p "$corpus"
  case $kind in
    Wave) "$build/wave_fuzz_seeds" "$corpus" ;;
    Ogg|Mp3) "$build/codec_fuzz_seeds" "$kind" "$corpus" ;;
    Mod) "$build/mod_fuzz_seeds" "$corpus" ;;
    Efx|SoundRestore|SoundDemo|CollisionFile|MapPatch|BitMsgDelta|AASFile|AFFile|MD5Anim|ExportDef|ConvertArgs|GameSave|GameState|RenderDemo|ProcFile|CmdDemo|*ReliableMessage|ClientReadSnapshot|GuiFile|GuiRestore|MarkerStats|RegisterDemo|Pak|AddonConf) "$dir/$(seeds "$kind")" "$kind" "$corpus" >/dev/null ;;
    *Model) "$dir/$(seeds "$kind")" "$(model_extension "$kind")" "$corpus" >/dev/null ;;
    Net*) "$dir/$(seeds "$kind")" "${kind#Net}" "$corpus" >/dev/null ;;
    *) "$build/compressor_fuzz_seeds" "$kind" "$corpus" ;;
  esac
  if [ -d "$root/tests/fuzz/seeds/$kind" ]; then
    cp "$root/tests/fuzz/seeds/$kind"/* "$corpus"
  fi
  local start=$SECONDS
  if ASAN_OPTIONS=detect_leaks=0 "$dir/$(target "$kind")" -max_total_time="$seconds" -rss_limit_mb=4096 \
      -timeout=60 -seed="$seed" -print_final_stats=1 -artifact_prefix="$build/crash-$kind-" "$corpus" >"$build/$kind.log" 2>&1; then
    echo "$kind: $((SECONDS - start)) s, $(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$kind.log")" \
      "runs, $(ls "$corpus" | wc -l) inputs, no failure"
  else
    echo "$kind: FAILED, see $build/$kind.log:"
    tail -n 50 "$build/$kind.log"
    return 1
  fi
}

status=0
pids=()
for kind in "${kinds[@]}"; do
  run "$kind" & pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
