# The game's two scripts as loose files in the base directory.
mkdir -p B/base/script
cp "$data/script/vorn_defs.script" "$data/script/vorn_main.script" B/base/script/ || exit 1
run +quit
expect_status 0
expect_line "Initializing scripts"
grep -aqE "^Compiled 'script/vorn_main.script': [0-9]+ ms$" out.txt || fail "no compile line for the main script"
# A line of script runs in a thread of its own; one that waits stays listed.
run +set developer 1 +set net_allowCheats 1 +script "sys.println(2 + 3)" +quit
expect_status 0
expect_line "5"
run +set developer 1 +set net_allowCheats 1 +script "sys.wait(100)" +listThreads +quit
expect_status 0
expect_line "  1: ConsoleFunction_0    : console(1)"
expect_line "1 active threads"
# A typo in a line prints its error and the game goes on; the definitions
# file is looked for where it is, under paths in capitals too.
run +set developer 1 +set net_allowCheats 1 +script "sys.println(5 @ 3)" +script 'sys.println("x' \
  +script "sys.println(2 + 4)" +quit
expect_status 0
expect_line "Error: unknown punctuation @"
expect_line "Error: newline inside string"
expect_line "6"
grep -aq "Non-portable" out.txt && fail "a line looked for the definitions file beside itself"
printf 'void main() {\n  x = 1;\n}\n' > B/base/script/vorn_main.script
run +quit
[ "$status" -ne 0 ] || fail "a script error exited 0"
grep -aqF 'Error: file script/vorn_main.script, line 2: Unknown value "x"' out.txt || fail "no compile error line"
# Under a window the error ends the program with its code too.
in_window +set r_multiSamples 0 +quit
expect_status 1
expect_line "Sys_Error: Error during initialization"
