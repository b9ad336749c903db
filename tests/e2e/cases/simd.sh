# The processor chosen at start-up is reported, and the self-test finds
# every operation equal to the generic code (cheats allow it on a server).
run +set net_allowCheats 1 +testSIMD +quit
expect_status 0
expect_line "vorn using generic code for SIMD processing"
expect_line "using generic code for SIMD processing"
[ "$(grep -ac '^   simd->.* ok' out.txt)" -ge 200 ] || fail "too few ok verdicts"
grep -a '^   simd->' out.txt | grep -av ' ok' > /dev/null && fail "a verdict is not ok"
run +set net_allowCheats 1 +testSIMD AltiVec +quit
expect_line "CPU does not support AltiVec"
# Forced from start-up, the CPU's processor is made only when the setting
# is cleared; the self-test meanwhile tests the generic processor.
printf 'testSIMD\nset com_forceGenericSIMD 0\nwait\nquit\n' > in.txt
run +set net_allowCheats 1 +set com_forceGenericSIMD 1 < in.txt
expect_status 0
expect_line "testSIMD: no processor chosen for the CPU, testing the generic processor"
grep -a -A10000 "^testSIMD: no processor" out.txt | grep -ax "vorn using generic code for SIMD processing" > /dev/null ||
  fail "clearing com_forceGenericSIMD chose no processor"
