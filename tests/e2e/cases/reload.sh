# A configuration file that asks for a reload: ignored at the first start,
# refused inside the reload that runs it again.
mkdir -p C/brask && printf 'reloadEngine\n' > C/brask/autoexec.cfg
printf 'reloadEngine\necho after_reload\nquit\n' > in.txt
run < in.txt
expect_status 0
expect_line "reloadEngine: the engine is being reloaded, the request is ignored"
expect_line "after_reload "
[ "$(grep -ac "ReloadEngine end" out.txt)" -eq 1 ] || fail "the engine was not reloaded exactly once"
