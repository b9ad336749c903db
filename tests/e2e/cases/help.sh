for option in -h --help -HELP /?; do
  timeout "$hang" "$vorn3" +set a 1 "$option" > out.txt 2>&1; status=$?
  expect_status 1
  expect_line "Commandline arguments:"
  expect_line "-h or --help: Show this help"
  grep -aq "pid:" out.txt && fail "$option: the engine started before the help"
done
