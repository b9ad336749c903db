# Without the variables the save and configuration paths are their
# defaults below the home directory, never the directory started in.
mkdir -p H
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$tree/H" timeout "$hang" "$vorn3" +set fs_basepath B \
  +set net_serverDedicated 1 +quit > out.txt 2>&1
status=$?
expect_status 0
[ -f H/.config/palvex/brask/vorn3.cfg ] || fail "vorn3.cfg is not below \$HOME/.config/palvex"
[ -f H/.config/palvex/brask/config.spec ] || fail "config.spec is not below \$HOME/.config/palvex"
extra=$(ls -A | grep -avxE 'B|S|C|H|out.txt')
[ -z "$extra" ] || fail "made in the working directory: $extra"
